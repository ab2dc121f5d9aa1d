// How values of the two configuration files are written and read: integers
// in decimal (read also in hexadecimal), booleans as integers, texts cut to
// a number of characters. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The longest value a read returns, in characters.
inline constexpr size_t kIniValueMaxChars = 255;

// The integer a value holds: an optional sign, then decimal digits, or
// hexadecimal digits after "0x" (any letter case) or "$". Decimal must fit
// a signed 32-bit number; hexadecimal may use all 32 bits ("$FFFFFFFF" is
// -1). Nothing when the text is empty or anything else is in it.
std::optional<int32_t> ParseIniInteger(std::string_view text);

// Decimal text of a number, without padding.
std::string FormatIniInteger(int32_t value);

// The first count characters (code points) of a UTF-8 text; never cuts a
// character in two.
std::string CutCharacters(const std::string& utf8, size_t count);

// n when name is prefix (letter case aside) followed by n in decimal
// without sign or leading zeros ("Area12" with prefix "Area" gives 12);
// nothing otherwise. For numbered sections and keys.
std::optional<int32_t> NumberAfterPrefix(std::string_view name, std::string_view prefix);
