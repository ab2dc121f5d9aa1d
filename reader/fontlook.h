// The fonts of the windows as the configuration stores them (colour, face,
// size) and back.
#pragma once

#include "config/catalogue.h"
#include "platform/fonts.h"

FontLook LookOf(const FontSpec& font);
// Colour, face and size of the stored look; the other properties stay.
void TakeLook(FontSpec& font, const FontLook& look);
