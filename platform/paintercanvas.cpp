#include "platform/paintercanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/colors.h"

PainterCanvas::PainterCanvas(QPainter* painter, const QRect& clip)
    : painter_(painter), clip_(clip) {
  font_ = FontSpec();
}

// Callers set the same font again for every line they draw: the face is
// looked up only when it, its size or its style changes.
void PainterCanvas::SetFont(const FontSpec& font) {
  FontSpec face = font;
  face.Color = font_.Color;
  if (!fontSet_ || !(face == font_)) painter_->setFont(ToQFont(font));
  fontSet_ = true;
  font_ = font;
  painter_->setPen(ColorFromValue(font.Color));
}

void PainterCanvas::SetFontColor(int32_t colour) {
  font_.Color = colour;
  painter_->setPen(ColorFromValue(colour));
}

int PainterCanvas::TextHeight() {
  QFontMetrics metrics(painter_->font(), painter_->device());
  return std::max(1, metrics.height());
}

void PainterCanvas::TextOut(int x, int y, const QString& text) {
  QFontMetrics metrics(painter_->font(), painter_->device());
  painter_->drawText(x, y + metrics.ascent(), text);
}

void PainterCanvas::FillRect(const QRect& rect, int32_t colour) {
  painter_->fillRect(rect, ColorFromValue(colour, QColor(Qt::white)));
}
