// Hint texts "tool tip|status text": the part before "|" pops up at the
// control, the part after it goes to the status line. A hint without "|"
// serves as both.
//
// HintController is the application-wide half: it suppresses tool tips in
// windows whose hints are switched off (the FlyingHelp setting) and turns
// every status-tip event of the application into one hintChanged signal
// with the long hint, the way the status line follows the hint of the
// control under the mouse.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QWidget;

QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

// The hint as given, kept as a property, and its two parts as tool tip and
// status tip.
void SetHint(QWidget* widget, const QString& hint);
void SetHint(QAction* action, const QString& hint);
QString HintOf(const QWidget* widget);

// Tool tips of a window (and every control in it) on or off.
void SetShowHints(QWidget* window, bool show);
bool ShowsHints(const QWidget* window);
// Tool tips of one control on or off, whatever its window says.
void SetOwnShowHint(QWidget* widget, bool show);

class HintController : public QObject {
  Q_OBJECT
 public:
  // Installs itself as an event filter of the application.
  explicit HintController(QObject* parent = nullptr);
  ~HintController() override;

  // The long hint last announced.
  const QString& CurrentHint() const { return hint_; }
  // Announces a long hint as if the mouse had come to a control with it.
  void Announce(const QString& longHint);

 signals:
  void hintChanged(const QString& longHint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString hint_;
};
