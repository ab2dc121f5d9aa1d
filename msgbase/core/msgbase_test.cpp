/*
 * Checks the word wrap, bulk read, SeekLast and kludge handling a message base has by default,
 * using small doubles that override a few slots each. The text tests put a byte string into a
 * TextDouble, and AllLines reads it to the end, noting each line with its wrap mark and the
 * position after it. That lets the bytewise route and the in-memory route be compared with each
 * other as well as with fixed tables. The factory tests at the end need no double and cover format
 * letters and area ids.
 */
#include "msgbase/core/msgbase.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "msgbase/core/stubmsgbase.h"

namespace {

// A message text over a byte string, read through the default word wrap:
// byte by byte, or (inMemory) from the text it offers in memory.
class TextDouble : public TStubMsgBase {
 public:
  explicit TextDouble(std::string text, bool inMemory = false)
      : text_(std::move(text)), inMemory_(inMemory) {}
  // The end shows only on the read past the last byte: "ab" gives 'a' and 'b' with ended_ still
  // false, and the third call gives 0 and sets it. A 0 with ended_ false is therefore a real zero
  // byte of the text.
  uint8_t NextTextChar() override {
    if (pos_ >= static_cast<int32_t>(text_.size())) {
      ended_ = true;
      return 0;
    }
    return static_cast<uint8_t>(text_[pos_++]);
  }
  bool TextEnded() override { return ended_; }
  int32_t GetTextPos() override { return pos_; }
  // Leaves ended_ as it is, so moving back does not reopen a text that was read to its end;
  // AllLines takes a new double for each run.
  void PutTextPos(int32_t position) override { pos_ = position; }

 protected:
  // The view points into text_ and copies nothing. The start is clamped to the size because substr
  // throws for a position beyond the end.
  bool TextInMemory(std::string_view* rest) override {
    if (!inMemory_) return false;
    *rest = std::string_view(text_).substr(std::min<size_t>(pos_, text_.size()));
    return true;
  }
  // The counterpart of TextInMemory: the reader reports how many bytes of the view it used up.
  // ended can set the end mark but never clears it.
  void SkipText(size_t n, bool ended) override {
    pos_ += static_cast<int32_t>(n);
    if (ended) ended_ = true;
  }

 private:
  std::string text_;
  bool inMemory_;
  int32_t pos_ = 0;
  bool ended_ = false;
};

struct Line {
  std::string text;
  bool wrapped;
  int32_t next = -1;  // the text position after it; -1: not compared
  // A next of -1 matches any position, so the tables can leave it out: {"abc ", true} equals a
  // line read with next 4. Two lines from AllLines both carry positions and are compared in full.
  friend bool operator==(const Line& a, const Line& b) {
    return a.text == b.text && a.wrapped == b.wrapped &&
           (a.next < 0 || b.next < 0 || a.next == b.next);
  }
};

// Used by gtest when a comparison fails; a wrapped line "abc " ending at position 4 prints as "abc
// "+@4.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "\"" << l.text << "\"" << (l.wrapped ? "+" : "") << "@" << l.next;
}

std::vector<Line> AllLines(const std::string& text, uint16_t width, bool inMemory = false) {
  TextDouble base(text, inMemory);
  std::vector<Line> lines;
  // The guard turns a wrap that never reaches the end into a failed comparison instead of a
  // hanging test.
  for (int guard = 0; !base.TextEnded() && guard < 1000; ++guard) {
    std::string l = base.NextTextLine(width);
    lines.push_back({l, base.LineWasWrapped(), base.GetTextPos()});
  }
  return lines;
}

}  // namespace

// The flag is true for every line that no CR ended, the last one included. At width 10, "abc def
// ghi jkl" has its last fitting blank at index 7, so the first line keeps eight bytes. At width 7,
// "abc def" before a CR is already full when the CR comes, so it is split into "abc " and "def".
TEST(DefaultWordWrapTest, LineRules) {
  struct Case {
    const char* name;
    std::string text;
    uint16_t width;
    std::vector<Line> lines;
  } cases[] = {
      {"split after the last blank that fits", "abc def ghi jkl\r", 10,
       {{"abc def ", true}, {"ghi jkl", false}, {"", true}}},
      {"first of several blanks at the split is dropped", "abcde    fgh", 7,
       {{"abcde  ", true}, {" fgh", true}}},
      {"blank right after a full line is dropped", "abcdefg hij", 7,
       {{"abcdefg", true}, {"hij", true}}},
      {"full line before CR wraps at its last blank", "abc def\rxyz", 7,
       {{"abc ", true}, {"def", false}, {"xyz", true}}},
      {"full line before CR without blank", "abcdefg\rxyz", 7,
       {{"abcdefg", true}, {"", false}, {"xyz", true}}},
      {"long word is cut hard", "abcdefghijklm", 5,
       {{"abcde", true}, {"fghij", true}, {"klm", true}}},
      {"LF and soft CR never appear", "ab\n\x8d" "cd\r\nef", 20,
       {{"abcd", false}, {"ef", true}}},
      {"empty line after a final CR", "abc\r", 20, {{"abc", false}, {"", true}}},
      {"empty paragraphs", "\r\r", 20, {{"", false}, {"", false}, {"", true}}},
      {"a blank starting a paragraph stays", "x\r  y", 20, {{"x", false}, {"  y", true}}},
      {"empty text", "", 20, {{"", true}}},
      // A zero byte ends the text: what follows it never shows.
      {"zero byte ends the text", std::string("abc\0def\rghi", 11), 20, {{"abc", true}}},
      {"zero byte after the last CR", std::string("ab\r\0xyz", 7), 20,
       {{"ab", false}, {"", true}}},
      {"zero byte in a wrapped line", std::string("abc def\0ghi", 11), 5,
       {{"abc ", true}, {"def", true}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllLines(c.text, c.width), c.lines) << c.name;
    // From a text in memory: the same lines, ends and positions.
    EXPECT_EQ(AllLines(c.text, c.width, true), AllLines(c.text, c.width)) << c.name;
  }
}

TEST(DefaultWordWrapTest, BulkReadGivesTheBytesOfNextTextChar) {
  for (const std::string& text : {std::string("abc\rdef"), std::string(), std::string("ab\0cd", 5),
                                  std::string("\x01PID: x\r\r\n\x8d\xff")}) {
    for (bool inMemory : {false, true}) {
      TextDouble base(text, inMemory);
      // Taking one byte first makes the bulk read start inside the text; for the empty text this
      // read already reaches the end.
      ASSERT_EQ(base.NextTextChar(), static_cast<uint8_t>(text.empty() ? 0 : text[0]));
      std::string rest;
      EXPECT_EQ(base.ReadWholeText(&rest), 0);
      // Unlike the line reader, the bulk read does not stop at a zero byte: after the 'a' of
      // "ab\0cd" it still has to give four bytes.
      EXPECT_EQ(rest, text.substr(std::min<size_t>(1, text.size()))) << inMemory;
      EXPECT_TRUE(base.TextEnded());
      EXPECT_EQ(base.NextTextLine(20), "");
    }
  }
}

TEST(DefaultWordWrapTest, TextEndedRightAfterLastLineWithoutCr) {
  // No CR follows, so the wrap has to notice the end while reading this line. A loop on TextEnded
  // then gets no extra empty line, as it does after a final CR.
  TextDouble base("one two");
  EXPECT_EQ(base.NextTextLine(90), "one two");
  EXPECT_TRUE(base.TextEnded());
  EXPECT_EQ(base.NextTextLine(90), "");
}

TEST(DefaultWordWrapTest, NextVisibleLineSkipsControlLines) {
  TextDouble base("\x01MSGID: 2:240/5 1\r\x01PID: x\rHello\r\x01PATH: 240/5");
  EXPECT_EQ(base.NextVisibleLine(90), "Hello");
  // A control line that ends the text comes back unchanged.
  EXPECT_EQ(base.NextVisibleLine(90), "\x01PATH: 240/5");
  EXPECT_TRUE(base.TextEnded());
}

namespace {

// Messages with the given numbers, for the default SeekLast.
class NumbersDouble : public TStubMsgBase {
 public:
  NumbersDouble(std::set<int32_t> numbers, int32_t high) : numbers_(std::move(numbers)), high_(high) {}
  // Stands on n or the next higher number, 0 meaning none. n is kept so that SeekPrevious has a
  // starting point even when nothing was found: with {1, 2, 5}, SeekFrom(10) finds nothing and
  // SeekPrevious then gives 5.
  void SeekFrom(int32_t n) override {
    auto it = numbers_.lower_bound(n);
    current_ = it == numbers_.end() ? 0 : *it;
    reference_ = n;
  }
  // Goes to the largest number strictly below the start, or to 0 when there is none.
  void SeekPrevious() override {
    int32_t from = current_ ? current_ : reference_;
    auto it = numbers_.lower_bound(from);
    current_ = it == numbers_.begin() ? 0 : *std::prev(it);
  }
  bool Found() override { return current_ != 0; }
  int32_t GetMsgNumber() override { return current_; }
  int32_t GetHighMsgNumber() override { return high_; }

 private:
  std::set<int32_t> numbers_;
  int32_t high_;
  int32_t current_ = 0;
  int32_t reference_ = 0;
};

// Catches what the default AppendKludge passes on to AppendLine.
class KludgeRecorder : public TStubMsgBase {
 public:
  void AppendLine(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

}  // namespace

TEST(DefaultSlotsTest, SeekLast) {
  NumbersDouble empty({}, 0);
  EXPECT_EQ(empty.SeekLast(), 0);
  EXPECT_FALSE(empty.Found());

  NumbersDouble some({1, 2, 5}, 5);
  EXPECT_EQ(some.SeekLast(), 5);
  EXPECT_EQ(some.GetDisplayNumber(), 5);

  // The highest number of the whole base may belong to another board.
  NumbersDouble board({1, 2, 5}, 9);
  // 9 is not among the numbers, so the default may not simply return the high number but has to
  // end on a message that is found.
  EXPECT_EQ(board.SeekLast(), 5);
}

TEST(DefaultSlotsTest, NeutralDefaults) {
  KludgeRecorder base;
  // The literal is split because F is a hex digit and would otherwise become part of the \x
  // escape.
  base.AppendKludge("\x01" "FLAGS DIR");
  EXPECT_EQ(base.lines, std::vector<std::string>{"\x01" "FLAGS DIR"});
  EXPECT_EQ(base.GetNextSeeAlso(), 0);
  EXPECT_FALSE(base.LineWasWrapped());
  // A format without a check of its own says so, as an error.
  const CheckReport report = base.CheckBase();
  EXPECT_FALSE(report.Missing());
  EXPECT_EQ(report.ErrorTexts(),
            std::vector<std::string>{"Für diese Art von Message Base gibt es keine Prüfung."});
}

// The rules of the text's charset: 0x8D breaks no line where it is a
// character, and UTF-8 lines are counted and cut in characters.
TEST(DefaultWordWrapTest, TheCharsetDecidesOnSoftBreaksAndCharacters) {
  struct Case {
    Charset charset;
    std::string text;
    uint16_t width;
    std::vector<std::string> lines;
  };
  // \215 is 0x8D in octal, which stops after three digits, where \x8D would swallow the "cd" after
  // it. In UTF-8 the width 3 takes three "ä", six bytes; in Cp1252 the same width cuts after three
  // bytes, in the middle of the second "ä".
  const Case cases[] = {
      {Charset::Cp1252, "ab\215cd\r", 10, {"abcd", ""}},
      {Charset::Latin1, "ab\215cd\r", 10, {"abcd", ""}},
      {Charset::Ascii, "ab\215cd\r", 10, {"abcd", ""}},
      {Charset::Cp866, "\x8D\xA0\xE8\xA0\r", 10, {"\x8D\xA0\xE8\xA0", ""}},
      {Charset::Cp850, "P\215a\r", 10, {"P\215a", ""}},
      {Charset::Utf8, "\xD1\x8D\xD1\x82\xD0\xBE\r", 10, {"это", ""}},
      {Charset::Utf8, "äääää", 3, {"äää", "ää"}},
      {Charset::Utf8, "日本語 日本語", 4, {"日本語 ", "日本語"}},
      // Elsewhere the width counts bytes.
      {Charset::Cp1252, "äää", 3, {"\xC3\xA4\xC3", "\xA4\xC3\xA4"}},
  };
  for (const Case& c : cases) {
    TextDouble base(c.text);
    // Has to come before the first line, as the charset decides how that line is split.
    base.PutTextCharset(c.charset);
    std::vector<std::string> lines;
    for (int guard = 0; !base.TextEnded() && guard < 100; ++guard) {
      lines.push_back(base.NextTextLine(c.width));
    }
    EXPECT_EQ(lines, c.lines) << CharsetName(c.charset) << " " << c.text;
  }
}

#include "msgbase/factory.h"

TEST(FactoryTest, UnknownLettersCreateNothing) {
  for (char letter : {'X', 'Q', '1', ' ', '\0'}) EXPECT_EQ(CreateMsgBase(letter), nullptr) << letter;
  // The letters of built formats work in either case.
  for (char letter : {'E', 'F', 'H', 'J', 'S'}) {
    auto upper = CreateMsgBase(letter);
    // Upper and lower case letters lie 32 apart in ASCII: 'E' is 69, 'e' is 101.
    auto lower = CreateMsgBase(static_cast<char>(letter + 32));
    // Compares only whether both cases give a base, so the test holds whether or not a format is
    // built in.
    EXPECT_EQ(upper == nullptr, lower == nullptr) << letter;
  }
}

// Just the first character, the format letter, is dropped; digits after it stay, as in "H005/...".
// An empty id has no letter to drop and gives an empty location.
TEST(FactoryTest, LocationIsTheWholeRestOfTheAreaId) {
  EXPECT_EQ(AreaIdLocation("S/home/fido/sq/area"), "/home/fido/sq/area");
  EXPECT_EQ(AreaIdLocation("H005/home/fido/hudson"), "005/home/fido/hudson");
  EXPECT_EQ(AreaIdLocation("F"), "");
  EXPECT_EQ(AreaIdLocation(""), "");
  // No length cuts it: a cut path would open or create another base.
  const std::string deep = "/home/fido/" + std::string(300, 'x') + "/de.test.squish";
  EXPECT_EQ(AreaIdLocation("S" + deep), deep);
}
