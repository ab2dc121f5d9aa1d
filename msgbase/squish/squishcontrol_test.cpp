// The control area: a message's kludges, ^A-separated between the message
// header and the text, read as control lines before the text and filled
// from the control lines of a composed text.
#include <gtest/gtest.h>

#include <memory>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/squish/squishcontrol.h"
#include "msgbase/squish/squishfixture.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squishtest;
using namespace std::string_literals;

namespace {

std::string Str(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(SquishControlArea, FieldsBecomeControlLines) {
  const struct {
    const char* what;
    std::string area;
    std::string lines;
  } cases[] = {
      {"echomail as hpt writes it", "\x01MSGID: 2:240/1.0 27af1e00\x01" "CHRS: CP850 2",
       "\x01MSGID: 2:240/1.0 27af1e00\r\x01" "CHRS: CP850 2\r"},
      {"netmail, ended by a zero byte", "\x01INTL 2:240/5 2:240/1\x01" "FMPT 7\0"s,
       "\x01INTL 2:240/5 2:240/1\r\x01" "FMPT 7\r"},
      {"a zero byte ends the area", "\x01" "A\0\x01" "B"s, "\x01" "A\r"},
      {"empty fields", "\x01\x01PID: x\x01", "\x01PID: x\r"},
      {"a first field without ^A", "TZUTC: 0100\x01PID: x", "\x01TZUTC: 0100\r\x01PID: x\r"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> area = Bytes(c.area);
    EXPECT_EQ(Str(squish::ControlAreaLines(area.data(), area.size())), c.lines) << c.what;
  }
}

TEST(SquishControlArea, ControlLinesOfATextAreTakenOut) {
  const struct {
    const char* what;
    std::string text;
    std::string control, rest;
  } cases[] = {
      {"kludges before the text", "\x01PID: V 1\r\x01MSGID: 2:240/5 1\rHallo\r\0"s,
       "\x01PID: V 1\x01MSGID: 2:240/5 1", "Hallo\r\0"s},
      {"a control line amid the text", "eins\r\x01" "FLAGS DIR\rzwei\r", "\x01" "FLAGS DIR",
       "eins\rzwei\r"},
      {"trace lines stay after the text", "Text\rSEEN-BY: 240/5\r\x01PATH: 240/5\r\x01Via 2:240/5\r",
       "", "Text\rSEEN-BY: 240/5\r\x01PATH: 240/5\r\x01Via 2:240/5\r"},
      {"a last control line without CR", "Text\r\x01TZUTC: 0100", "\x01TZUTC: 0100", "Text\r"},
      {"LF after the CR of a control line", "\x01PID: V\r\nText\r\n", "\x01PID: V", "\nText\r\n"},
      {"an empty control line", "\x01\rText", "", "Text"},
      {"after a zero byte nothing is taken out", "a\r\0\x01PID: V\r"s, "", "a\r\0\x01PID: V\r"s},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> text = Bytes(c.text);
    squish::SplitText split = squish::SplitControlLines(text.data(), text.size());
    EXPECT_EQ(Str(split.Control), c.control) << c.what;
    EXPECT_EQ(Str(split.Text), c.rest) << c.what;
  }
}

class SquishControl : public ::testing::Test {
 protected:
  TestDir dir;
  std::string base = dir.File("area");

  std::unique_ptr<TSquishMsgBase> Open() {
    auto b = std::make_unique<TSquishMsgBase>();
    b->AssignPath(base);
    EXPECT_EQ(b->OpenBase(), 0);
    return b;
  }
};

// A message composed as the editor does it, with its PID line first and
// kludges handed over apart: the frame holds them as hpt writes them.
TEST_F(SquishControl, SavedKludgesLieInTheControlArea) {
  {
    TSquishMsgBase maker;
    maker.AssignPath(base);
    ASSERT_EQ(maker.CreateBase(0, 0), 0);
  }
  auto b = Open();
  b->StartNewMessage();
  b->PutToName("Sysop");
  b->PutDateText("03-07-96");
  b->PutTimeText("14:30");
  b->AppendLine("\x01PID: Varnel 0.35");
  b->AppendKludge("\x01MSGID: 2:240/5 1a2b3c4d");
  b->AppendKludge("\x01" "CHRS: CP850 2");
  b->AppendLine("Hallo");
  b->AppendLine("--- Varnel");
  ASSERT_EQ(b->SaveMessage(), 0);
  b->CloseBase();

  const std::string control = "\x01PID: Varnel 0.35\x01MSGID: 2:240/5 1a2b3c4d\x01" "CHRS: CP850 2";
  const std::string text = "Hallo\r--- Varnel\r\0"s;
  const std::vector<uint8_t> sqd = ReadWholeFile(base + ".sqd");
  const Frame f = ReadFrame(sqd, 256);
  EXPECT_EQ(f.ControlLength, control.size());
  EXPECT_EQ(f.MsgLength, 238 + control.size() + text.size());
  EXPECT_EQ(sqd.size(), 256 + 28 + f.MsgLength);
  const size_t at = 256 + 28 + 238;
  EXPECT_EQ(std::string(sqd.begin() + at, sqd.begin() + at + control.size()), control);
  EXPECT_EQ(std::string(sqd.begin() + at + control.size(), sqd.end()), text);

  // Read back, the kludges come first, as control lines.
  auto r = Open();
  r->SeekFrom(1);
  r->ReadHeader();
  r->RewindText();
  std::vector<std::string> lines;
  while (!r->TextEnded() && lines.size() < 20) lines.push_back(r->NextTextLine(79));
  EXPECT_EQ(lines, (std::vector<std::string>{"\x01PID: Varnel 0.35", "\x01MSGID: 2:240/5 1a2b3c4d",
                                             "\x01" "CHRS: CP850 2", "Hallo", "--- Varnel", ""}));
}

// The text cursor counts the made-up control lines: a position taken inside
// them or in the text leads back to the same line.
TEST_F(SquishControl, TextPositionsSpanTheControlLines) {
  Builder f;
  Message m;
  m.Control = "\x01MSGID: 2:240/5 1\x01" "CHRS: LATIN-1 2";
  m.Text = "eins\rzwei\r";
  f.AddMessage(m);
  f.Write(base);
  auto b = Open();
  b->SeekFrom(1);
  b->ReadHeader();
  b->RewindText();
  std::vector<int32_t> positions;
  std::vector<std::string> lines;
  while (!b->TextEnded() && lines.size() < 20) {
    positions.push_back(b->GetTextPos());
    lines.push_back(b->NextTextLine(79));
  }
  ASSERT_EQ(lines, (std::vector<std::string>{"\x01MSGID: 2:240/5 1", "\x01" "CHRS: LATIN-1 2",
                                             "eins", "zwei", ""}));
  for (size_t i = 0; i < lines.size(); ++i) {
    b->PutTextPos(positions[i]);
    EXPECT_EQ(b->NextTextLine(79), lines[i]) << i;
  }
}

}  // namespace
