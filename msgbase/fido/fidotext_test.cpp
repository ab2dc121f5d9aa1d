// The block-reading word wrap of the *.MSG format.
#include <gtest/gtest.h>

#include "msgbase/fido/fidofixture.h"

namespace {

// The lines of a stored text at a width, joined by "|", with the wrap flag
// of each line as "+" (wrapped) or "." (ended at CR).
std::string Wrap(const std::string& text, uint16_t width, bool withFlags = false) {
  TestDir dir;
  StoredMessage m;
  m.Text = text;
  WriteMessageFile(dir, "1.msg", m);
  OpenedBase b(dir.Path());
  b->SeekFrom(1);
  b->ReadHeader();
  b->RewindText();
  std::string all;
  bool first = true;
  do {
    std::string line = b->NextTextLine(width);
    if (!first) all += "|";
    first = false;
    all += line;
    if (withFlags) all += b->LineWasWrapped() ? "+" : ".";
  } while (!b->TextEnded());
  return all;
}

TEST(FidoTextTest, LinesFollowTheWrapRules) {
  struct Case {
    const char* text;
    uint16_t width;
    const char* lines;
  };
  const Case cases[] = {
      // Paragraphs end at CR; the line that reaches the end leaves the text
      // open, the next call gives the empty line that ends it.
      {"eins\rzwei\r", 90, "eins|zwei|"},
      {"eins\rzwei", 90, "eins|zwei|"},
      {"", 90, ""},
      // Split after the last blank that fits, which stays at the line's end.
      {"aaa bbb ccc\r", 8, "aaa bbb |ccc|"},
      // More blanks at the split: the first is dropped, the others stay.
      {"aaa bbb   ccc\r", 8, "aaa bbb | ccc|"},
      // A paragraph of exactly the width before its CR wraps at its blank.
      {"aaa bbbb\rx\r", 8, "aaa |bbbb|x|"},
      {"aaaaaaaa\rx\r", 8, "aaaaaaaa||x|"},
      // A word longer than the width is cut hard.
      {"abcdefghijk\r", 4, "abcd|efgh|ijk|"},
      // LF and soft CR never appear; 0 cannot occur before the end.
      {"a\nb\x8D" "c\r\nd\r", 90, "abc|d|"},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text;
}

TEST(FidoTextTest, WrapFlagTellsHowEachLineEnded) {
  EXPECT_EQ(Wrap("aaa bbb ccc\rdd", 8, true), "aaa bbb +|ccc.|dd+|+");
  EXPECT_EQ(Wrap("abcdefghij\r", 4, true), "abcd+|efgh+|ij.|+");
}

TEST(FidoTextTest, WidthIsAtMost254) {
  std::string longWord(600, 'x');
  std::string lines = Wrap(longWord + "\r", 300);
  EXPECT_EQ(lines, std::string(254, 'x') + "|" + std::string(254, 'x') + "|" +
                       std::string(92, 'x') + "|");
  EXPECT_EQ(Wrap("abc\r", 0), "a|b|c||");  // width 0 still moves on
}

TEST(FidoTextTest, LineNeverSpansMoreThan255StoredBytes) {
  // 200 visible characters spread over 400 bytes by LF bytes.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "y\n";
  std::string lines = Wrap(text + "\r", 254);
  EXPECT_EQ(lines, std::string(128, 'y') + "|" + std::string(72, 'y') + "|");
}

TEST(FidoTextTest, TextPositionCanBeSavedAndRestored) {
  TestDir dir;
  StoredMessage m;
  m.Text = "eins\rzwei\rdrei\r";
  WriteMessageFile(dir, "1.msg", m);
  OpenedBase b(dir.Path());
  b->SeekFrom(1);
  b->ReadHeader();
  EXPECT_EQ(b->GetTextPos(), 190);
  b->NextTextLine(90);
  int32_t pos = b->GetTextPos();
  EXPECT_EQ(pos, 195);
  EXPECT_EQ(b->NextTextLine(90), "zwei");
  b->PutTextPos(pos);
  EXPECT_EQ(b->NextTextLine(90), "zwei");
  EXPECT_EQ(b->NextVisibleLine(90), "drei");
  b->RewindText();
  EXPECT_EQ(b->NextTextChar(), 'e');
}

TEST(FidoTextTest, SkipLineLeadStepsOverLfAndCtrlA) {
  TestDir dir;
  StoredMessage m;
  m.Text = "\n\x01PID\r";
  WriteMessageFile(dir, "1.msg", m);
  OpenedBase b(dir.Path());
  b->SeekFrom(1);
  b->ReadHeader();
  b->SkipLineLead();
  EXPECT_EQ(b->GetTextPos(), 192);
  b->SkipLineLead();
  EXPECT_EQ(b->GetTextPos(), 192);
}

}  // namespace
