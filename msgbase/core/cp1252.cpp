#include "msgbase/core/cp1252.h"

#include <cstring>

namespace {

// 0x80..0x9F; 0 marks the bytes without a character.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. False when invalid
// (i then moves past the first byte).
bool DecodeUtf8(const std::string& text, size_t& i, uint32_t* cp) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t b = byte(i);
  int extra;
  uint32_t value;
  if (b < 0x80) {
    *cp = b;
    ++i;
    return true;
  } else if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    value = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    value = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    value = b & 0x07;
  } else {
    ++i;
    return false;
  }
  if (i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    uint8_t c = byte(i + k);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    value = (value << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are invalid.
  if ((extra == 2 && value < 0x800) || (extra == 3 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += static_cast<size_t>(extra) + 1;
  *cp = value;
  return true;
}

}  // namespace

uint32_t Cp1252ToCodePoint(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

int CodePointToCp1252(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] == cp && cp != 0) return 0x80 + k;
  }
  // The five undefined bytes travel as their C1 controls.
  if (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D) return static_cast<int>(cp);
  return -1;
}

std::string Cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  AppendCp1252AsUtf8(bytes, &out);
  return out;
}

void AppendCp1252AsUtf8(std::string_view bytes, std::string* out) {
  out->reserve(out->size() + bytes.size() + bytes.size() / 8);
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII are the same in both; they are found eight bytes at a time.
    size_t ascii = i;
    while (ascii + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + ascii, 8);
      if ((word & 0x8080808080808080u) != 0) break;
      ascii += 8;
    }
    while (ascii < n && static_cast<uint8_t>(bytes[ascii]) < 0x80) ++ascii;
    out->append(bytes.data() + i, ascii - i);
    i = ascii;
    if (i < n) AppendUtf8(*out, Cp1252ToCodePoint(static_cast<uint8_t>(bytes[i++])));
  }
}

std::string Utf8ToCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = 0;
    if (!DecodeUtf8(utf8, i, &cp)) {
      out += '?';
      continue;
    }
    int b = CodePointToCp1252(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  uint32_t cp = 0;
  while (i < text.size()) {
    if (!DecodeUtf8(text, i, &cp)) return false;
  }
  return true;
}
