// Bases written by real tossers (hpt), read and written in copies: dotted
// names, kludges in the control areas, bases thinned by other programs; and
// files of another kind, which are no Squish base.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "msgbase/core/bytes.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/realbases.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "msgbase/squish/squishmsgbase.h"

namespace {

std::unique_ptr<TMsgBase> OpenAt(const std::string& path) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase('S');
  base->AssignPath(path);
  EXPECT_EQ(base->OpenBase(), 0) << path;
  return base;
}

// The control lines a message's text begins with.
std::vector<std::string> LeadingControlLines(TMsgBase& base, int32_t number) {
  base.SeekFrom(number);
  base.ReadHeader();
  base.RewindText();
  std::vector<std::string> lines;
  while (!base.TextEnded() && lines.size() < 50) {
    std::string line = base.NextTextLine(200);
    if (!line.starts_with("\x01")) break;
    lines.push_back(line.substr(1));
  }
  return lines;
}

class SquishReal : public ::testing::Test {
 protected:
  void SetUp() override {
    msgbase = CopyRealBases("hpt/msgbase", dir.Path());
    if (msgbase.empty()) GTEST_SKIP() << kNoRealBases;
  }
  TestDir dir;
  std::string msgbase;
};

TEST_F(SquishReal, EveryBaseOpensUnderItsOwnNameWithItsMessages) {
  const struct {
    const char* name;
    std::vector<int32_t> numbers;
  } cases[] = {
      {"de.test.squish", {1, 2, 3, 4, 5, 6, 7}},
      {"netmail", {1, 2, 3, 4}},
      {"ru.koi8", {1}},
      {"fido.ger.neu", {1}},
      {"killed.sq", {1, 3, 5}},
      {"purge.sq", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    auto base = OpenAt(msgbase + "/" + c.name);
    EXPECT_EQ(WalkNumbers(*base), c.numbers) << c.name;
    EXPECT_EQ(base->CountMessages(), static_cast<int32_t>(c.numbers.size())) << c.name;
  }
}

TEST_F(SquishReal, KludgesOfTheControlAreasComeFirst) {
  const struct {
    const char* name;
    int32_t number;
    std::vector<std::string> lines;
  } cases[] = {
      {"de.test.squish", 1, {"MSGID: 2:240/1.0 27af1e00", "CHRS: CP850 2"}},
      {"de.test.squish", 2, {"MSGID: 2:240/1.0 27af1f00", "CHRS: LATIN-1 2"}},
      {"de.test.squish", 3, {"MSGID: 2:240/1.0 27af2000", "CHRS: CP866 2"}},
      {"de.test.squish", 4, {"MSGID: 2:240/1.0 27af2100", "CHRS: UTF-8 4"}},
      {"de.test.squish", 6, {"MSGID: 2:240/1.0 27af2400"}},
      {"de.test.squish",
       7,
       {"MSGID: 2:240/1.0 27af3d00", "REPLY: 2:240/1.0 27af1e00", "CHRS: CP850 2"}},
      {"netmail", 1, {"INTL 2:240/5 2:240/1", "MSGID: 2:240/1.0 27af3900", "CHRS: CP850 2"}},
      {"netmail", 2, {"FMPT 7", "INTL 2:240/5 2:2448/300", "MSGID: 2:2448/300.7 27af3a00"}},
      {"netmail",
       3,
       {"TOPT 3", "INTL 2:240/5 2:240/1", "MSGID: 2:240/1.0 27af3b00", "CHRS: CP866 2"}},
      {"ru.koi8", 1, {"MSGID: 2:240/1.0 27af2b00", "CHRS: KOI8-R 2"}},
  };
  for (const auto& c : cases) {
    auto base = OpenAt(msgbase + "/" + c.name);
    EXPECT_EQ(LeadingControlLines(*base, c.number), c.lines) << c.name << " " << c.number;
  }
  // The text follows the control lines.
  auto base = OpenAt(msgbase + "/netmail");
  base->SeekFrom(2);
  base->ReadHeader();
  base->RewindText();
  std::vector<std::string> lines;
  while (!base->TextEnded() && lines.size() < 20) lines.push_back(base->NextTextLine(79));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "\x01"
                       "FMPT 7",
                       "\x01INTL 2:240/5 2:2448/300", "\x01MSGID: 2:2448/300.7 27af3a00",
                       "Just a plain ASCII message.", "Second line.", "", "Third paragraph.", ""}));
}

// A reply saved into the tosser's base: its kludges go where hpt reads
// them, the messages there stay as they were, and the last-read file gets
// the base's own spelling.
TEST_F(SquishReal, ASavedReplyJoinsTheTossersBase) {
  const std::string path = msgbase + "/de.test.squish";
  const std::vector<uint8_t> before = ReadWholeFile(path + ".sqd");
  {
    auto base = OpenAt(path);
    TestMessage m;
    m.MailType = MailTypeEcho;
    m.To = "Hans Meier";
    m.Subject = "Re: Test";
    m.Kludges = {"\x01MSGID: 2:240/5 0000abcd", "\x01REPLY: 2:240/1.0 27af1e00",
                 "\x01"
                 "CHRS: CP850 2"};
    m.Text = "Antwort.\r--- Varnel\r * Origin: Hier (2:240/5)\r";
    ASSERT_EQ(Post(*base, m), 0);
    base->PutLastRead(0, 8);
    base->CloseBase();
  }
  const std::vector<uint8_t> after = ReadWholeFile(path + ".sqd");
  ASSERT_GT(after.size(), before.size());
  // Before the new frame only the base header and the link of the frame
  // before it changed.
  const uint32_t last = GetU32(before.data() + 108);
  for (size_t i = 256; i < before.size(); ++i) {
    if (i >= last + 4 && i < last + 8) continue;  // its NextFrame
    ASSERT_EQ(after[i], before[i]) << "byte " << i;
  }
  auto base = OpenAt(path);
  EXPECT_EQ(WalkNumbers(*base), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(LeadingControlLines(*base, 8),
            (std::vector<std::string>{"MSGID: 2:240/5 0000abcd", "REPLY: 2:240/1.0 27af1e00",
                                      "CHRS: CP850 2"}));
  EXPECT_EQ(LeadingControlLines(*base, 7).size(), 3u);
  EXPECT_TRUE(PathExists(path + ".sql"));
  EXPECT_EQ(base->GetLastRead(0), 8);
}

// Random bytes, or a file of text, named as a Squish base: the open fails
// with a code of the format, so no count or number of them is ever shown.
TEST(SquishForeignFiles, AreNoBase) {
  std::mt19937 random(20261220);
  auto noise = [&](size_t n) {
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
  };
  auto text = [](size_t n) {
    std::string line = "Dies ist keine Nachrichtenbasis, sondern ein Text.\r\n";
    std::string s;
    while (s.size() < n) s += line;
    return std::vector<uint8_t>(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  };
  const struct {
    const char* what;
    std::vector<uint8_t> sqd, sqi;
    uint16_t expected;
  } cases[] = {
      {"random bytes", noise(5000), noise(600), SquishErrBadHeader},
      {"random bytes with a usable header length",
       [&] {
         std::vector<uint8_t> b = noise(5000);
         PutU16(b.data(), 256);
         PutU16(b.data() + 130, 28);
         PutU32(b.data() + 104, 1000);  // the first frame inside the file
         return b;
       }(),
       noise(600), SquishErrNotSquish},
      {"a text", text(5000), text(600), SquishErrBadHeader},
  };
  for (const auto& c : cases) {
    TestDir dir;
    WriteWholeFile(dir.File("area.sqd"), c.sqd);
    WriteWholeFile(dir.File("area.sqi"), c.sqi);
    std::unique_ptr<TMsgBase> base = CreateMsgBase('S');
    base->AssignPath(dir.File("area"));
    EXPECT_EQ(base->OpenBase(), c.expected) << c.what;
  }
}

}  // namespace
