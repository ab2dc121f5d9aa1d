// Conversion between the Windows-1252 bytes of message data and UTF-8, for
// the places that meet the outside world (the windows, the command-line
// tool, configuration files written by older tools).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every byte to its character; the five bytes without a character
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 control of the same value.
std::string Cp1252ToUtf8(const std::string& bytes);
// The same, appended to out.
void AppendCp1252AsUtf8(std::string_view bytes, std::string* out);
// Characters without a Windows-1252 form become "?"; invalid UTF-8 bytes too.
std::string Utf8ToCp1252(const std::string& utf8);
// The Windows-1252 byte of one Unicode code point, or -1 when it has none.
int CodePointToCp1252(uint32_t codePoint);
uint32_t Cp1252ToCodePoint(uint8_t byte);
bool IsValidUtf8(const std::string& text);
