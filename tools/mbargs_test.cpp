// Argument parsing and JSON strings of varnel-mb.
#include "tools/mbargs.h"

#include <gtest/gtest.h>

#include "tools/mbjson.h"

namespace {

// The last "--subject" stands behind "--" and so is positional, although it is a valued option.
TEST(MbArgsTest, PositionalOptionsAndFlags) {
  ParsedArgs a;
  std::string error;
  ASSERT_TRUE(ParseArgs({"F/x", "--from", "Hans", "--echo", "7", "--", "--subject"},
                        {"--from", "--subject"}, {"--echo"}, &a, &error));
  EXPECT_EQ(a.Positional, (std::vector<std::string>{"F/x", "7", "--subject"}));
  EXPECT_EQ(a.Get("--from"), "Hans");
  EXPECT_TRUE(a.Flags.count("--echo"));
  EXPECT_FALSE(a.Has("--subject"));
}

// "--echo=1" is refused because names are compared whole; there is no form with "=".
TEST(MbArgsTest, BadOptionsAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--from"}, {"--from", "a", "--from", "b"}, {"--unbekannt"}, {"--echo=1"}};
  for (const auto& args : bad) {
    ParsedArgs a;
    std::string error;
    EXPECT_FALSE(ParseArgs(args, {"--from"}, {"--echo"}, &a, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(MbArgsTest, NumbersAreStrict) {
  int64_t v = 0;
  EXPECT_TRUE(ParseNumber("17", 0, 100, &v));
  EXPECT_EQ(v, 17);
  for (const char* bad : {"", "-1", "+5", "1x", " 5", "101", "99999999999"}) {
    EXPECT_FALSE(ParseNumber(bad, 0, 100, &v)) << bad;
  }
}

TEST(MbJsonTest, Cp1252BecomesEscapedUtf8) {
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonString("\x01PID\r\n\t"), "\"\\u0001PID\\r\\n\\t\"");
  // FC, DF and 80 are ü, ß and the euro sign in Windows-1252, taking two, two and three bytes in
  // UTF-8. The literals are split because "e" would otherwise continue the hex escape.
  EXPECT_EQ(JsonString("Gr\xFC\xDF" "e \x80"), "\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\"");
  // The length is given because a plain "\0" would make an empty string.
  EXPECT_EQ(JsonString(std::string("\0", 1)), "\"\\u0000\"");
}

}  // namespace
