// A canvas for tests: records every call in order. Text height is the font's
// pixel height at 96 dots per inch unless a test sets another.
#pragma once

#include <QString>
#include <vector>

#include "platform/canvas.h"

struct CanvasOp {
  enum Kind { Font, Color, Text, Fill, Page };
  Kind What = Text;
  int X = 0;
  int Y = 0;
  QString Str;       // Text
  FontSpec FontUsed; // the font in effect (every kind)
  int32_t Colour = 0;  // Color, Fill; the font colour for Text
  QRect Rect;        // Fill
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(const QRect& clip = QRect(0, 0, 800, 600)) : clip_(clip) {}

  void SetFont(const FontSpec& font) override;
  void SetFontColor(int32_t colour) override;
  int TextHeight() override;
  void TextOut(int x, int y, const QString& text) override;
  void FillRect(const QRect& rect, int32_t colour) override;
  QRect ClipRect() const override { return clip_; }

  // A print job's page break (recorded as an operation of kind Page).
  void NewPage();

  // Fixes the text height, whatever the font (0: from the font again).
  void SetTextHeight(int pixels) { fixedHeight_ = pixels; }

  const std::vector<CanvasOp>& Ops() const { return ops_; }
  // Only the text outputs, in order.
  std::vector<CanvasOp> Texts() const;

 private:
  QRect clip_;
  int fixedHeight_ = 0;
  std::vector<CanvasOp> ops_;
};
