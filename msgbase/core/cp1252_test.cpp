/*
 * Checks that all 256 bytes survive the way to UTF-8 and back, and that characters and bytes
 * without a counterpart become "?".
 */
#include "msgbase/core/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252Test, RoundTripOfEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252Test, KnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("\xe4\xf6\xfc\xdf"), "äöüß");
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
  EXPECT_EQ(Utf8ToCp1252("Grüße €"), "Gr\xfc\xdf" "e \x80");
  EXPECT_EQ(Utf8ToCp1252("日本"), "??");       // no Windows-1252 form
  EXPECT_EQ(Utf8ToCp1252("a\xff" "b"), "a?b");  // invalid UTF-8
  // Both bytes open a longer UTF-8 sequence that the text does not finish.
  EXPECT_FALSE(IsValidUtf8("\xe4"));
  EXPECT_FALSE(IsValidUtf8("\xc3"));
  EXPECT_TRUE(IsValidUtf8("plain"));
}
