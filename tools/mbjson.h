// JSON text for the export of varnel-mb.
#pragma once

#include <string>
#include <string_view>

// A JSON string literal, quotes included, of message bytes in
// Windows-1252: converted to UTF-8, with control characters escaped
// (CR as \r, 01 hex as \u0001).
std::string JsonString(const std::string& cp1252);
// The same for a text that is UTF-8 already.
std::string JsonUtf8String(const std::string& utf8);
// The literal of a UTF-8 text, appended to out.
void AppendJsonString(std::string_view utf8, std::string* out);
