// Small widgets in the manner of the old component library: a panel with a
// caption and bevels, a scroll box whose range the program sets, a paint box
// drawn through the canvas interface, and helpers for colours, fonts and
// placement of windows.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/canvas.h"

class QScrollBar;

// Text colour and background of a control (colours of the stored encoding
// or QColor).
void SetTextColor(QWidget* widget, const QColor& colour);
void SetBackground(QWidget* widget, const QColor& colour);
void SetTextColorValue(QWidget* widget, int32_t colour);
void SetBackgroundValue(QWidget* widget, int32_t colour);
// Moves a window to the middle of the screen it is on (the primary one when
// it is not shown yet).
void CenterOnScreen(QWidget* window);

// A panel: a caption drawn with an alignment, inner and outer bevels, and
// the mouse events of a control (mouse-down, click, mouse-up, in this order).
class TPanel : public QFrame {
  Q_OBJECT
 public:
  enum class Bevel { None, Raised, Lowered };

  explicit TPanel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);
  Bevel BevelInner() const { return inner_; }
  Bevel BevelOuter() const { return outer_; }
  void SetBevels(Bevel inner, Bevel outer);

 signals:
  void mouseDown(QMouseEvent* event);
  void clicked();
  void mouseUp(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  Qt::Alignment alignment_ = Qt::AlignCenter;
  Bevel inner_ = Bevel::None;
  Bevel outer_ = Bevel::Raised;
  bool pressed_ = false;
};

// The paint box: a surface that the program draws on through a canvas,
// with the top of the canvas moved by the scroll position of its box.
class TPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox(QWidget* parent = nullptr);

  // Called for every paint request with a canvas in content coordinates
  // (y counts from the top of the content, not of the visible part).
  std::function<void(Canvas&)> OnPaint;
  // The scroll position, set by the scroll box.
  void SetOffset(int offset);
  int Offset() const { return offset_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int offset_ = 0;
};

// The scroll box around the paint box: a vertical scroll bar only, whose
// range (the content height) and increment are set by the program, as the
// display sets them when it draws. Position runs from 0 to range minus the
// visible height; setting it outside is kept within.
class TScrollBox : public QWidget {
  Q_OBJECT
 public:
  explicit TScrollBox(QWidget* parent = nullptr);

  TPaintBox* PaintBox() const { return paintBox_; }

  int Range() const { return range_; }
  void SetRange(int range);
  int Increment() const { return increment_; }
  void SetIncrement(int increment);
  int Position() const;
  void SetPosition(int position);
  int MaxPosition() const;
  QScrollBar* VertScrollBar() const { return bar_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void UpdateBar();

  TPaintBox* paintBox_ = nullptr;
  QScrollBar* bar_ = nullptr;
  int range_ = 0;
  int increment_ = 8;
};
