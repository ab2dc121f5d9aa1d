// Reading message text from the blocks of MSGTXT.BBS.
#include <gtest/gtest.h>

#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonfixture.h"
#include "msgbase/hudson/hudsonmsgbase.h"

namespace {

class HudsonTextTest : public ::testing::Test {
 protected:
  // Writes a base whose only message has the text, and opens it on it.
  void Open(const FixtureMessage& message) {
    HudsonFixture fx;
    fx.Add(message);
    fx.Write(dir.Path());
    base.AssignPath(BoardPath(1, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0);
    base.SeekFrom(0);
    ASSERT_TRUE(base.Found());
    base.ReadHeader();
    base.RewindText();
  }
  std::string AllChars() {
    std::string out;
    for (int guard = 0; guard < 100000; ++guard) {
      uint8_t ch = base.NextTextChar();
      if (base.TextEnded()) break;
      out += static_cast<char>(ch);
    }
    return out;
  }
  std::vector<std::string> AllLines(uint16_t width) {
    std::vector<std::string> out;
    for (int guard = 0; guard < 10000 && !base.TextEnded(); ++guard) {
      std::string line = base.NextTextLine(width);
      if (base.TextEnded() && line.empty()) break;
      out.push_back(line);
    }
    return out;
  }
  TestDir dir;
  THudsonMsgBase base;
};

TEST_F(HudsonTextTest, CharactersRunAcrossBlocks) {
  std::string text;
  for (int i = 0; i < 700; ++i) text += static_cast<char>('a' + i % 26);
  text += '\r';
  Open({.Number = 1, .Text = text});
  EXPECT_EQ(AllChars(), text);
  EXPECT_EQ(base.NextTextChar(), 0);
  EXPECT_TRUE(base.TextEnded());
  base.RewindText();
  EXPECT_FALSE(base.TextEnded());
  EXPECT_EQ(base.NextTextChar(), 'a');
}

// Some writers count a closing zero byte in the text length: the text ends
// at the first zero byte, in whichever block it lies.
TEST_F(HudsonTextTest, AZeroByteEndsTheText) {
  using namespace std::string_literals;
  const std::string a255(255, 'a');
  const struct {
    std::string stored, text;
    std::vector<std::string> lines;
  } cases[] = {
      {"Hallo\rWelt\r\0"s, "Hallo\rWelt\r", {"Hallo", "Welt"}},
      {"eins\0zwei\r"s, "eins", {"eins"}},
      {a255 + "\0Rest\r"s, a255, {a255}},
      {"ab\0"s + std::string(252, 'x') + "weiter\r", "ab", {"ab"}},
      {"\0nichts"s, "", {}},
  };
  for (const auto& c : cases) {
    Open({.Number = 1, .Text = c.stored});
    EXPECT_EQ(AllChars(), c.text);
    base.RewindText();
    EXPECT_EQ(AllLines(300), c.lines);
  }
}

TEST_F(HudsonTextTest, LinesEndAtCrAndSkipLineFeedsAndSoftReturns) {
  Open({.Number = 1, .Text = "First\r\nSec\x8Dond\r\r\x01PID: x\rLast"});
  EXPECT_EQ(base.NextTextLine(79), "First");
  EXPECT_FALSE(base.LineWasWrapped());
  EXPECT_EQ(base.NextTextLine(79), "Second");
  EXPECT_EQ(base.NextTextLine(79), "");
  EXPECT_EQ(base.NextVisibleLine(79), "Last");  // the control line is skipped
  EXPECT_TRUE(base.LineWasWrapped());             // no CR after it
  EXPECT_FALSE(base.TextEnded());
  EXPECT_EQ(base.NextTextLine(79), "");
  EXPECT_TRUE(base.TextEnded());
}

TEST_F(HudsonTextTest, WrapsAtTheLastBlankAcrossABlockBoundary) {
  // The paragraph crosses from block 1 into block 2 inside the second line.
  std::string para = std::string(250, 'x') + " aaaa bbbb cccc";
  Open({.Number = 1, .Text = para + "\r"});
  std::vector<std::string> lines = AllLines(252);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(250, 'x') + " ");  // the blank stays at the end
  EXPECT_EQ(lines[1], "aaaa bbbb cccc");
}

TEST_F(HudsonTextTest, WrapCasesOfTheSharedLineRules) {
  struct Case {
    std::string text;
    uint16_t width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"aaa bbb ccc\r", 8, {"aaa bbb ", "ccc"}},
      {"aaa bbb   ccc\r", 8, {"aaa bbb ", " ccc"}},  // one of the blanks after the split dropped
      {"aaaabbbb cc\r", 8, {"aaaabbbb", "cc"}},     // split before a blank drops it
      {"abcdefghijk\r", 4, {"abcd", "efgh", "ijk"}}, // hard cut
      {"abcd\r", 4, {"abcd", ""}},                   // exactly width without blank
      {"ab cd\r", 5, {"ab ", "cd"}},                 // exactly width with blank
  };
  for (const Case& c : cases) {
    TestDir d;
    HudsonFixture fx;
    fx.Add({.Number = 1, .Text = c.text});
    fx.Write(d.Path());
    THudsonMsgBase b;
    b.AssignPath(BoardPath(1, d.Path()));
    ASSERT_EQ(b.OpenBase(), 0);
    b.SeekFrom(0);
    b.ReadHeader();
    b.RewindText();
    std::vector<std::string> lines;
    for (int guard = 0; guard < 50; ++guard) {
      std::string line = b.NextTextLine(c.width);
      if (b.TextEnded() && line.empty()) break;
      lines.push_back(line);
    }
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST_F(HudsonTextTest, ReadsAllBlocksBeyondSixtyFour) {
  std::string text;
  for (int i = 0; i < 70 * 255; ++i) text += static_cast<char>('A' + i % 23);
  Open({.Number = 1, .Text = text});
  EXPECT_EQ(AllChars(), text);
}

TEST_F(HudsonTextTest, OnlyBlocksThatExistAreRead) {
  // The header names 5 blocks from block 1; the file holds 2 blocks.
  Open({.Number = 1, .Text = std::string(300, 'q'), .StartBlock = 1, .NumBlocks = 5});
  EXPECT_EQ(AllChars(), std::string(45, 'q'));

  TestDir other;
  HudsonFixture fx;
  fx.Add({.Number = 1, .Text = "abc\r", .StartBlock = 4000, .NumBlocks = 3});
  fx.Write(other.Path());
  THudsonMsgBase b;
  b.AssignPath(BoardPath(1, other.Path()));
  ASSERT_EQ(b.OpenBase(), 0);
  b.SeekFrom(0);
  b.ReadHeader();
  b.RewindText();
  EXPECT_EQ(b.NextTextLine(79), "");
  EXPECT_TRUE(b.TextEnded());
  EXPECT_EQ(b.NextTextChar(), 0);
}

TEST_F(HudsonTextTest, TextPositionRestoresTheCursor) {
  Open({.Number = 1, .Text = std::string(254, 'a') + " bbb\rccc\r"});
  EXPECT_EQ(base.NextTextLine(100), std::string(100, 'a'));
  int32_t pos = base.GetTextPos();
  std::string second = base.NextTextLine(200);
  base.NextTextLine(200);
  base.PutTextPos(pos);
  EXPECT_EQ(base.NextTextLine(200), second);
  base.PutTextPos(1 << 16);  // character 0 is the length byte, never text
  EXPECT_EQ(base.NextTextChar(), 'a');
}

TEST_F(HudsonTextTest, ZeroWidthStillEndsTheText) {
  Open({.Number = 1, .Text = "abc\r"});
  int calls = 0;
  while (!base.TextEnded() && calls < 100) {
    base.NextTextLine(0);
    ++calls;
  }
  EXPECT_TRUE(base.TextEnded());
}

}  // namespace
