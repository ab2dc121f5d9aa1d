#include "tools/mbjson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The escape rules one byte at a time, to hold the fast version against.
std::string Reference(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (b < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", b);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Every byte value at every place of texts longer and shorter than the
// blocks the escaping scans at once, alone and beside a second one.
TEST(JsonString, EveryByteAtEveryPlaceIsEscapedAsByTheRules) {
  for (size_t length : {1u, 7u, 8u, 15u, 16u, 17u, 33u, 40u}) {
    for (size_t at = 0; at < length; ++at) {
      for (int b = 0; b < 256; ++b) {
        std::string text(length, 'a');
        text[at] = static_cast<char>(b);
        ASSERT_EQ(JsonUtf8String(text), Reference(text)) << length << " " << at << " " << b;
        text[length - 1 - at] = '"';
        ASSERT_EQ(JsonUtf8String(text), Reference(text)) << length << " " << at << " " << b;
      }
    }
  }
}

TEST(JsonString, AppendedAfterWhatTheStringHolds) {
  std::string out = "x:";
  AppendJsonString("Gr\xc3\xbc\xc3\x9f\x65 \"A\"\r", &out);
  EXPECT_EQ(out, "x:\"Gr\xc3\xbc\xc3\x9f\x65 \\\"A\\\"\\r\"");
}

}  // namespace
