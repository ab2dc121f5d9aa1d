// The canvas on a QPainter: the paint box during a paint event, or a page of
// a print job.
#pragma once

#include <QRect>

#include "platform/canvas.h"

class QPainter;

class PainterCanvas : public Canvas {
 public:
  // clip: the area that needs painting, in the painter's coordinates.
  PainterCanvas(QPainter* painter, const QRect& clip);

  void SetFont(const FontSpec& font) override;
  void SetFontColor(int32_t colour) override;
  int TextHeight() override;
  void TextOut(int x, int y, const QString& text) override;
  void FillRect(const QRect& rect, int32_t colour) override;
  QRect ClipRect() const override { return clip_; }

 private:
  QPainter* painter_;
  QRect clip_;
  bool fontSet_ = false;
};
