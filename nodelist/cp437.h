// The texts of nodelists are CP437 (the DOS code page) in practice. The
// index keeps their bytes; these turn them into UTF-8 for the windows and
// the command-line tool, and a typed name into CP437 for the search.
// Through the C library's iconv; every call opens its own converter, so any
// thread may call them.
#pragma once

#include <string>
#include <string_view>

// Every byte has a character.
std::string Cp437ToUtf8(std::string_view cp437);
// Characters without a CP437 form, and invalid UTF-8, become "?" and make
// the result false.
bool Utf8ToCp437(std::string_view utf8, std::string* cp437);
