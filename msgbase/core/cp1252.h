// Windows-1252, the charset of messages without charset settings: its
// table, and its conversion to and from UTF-8 through the one converter
// (charset.h), for configuration files written by older tools.
#pragma once

#include <cstdint>
#include <string>

// Every byte to its character; the five bytes without a character
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 control of the same value.
std::string Cp1252ToUtf8(const std::string& bytes);
// Characters without a Windows-1252 form become "?"; invalid UTF-8 bytes too.
std::string Utf8ToCp1252(const std::string& utf8);
// The Windows-1252 byte of one Unicode code point, or -1 when it has none.
int CodePointToCp1252(uint32_t codePoint);
uint32_t Cp1252ToCodePoint(uint8_t byte);
bool IsValidUtf8(const std::string& text);
