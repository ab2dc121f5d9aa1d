// The identifier of an area as stored in [Area n] Full and opened by the
// message-base factory: a type letter, for Hudson and Ezycom the board or
// area number with leading zeros, then the path.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The storage formats as the area settings offer them, in list order.
// Comparisons with these names are exact (letter case included).
inline constexpr std::array<const char*, 5> kBaseTypeNames = {"*.MSG", "Hudson", "Squish", "Jam",
                                                              "Ezycom"};

// Built from the first character of the type text:
//   "H" -> "H" + number with leading zeros to three digits ("H005", "H123")
//   "E" -> "E" + number with leading zeros to four digits ("E0012", "E0345")
//   "*" -> "F";  "J" -> "J";  any other character (such as "S") -> itself;
//   an empty type text -> nothing;
// then the path as given. Larger numbers keep all their digits ("H1000").
std::string BuildAreaId(const std::string& baseType, int32_t number, const std::string& path);
