// The surface the message text is drawn on: the paint box on screen or a
// printer page. The line classes, colours and positions are computed by the
// callers against this interface, so tests check them without pixels.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

#include "platform/fonts.h"

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Face, size, effects and colour for the following text.
  virtual void SetFont(const FontSpec& font) = 0;
  const FontSpec& Font() const { return font_; }
  // Only the colour of the current font (stored colour encoding).
  virtual void SetFontColor(int32_t colour) = 0;
  // Height of the current font's characters in pixels of this surface
  // (at least 1).
  virtual int TextHeight() = 0;
  // Draws the text with its top left corner at x, y.
  virtual void TextOut(int x, int y, const QString& text) = 0;
  // Fills a rectangle with a colour of the stored encoding.
  virtual void FillRect(const QRect& rect, int32_t colour) = 0;
  // The part of the surface that needs painting.
  virtual QRect ClipRect() const = 0;

 protected:
  FontSpec font_;
};
