/*
 * Pins down the text helpers at their edges: missing words, overflow, cut fields and bytes above
 * ASCII. Tables of cases drive the word and number tests, while the others check single calls. The
 * last test covers the CRC-32 functions of another header.
 */
#include "msgbase/core/text.h"

#include <gtest/gtest.h>

#include "msgbase/core/crc32.h"

TEST(TextTest, ExtractWord) {
  // The third column shows when the semicolon stays: it belongs to the word right after it, while
  // ";;;" holds no word at all.
  struct Case {
    const char* text;
    int n;
    const char* word;
  } cases[] = {
      {"\x01INTL 2:2/0 2:2/1", 3, "2:2/1"},
      {"\x01INTL 2:2/0 2:2/1", 4, ""},
      {"INTL 2:2/0 2:2/1", 1, "INTL"},
      {"a;b c", 2, ";b"},
      {"a;b c", 3, "c"},
      {"  lead\t\ttab  ", 1, "lead"},
      {"  lead\t\ttab  ", 2, "tab"},
      {"", 1, ""},
      {";;;", 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractWord(c.text, c.n), c.word) << c.text << " word " << c.n;
  }
}

TEST(TextTest, PaddingCutsOrFills) {
  EXPECT_EQ(PadLeft("7", '0', 2), "07");
  // A cut keeps the front even when padding on the left, so "123" becomes "12" and not "23".
  EXPECT_EQ(PadLeft("123", '0', 2), "12");
  EXPECT_EQ(PadRight("ab", ' ', 4), "ab  ");
  EXPECT_EQ(PadRight("abcdef", ' ', 4), "abcd");
  EXPECT_EQ(PadLeft("", '*', 0), "");
}

// Zero is expected both for text that is no number and for 2147483648, one above the largest
// int32_t.
TEST(TextTest, StrToIntDef0) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {" 12 ", 12}, {"1x", 0}, {"", 0}, {"-5", -5}, {"2147483647", 2147483647},
      {"2147483648", 0}, {"1 2", 0}, {"+7", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntDef0(c.text), c.value) << c.text;
}

TEST(TextTest, ArrayConversionsStopAtZeroAndKeepTail) {
  const uint8_t bytes[5] = {'a', 'b', 0, 'x', 'y'};
  EXPECT_EQ(ArrayToText(bytes, 5), "ab");
  // The size limit ends the text here, before the zero byte is reached.
  EXPECT_EQ(ArrayToText(bytes, 1), "a");

  uint8_t out[5] = {'q', 'q', 'q', 'q', 'q'};
  TextToArray("abc", 3, out);
  // The length 5 is given explicitly because the zero inside the literal would otherwise end the
  // expected string at "ab".
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), std::string("ab\0qq", 5));
  // Works on the buffer the previous call left, "ab\0qq": the call writes "x" and a zero, and the
  // second zero is the old terminator.
  TextToArray("x", 5, out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 5), std::string("x\0\0qq", 5));
}

TEST(TextTest, CaseTrimAndPaths) {
  EXPECT_EQ(UpperText("abc\xe4z"), "ABC\xe4Z");  // the umlaut stays
  EXPECT_EQ(LowerChar('Q'), 'q');
  EXPECT_EQ(LowerChar('\xc4'), '\xc4');
  EXPECT_EQ(TrimChar("  a b  ", ' '), "a b");
  EXPECT_EQ(TrimLeftChar("xxa", 'x'), "a");
  EXPECT_EQ(TrimRightChar("axx", 'x'), "a");
  EXPECT_EQ(AddBackslash("/home/fido"), "/home/fido/");
  EXPECT_EQ(AddBackslash("/home/fido/"), "/home/fido/");
  EXPECT_EQ(AddBackslash(""), "");
  EXPECT_EQ(LastCharPos('/', "/a/b"), 3u);
  EXPECT_EQ(LastCharPos('x', "/a/b"), 0u);
  EXPECT_TRUE(EqualsNoCase("MsgInfo.Bbs", "MSGINFO.BBS"));
  // The lengths differ, so a matching beginning is not enough.
  EXPECT_FALSE(EqualsNoCase("MsgInfo.Bbs", "MSGINFO.BB"));
}

TEST(Crc32Test, StandardCheckValue) {
  // With the usual initial value and final inversion, "123456789" gives the
  // well-known check value of CRC-32.
  uint32_t crc = ~Crc32Text(0xFFFFFFFFu, "123456789");
  EXPECT_EQ(crc, 0xCBF43926u);
  EXPECT_EQ(Crc32Update(0, 0), 0u);
}
