/*
 * Pins down the four helpers declared in config/inivalue.h by feeding them literal inputs and
 * comparing the results. The parsing and prefix tests list refused texts beside accepted ones,
 * because a refusal must come back as nullopt and not as a number such as 0. The tests share no
 * state, so their order does not matter.
 */
#include "config/inivalue.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The sign stands before the hexadecimal mark: "-$10" is 16 negated. Decimal ends at 2147483647,
// while "0x80000000" sets just the top bit and so gives INT32_MIN.
TEST(ParseIniInteger, DecimalAndHexadecimalForms) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-17", -17},
      {"+5", 5},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"$FFFFFFFF", -1},  // colour values use all 32 bits
      {"0x80000000", INT32_MIN},
      {"00012", 12},
      // Not a number: the caller takes its default.
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"0xG1", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"0x100000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIniInteger(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

// INT32_MIN is a case of its own: its magnitude 2147483648 does not fit int32_t, so negating it
// before formatting would overflow.
TEST(FormatIniInteger, DecimalWithoutPadding) {
  EXPECT_EQ(FormatIniInteger(0), "0");
  EXPECT_EQ(FormatIniInteger(-6), "-6");
  EXPECT_EQ(FormatIniInteger(16777215), "16777215");
  EXPECT_EQ(FormatIniInteger(INT32_MIN), "-2147483648");
}

// The "ü" takes two bytes, so a cut after 2 characters keeps 3 bytes. A count beyond the end
// returns the whole text.
TEST(CutCharacters, CountsCharactersNotBytes) {
  EXPECT_EQ(CutCharacters("J\xC3\xBCrgen", 2), "J\xC3\xBC");  // "Jü": never half a character
  EXPECT_EQ(CutCharacters("J\xC3\xBCrgen", 6), "J\xC3\xBCrgen");
  EXPECT_EQ(CutCharacters("J\xC3\xBCrgen", 100), "J\xC3\xBCrgen");
  EXPECT_EQ(CutCharacters("abc", 0), "");
  EXPECT_EQ(CutCharacters("\xE2\x82\xAC\xE2\x82\xAC", 1), "\xE2\x82\xAC");  // "€€" -> "€"
}

// Numbers start at 1, since "Area0" is refused like "Area01"; eleven digits are refused because
// they exceed int32_t.
TEST(NumberAfterPrefix, OnlyCanonicalNumbers) {
  EXPECT_EQ(NumberAfterPrefix("Area12", "Area"), 12);
  EXPECT_EQ(NumberAfterPrefix("AREA3", "Area"), 3);
  EXPECT_EQ(NumberAfterPrefix("adresse1", "Adresse"), 1);
  EXPECT_EQ(NumberAfterPrefix("Area", "Area"), std::nullopt);
  EXPECT_EQ(NumberAfterPrefix("Area01", "Area"), std::nullopt);
  EXPECT_EQ(NumberAfterPrefix("Area0", "Area"), std::nullopt);
  EXPECT_EQ(NumberAfterPrefix("Area-1", "Area"), std::nullopt);
  EXPECT_EQ(NumberAfterPrefix("Area1x", "Area"), std::nullopt);
  EXPECT_EQ(NumberAfterPrefix("Areas", "Area"), std::nullopt);
  EXPECT_EQ(NumberAfterPrefix("Arena1", "Area"), std::nullopt);
  EXPECT_EQ(NumberAfterPrefix("Area99999999999", "Area"), std::nullopt);
}

}  // namespace
