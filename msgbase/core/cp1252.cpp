/*
 * Converts between Windows-1252 and Unicode: single characters through a table for 0x80 to 0x9F,
 * whole texts through DecodeText and EncodeText.
 */
#include "msgbase/core/cp1252.h"

#include "msgbase/core/charset.h"

namespace {

// 0x80..0x9F; 0 marks the bytes without a character.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

}  // namespace

uint32_t Cp1252ToCodePoint(uint8_t byte) {
  // A zero entry falls through to the byte itself: 0x80 gives U+20AC, but 0x81 gives U+0081.
  if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

int CodePointToCp1252(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // The position is the byte: U+0178 stands at k = 31 and gives 0x9F.
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] == cp && cp != 0) return 0x80 + k;
  }
  // The five undefined bytes travel as their C1 controls.
  if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) return static_cast<int>(cp);
  return -1;
}

std::string Cp1252ToUtf8(const std::string& bytes) { return DecodeText(Charset::Cp1252, bytes); }

std::string Utf8ToCp1252(const std::string& utf8) {
  return EncodeText(Charset::Cp1252, utf8).Bytes;
}

// Decoding replaces invalid bytes, so only valid text comes back equal.
bool IsValidUtf8(const std::string& text) { return DecodeText(Charset::Utf8, text) == text; }
