/*
 * Appends one operation to ops_ for each drawing or font call, with a copy of the font then in
 * effect, so a later font change leaves earlier records as they were. TextHeight records nothing;
 * it measures the current font unless a fixed height is set.
 */
#include "platform/recordingcanvas.h"

#include <algorithm>
#include <cstdlib>

void RecordingCanvas::SetFont(const FontSpec& font) {
  font_ = font;
  CanvasOp op;
  op.What = CanvasOp::Font;
  op.FontUsed = font_;
  op.Colour = font_.Color;
  ops_.push_back(op);
}

void RecordingCanvas::SetFontColor(int32_t colour) {
  font_.Color = colour;
  CanvasOp op;
  op.What = CanvasOp::Color;
  op.FontUsed = font_;
  op.Colour = colour;
  ops_.push_back(op);
}

int RecordingCanvas::TextHeight() {
  if (fixedHeight_ > 0) return fixedHeight_;
  const int points = std::abs(font_.Size);
  // Adding 36, half the divisor, rounds to the nearest pixel: size 8 gives 804 / 72 = 11. Size 0
  // would give 0, so the result is kept at 1 or more.
  return std::max(1, (points * 96 + 36) / 72);
}

void RecordingCanvas::TextOut(int x, int y, const QString& text) {
  CanvasOp op;
  op.What = CanvasOp::Text;
  op.X = x;
  op.Y = y;
  op.Str = text;
  op.FontUsed = font_;
  op.Colour = font_.Color;
  ops_.push_back(op);
}

void RecordingCanvas::FillRect(const QRect& rect, int32_t colour) {
  CanvasOp op;
  op.What = CanvasOp::Fill;
  op.Rect = rect;
  op.FontUsed = font_;
  op.Colour = colour;
  ops_.push_back(op);
}

void RecordingCanvas::NewPage() {
  CanvasOp op;
  op.What = CanvasOp::Page;
  op.FontUsed = font_;
  ops_.push_back(op);
}

std::vector<CanvasOp> RecordingCanvas::Texts() const {
  std::vector<CanvasOp> texts;
  for (const CanvasOp& op : ops_) {
    if (op.What == CanvasOp::Text) texts.push_back(op);
  }
  return texts;
}
