/*
 * Converts, trims, pads and compares texts byte by byte, without locale or shared state. The
 * larger helpers rest on the smaller ones: StrToIntDef0 trims with TrimChar and parses with
 * TextToInt, and EqualsNoCase folds both sides with LowerChar. Results come back by value, except
 * that TextToInt and TextToArray write through a pointer.
 */
#include "msgbase/core/text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

std::string UpperText(const std::string& text) {
  std::string result = text;
  for (char& c : result) {
    // A byte from 0x80 up fails this range test whether char is signed or not.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string TrimLeftChar(const std::string& text, char ch) {
  size_t i = 0;
  while (i < text.size() && text[i] == ch) ++i;
  return text.substr(i);
}

std::string TrimRightChar(const std::string& text, char ch) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ch) --n;
  return text.substr(0, n);
}

std::string TrimChar(const std::string& text, char ch) {
  return TrimLeftChar(TrimRightChar(text, ch), ch);
}

std::string PadLeft(const std::string& text, char ch, size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ch) + text;
}

std::string PadRight(const std::string& text, char ch, size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return text + std::string(width - text.size(), ch);
}

std::string IntToText(int32_t value) { return std::to_string(value); }

bool TextToInt(const std::string& text, int32_t* value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Reached with an empty text or a lone sign: there is no digit to convert.
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Lets 2147483648 through because "-2147483648" is valid, and stops longer numbers before the
    // 64-bit value can overflow.
    if (v > static_cast<int64_t>(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  // Without a minus sign 2147483648 is rejected here; *value is written only on success.
  if (v > INT32_MAX || v < INT32_MIN) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToIntDef0(const std::string& text) {
  int32_t v = 0;
  return TextToInt(TrimChar(text, ' '), &v) ? v : 0;
}

static bool IsWordSeparator(char c) { return c == ';' || c == '\t' || c == ' '; }

// Each round skips separators, then takes one word. In "a;b c" word 2 starts at index 2, the byte
// before it is ";", and the result is ";b". An n below 1 or past the last word gives an empty
// text.
std::string ExtractWord(const std::string& text, int n) {
  int count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsWordSeparator(text[i])) ++i;
    if (i >= text.size()) break;
    ++count;
    size_t start = i;
    while (i < text.size() && !IsWordSeparator(text[i])) ++i;
    if (count == n) {
      std::string word = text.substr(start, i - start);
      // Only the byte directly before the word counts: "a; b" gives "b" without the semicolon.
      if (start > 0 && text[start - 1] == ';') word = ";" + word;
      return word;
    }
  }
  return std::string();
}

std::string AddBackslash(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

size_t LastCharPos(char ch, const std::string& text) {
  size_t p = text.rfind(ch);
  // rfind counts from 0, so adding 1 leaves 0 free to mean absent.
  return p == std::string::npos ? 0 : p + 1;
}

std::string ArrayToText(const uint8_t* bytes, size_t size) {
  size_t n = 0;
  while (n < size && bytes[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

void TextToArray(const std::string& text, size_t size, uint8_t* bytes) {
  if (size == 0) return;
  // One byte is reserved for the zero: with size 3, "ab" and "abc" both give n = 2.
  size_t n = text.size() < size ? text.size() : size - 1;
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
  bytes[n] = 0;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  }
  return true;
}
