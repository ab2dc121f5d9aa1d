// Text helpers on byte strings (Windows-1252, no conversion).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "a".."z" become "A".."Z"; every other byte, umlauts included, stays.
std::string UpperText(const std::string& text);
// "A".."Z" become "a".."z"; every other byte stays. Inline: searches call
// it for every byte of a text.
inline char LowerChar(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string TrimLeftChar(const std::string& text, char ch);
std::string TrimRightChar(const std::string& text, char ch);
std::string TrimChar(const std::string& text, char ch);

// Shorter texts are filled with ch up to width; longer ones keep their first
// width characters.
std::string PadLeft(const std::string& text, char ch, size_t width);
std::string PadRight(const std::string& text, char ch, size_t width);

std::string IntToText(int32_t value);
// Blanks trimmed, then decimal; any conversion error gives 0.
int32_t StrToIntDef0(const std::string& text);
// Strict decimal conversion of a whole text (an optional sign, digits, no
// blanks); false on any other character, an empty text or overflow.
bool TextToInt(const std::string& text, int32_t* value);

// The n-th word (from 1); separators ";", TAB and blank. A word preceded by
// ";" keeps that ";" in front.
std::string ExtractWord(const std::string& text, int n);

// Appends the native separator "/" unless the path is empty or ends in one.
std::string AddBackslash(const std::string& path);
// Position (from 1) of the last ch, 0 when absent.
size_t LastCharPos(char ch, const std::string& text);

// The first size bytes, cut at the first zero byte.
std::string ArrayToText(const uint8_t* bytes, size_t size);
// The text and a zero byte when shorter than size; otherwise its first
// size - 1 characters and a zero byte. Bytes after the terminator stay.
void TextToArray(const std::string& text, size_t size, uint8_t* bytes);

// The first n characters of a text (a field of capacity n).
inline std::string CutText(const std::string& text, size_t n) {
  return text.size() <= n ? text : text.substr(0, n);
}

// Case-insensitive comparison of ASCII letters, for file names.
bool EqualsNoCase(const std::string& a, const std::string& b);
