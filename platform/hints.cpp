/*
 * Splits hint texts into a tool tip and a status text and stores them on widgets and actions, with
 * the show switches kept as dynamic properties. The controller filters the events of the whole
 * application: it reads those properties to let a tool-tip request through or swallow it, and
 * turns status-tip events into its own signal. Switches therefore take effect at the next request,
 * without any registration of windows.
 */
#include "platform/hints.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QStatusTipEvent>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kHintProperty = "varnelHint";
constexpr const char* kShowHintProperty = "varnelShowHint";
constexpr const char* kOwnShowHintProperty = "varnelOwnShowHint";
}  // namespace

QString ShortHint(const QString& hint) {
  // Only the first bar splits: "a|b|c" gives "a" here and "b|c" in LongHint. A hint that begins
  // with a bar has an empty tool tip and only a status text.
  const qsizetype bar = hint.indexOf('|');
  return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf('|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetHint(QWidget* widget, const QString& hint) {
  widget->setProperty(kHintProperty, hint);
  widget->setToolTip(ShortHint(hint));
  widget->setStatusTip(LongHint(hint));
}

void SetHint(QAction* action, const QString& hint) {
  action->setProperty(kHintProperty, hint);
  action->setToolTip(ShortHint(hint));
  action->setStatusTip(LongHint(hint));
}

QString HintOf(const QWidget* widget) { return widget->property(kHintProperty).toString(); }

void SetShowHints(QWidget* window, bool show) { window->setProperty(kShowHintProperty, show); }

bool ShowsHints(const QWidget* window) {
  const QVariant value = window->property(kShowHintProperty);
  // A window that was never given the property shows its hints; only an explicit false switches
  // them off.
  return !value.isValid() || value.toBool();
}

void SetOwnShowHint(QWidget* widget, bool show) { widget->setProperty(kOwnShowHintProperty, show); }

HintController::HintController(QObject* parent) : QObject(parent) {
  // qApp is null while no application object exists, so both constructor and destructor check it.
  if (qApp != nullptr) qApp->installEventFilter(this);
}

HintController::~HintController() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

void HintController::Announce(const QString& longHint) {
  hint_ = longHint;
  emit hintChanged(hint_);
}

bool HintController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    const QVariant own = widget->property(kOwnShowHintProperty);
    // Returning true from a filter stops the event. The control's own setting is asked first and
    // decides alone, so a control set to true shows its tip even in a window with hints off.
    if (own.isValid()) return !own.toBool();
    if (!ShowsHints(widget->window())) return true;
    return false;
  }
  if (event->type() == QEvent::StatusTip && watched->isWidgetType()) {
    QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    if (tip.isEmpty()) {
      // Leaving a control: the hint of the nearest enclosing control that has one.
      for (auto* w = static_cast<QWidget*>(watched)->parentWidget(); w != nullptr;
           w = w->parentWidget()) {
        // The window's own hint is still considered before the walk ends at it; the search does
        // not go on to the window's owner. With no hint on the way the tip stays empty, and
        // announcing it clears the current hint.
        if (!w->statusTip().isEmpty()) {
          tip = w->statusTip();
          break;
        }
        if (w->isWindow()) break;
      }
    }
    Announce(tip);
    // Taken here: the status line of the program is not a QStatusBar, and the
    // event would otherwise travel on to every parent.
    return true;
  }
  return QObject::eventFilter(watched, event);
}
