/*
 * Only the face name needs converting, to UTF-8 for storage and back; colour and size are assigned
 * straight across.
 */
#include "reader/fontlook.h"

#include "platform/text1252.h"

FontLook LookOf(const FontSpec& font) { return FontLook{font.Color, ToUtf8(font.Name), font.Size}; }

void TakeLook(FontSpec& font, const FontLook& look) {
  font.Color = look.Color;
  font.Name = FromUtf8(look.Face);
  font.Size = look.Size;
}
