/*
 * Implements the colour and placement helpers, a captioned panel, and a scroll box with its paint
 * box. In the scroll box the scroll bar holds the position: its value passes to the paint box as
 * an offset, which shifts the painter so that OnPaint draws in content coordinates. Changes of
 * range or size go through UpdateBar, which brings bar and offset back in line.
 */
#include "platform/widgets.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/colors.h"
#include "platform/paintercanvas.h"

void SetTextColor(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // Widgets take their text colour from different palette roles: labels from WindowText, input
  // fields from Text, buttons from ButtonText. Setting all three makes one call serve them.
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
  // Without this a plain child widget would not paint its Window colour and the parent would show
  // through.
  widget->setAutoFillBackground(true);
}

void SetTextColorValue(QWidget* widget, int32_t colour) {
  SetTextColor(widget, ColorFromValue(colour, widget->palette().color(QPalette::WindowText)));
}

void SetBackgroundValue(QWidget* widget, int32_t colour) {
  SetBackground(widget, ColorFromValue(colour, widget->palette().color(QPalette::Base)));
}

void CenterOnScreen(QWidget* window) {
  QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize size = window->frameGeometry().size();
  // The area's own origin is added because a second screen need not start at 0. On an area 1920
  // wide from x = 0, a window 800 wide lands at (1920 - 800) / 2 = 560.
  window->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) { SetBevels(Bevel::None, Bevel::Raised); }

void TPanel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TPanel::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void TPanel::SetBevels(Bevel inner, Bevel outer) {
  inner_ = inner;
  outer_ = outer;
  // QFrame has one frame shadow, so the outer bevel decides it and the inner one counts only when
  // there is no outer. With both set, the middle line below gets width 1.
  const Bevel shown = outer != Bevel::None ? outer : inner;
  if (shown == Bevel::None) {
    setFrameStyle(QFrame::NoFrame);
  } else {
    setFrameStyle(QFrame::Panel | (shown == Bevel::Raised ? QFrame::Raised : QFrame::Sunken));
  }
  setLineWidth(1);
  setMidLineWidth(inner != Bevel::None && outer != Bevel::None ? 1 : 0);
  update();
}

void TPanel::paintEvent(QPaintEvent* event) {
  // The frame is drawn first so that the caption lies on top of it.
  QFrame::paintEvent(event);
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(font());
  // Three pixels at each side keep a left- or right-aligned caption off the frame.
  const QRect inside = contentsRect().adjusted(3, 0, -3, 0);
  painter.drawText(inside, static_cast<int>(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine,
                   caption_);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  emit mouseDown(event);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  // A click needs the left button pressed on the panel and released within it. Qt sends the
  // release here even when the pointer has left, so a drag outside ends with mouseUp but no
  // clicked.
  if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  emit mouseUp(event);
}

// Tells Qt not to clear the background before painting. OnPaint therefore has to cover the whole
// clip area, and paintEvent fills it when no handler is set.
TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TPaintBox::SetOffset(int offset) {
  if (offset == offset_) return;
  offset_ = offset;
  update();
}

void TPaintBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // At offset 100, content row 130 appears at widget row 30. The clip moves the opposite way: an
  // exposed area starting at row 0 is handed over as starting at 100.
  painter.translate(0, -offset_);
  PainterCanvas canvas(&painter, event->rect().translated(0, offset_));
  if (OnPaint) {
    OnPaint(canvas);
  } else {
    painter.fillRect(event->rect().translated(0, offset_), palette().color(QPalette::Base));
  }
}

TScrollBox::TScrollBox(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  paintBox_ = new TPaintBox(this);
  bar_ = new QScrollBar(Qt::Vertical, this);
  layout->addWidget(paintBox_, 1);
  layout->addWidget(bar_);
  bar_->setRange(0, 0);
  bar_->hide();
  // Covers dragging, the wheel and SetPosition alike, since they all change the bar's value.
  connect(bar_, &QScrollBar::valueChanged, paintBox_, &TPaintBox::SetOffset);
}

void TScrollBox::SetRange(int range) {
  range_ = std::max(0, range);
  UpdateBar();
}

void TScrollBox::SetIncrement(int increment) {
  increment_ = std::max(1, increment);
  bar_->setSingleStep(increment_);
}

int TScrollBox::Position() const { return bar_->value(); }

// MaxPosition is never below 0, so the bounds given to clamp are always in order.
void TScrollBox::SetPosition(int position) { bar_->setValue(std::clamp(position, 0, MaxPosition())); }

// A range of 1000 with 300 visible gives 700; content shorter than the box gives 0.
int TScrollBox::MaxPosition() const { return std::max(0, range_ - paintBox_->height()); }

void TScrollBox::UpdateBar() {
  const int visible = paintBox_->height();
  bar_->setRange(0, MaxPosition());
  bar_->setPageStep(std::max(1, visible));
  bar_->setSingleStep(increment_);
  bar_->setVisible(range_ > visible);
  // Usually the signal has already passed the value on; SetOffset then returns without a repaint.
  paintBox_->SetOffset(bar_->value());
}

void TScrollBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateBar();
}

void TScrollBox::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / 120;
  // A positive angle means scrolling up, hence the minus. One notch of 120 moves three increments,
  // 24 pixels at the default of 8, and SetPosition stops it at either end.
  SetPosition(Position() - steps * 3 * increment_);
  event->accept();
}
