/*
 * Checks the conversions in both directions, including characters and bytes that have no
 * counterpart.
 */
#include "platform/text1252.h"

#include <gtest/gtest.h>

TEST(Text1252Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  // The counter is an int because a char could not reach 256; byte 0 is left out.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
}

TEST(Text1252Test, KnownCharacters) {
  EXPECT_EQ(FromCp1252("\xE4\xF6\xFC\xDF"), QString::fromUtf8("äöüß"));
  EXPECT_EQ(FromCp1252("\x80"), QString(QChar(0x20AC)));
  // The literal is split because the hex escape would otherwise take the following "e" as another
  // digit.
  EXPECT_EQ(ToCp1252(QString::fromUtf8("Grüße €")), "Gr\xFC\xDF" "e \x80");
  // No Windows-1252 form: a question mark, one per character.
  EXPECT_EQ(ToCp1252(QString::fromUtf8("a\u4E2Db\U0001F600")), "a?b?");
}

TEST(Text1252Test, OtherCharsetsGoThroughTheSameConverter) {
  EXPECT_EQ(FromCharset(Charset::Cp866, "\x8D\xA0"), QString::fromUtf8("На"));
  // C3 opens a two-byte sequence that never ends, so one U+FFFD replaces it.
  EXPECT_EQ(FromCharset(Charset::Utf8, "Gr\xC3"), QString::fromUtf8("Gr\uFFFD"));
  EXPECT_EQ(ToCharset(Charset::Koi8R, QString::fromUtf8("привет")), "\xD0\xD2\xC9\xD7\xC5\xD4");
  EXPECT_EQ(ToCharset(Charset::Cp1252, QString::fromUtf8("Жa\U0001F600")), "?a?");
}
