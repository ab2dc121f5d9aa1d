// What tossers and maintenance tools leave in JAM bases, on small fixtures:
// deletions marked only in the header, SEEN-BY, PATH and TZUTC subfields,
// zero bytes and lengths past the text file, last-read records of other
// readers, dotted and long paths, and files of another kind.
#include <gtest/gtest.h>

#include <random>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/jam/jamfixture.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

using namespace jam;
using namespace std::string_literals;

// The text of the current message byte by byte, as varnel-mb export reads it.
std::string TextBytes(TMsgBase& base) {
  base.RewindText();
  std::string text;
  while (!base.TextEnded() && text.size() < 100000) text += static_cast<char>(base.NextTextChar());
  return text;
}

// A base of the one message m in dir, on that message with its header read.
std::unique_ptr<TJamMsgBase> OnlyMessage(const JamFixtureMessage& m, const TestDir& dir) {
  JamFixture f;
  f.Messages.push_back(m);
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  if (base) {
    base->SeekFrom(1);
    base->ReadHeader();
  }
  return base;
}

std::vector<int32_t> WalkBack(TMsgBase& base) {
  std::vector<int32_t> numbers;
  for (base.SeekLast(); base.Found() && numbers.size() < 100; base.SeekPrevious()) {
    numbers.push_back(base.GetMsgNumber());
  }
  return numbers;
}

// Messages 2 and 4 marked deleted in their headers only, as crashmaint
// leaves them: their index records still point at them.
TEST(JamTossedTest, DeletedInTheHeaderIsDeleted) {
  TestDir dir;
  JamFixture f;
  for (int i = 1; i <= 5; ++i) {
    f.Messages.push_back(PlainMessage("a", "Erika Muster", "Nr. " + std::to_string(i), "t\r"));
  }
  f.Messages[1].Attributes = kAttrDeleted;
  f.Messages[3].Attributes = kAttrDeleted | kAttrPrivate;
  f.ActiveMsgs = 3;
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(WalkNumbers(*base), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(WalkBack(*base), (std::vector<int32_t>{5, 3, 1}));
  EXPECT_EQ(base->CountMessages(), 3);
  EXPECT_EQ(base->GetHighMsgNumber(), 5);
  const struct { int32_t from, found; } seeks[] = {{2, 3}, {4, 5}, {0, 1}};
  for (const auto& s : seeks) {
    base->SeekFrom(s.from);
    EXPECT_EQ(base->GetMsgNumber(), s.found) << s.from;
  }
  base->SeekFrom(3);
  base->SeekPrevious();
  EXPECT_EQ(base->GetMsgNumber(), 1);
  EXPECT_EQ(PersonalNumbers(*base, "erika muster", ""), (std::vector<int32_t>{1, 3, 5}));
  // Reached by position, a deleted message says so.
  base->PutMsgPosition(4);
  base->ReadHeader();
  EXPECT_TRUE(base->GetDeletedFlag());
  EXPECT_EQ(base->GetSubject(), "Nr. 4");
}

TEST(JamTossedTest, SeenByAndPathComeAfterTheTextTzutcBeforeIt) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"text ending in CR",
       "Hallo\r",
       {"\x01TZUTC: 0100", "Hallo", "SEEN-BY: 240/5 2411/8", "SEEN-BY: 2412/1", "\x01PATH: 240/5"}},
      {"text without CR",
       "Hallo",
       {"\x01TZUTC: 0100", "Hallo", "SEEN-BY: 240/5 2411/8", "SEEN-BY: 2412/1", "\x01PATH: 240/5"}},
      {"no text",
       "",
       {"\x01TZUTC: 0100", "SEEN-BY: 240/5 2411/8", "SEEN-BY: 2412/1", "\x01PATH: 240/5"}},
      {"text ended by a zero byte",
       "Hallo\r\0Rest\r"s,
       {"\x01TZUTC: 0100", "Hallo", "SEEN-BY: 240/5 2411/8", "SEEN-BY: 2412/1", "\x01PATH: 240/5"}},
  };
  for (const auto& c : cases) {
    TestDir dir;
    JamFixtureMessage m = PlainMessage("a", "b", "c", c.text);
    m.Subfields.push_back({kSfSeenBy, "240/5 2411/8"});
    m.Subfields.push_back({kSfTzutc, "0100"});
    m.Subfields.push_back({kSfSeenBy, "2412/1"});
    m.Subfields.push_back({kSfPath, "240/5"});
    auto base = OnlyMessage(m, dir);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(TextLines(*base, 79), c.lines) << c.what;
    // Positions taken anywhere lead back to the same line.
    EXPECT_EQ(LinesFromTheirPositions(*base, 79), c.lines) << c.what;
  }
}

TEST(JamTossedTest, AZeroByteEndsTheText) {
  const struct {
    std::string text;
    std::string read;
  } cases[] = {
      {"Hallo\r\0"s, "Hallo\r"},  // a final zero counted in the length
      {"Hallo\rWelt\0Rest\r"s, "Hallo\rWelt"},
      {"\0Rest"s, ""},
      {"Hallo\r", "Hallo\r"},
  };
  for (const auto& c : cases) {
    TestDir dir;
    auto base = OnlyMessage(PlainMessage("a", "b", "c", c.text), dir);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(TextBytes(*base), c.read) << c.text.size();
    base->RewindText();
    EXPECT_EQ(base->TextEnded(), c.read.empty());
  }
}

// Texts not in number order, three with lengths past the file's end (as
// crashmaint writes them): each stops where the next text of another header
// begins, the last at the end of the file. The deleted message's header
// still names its text.
TEST(JamTossedTest, ALengthPastTheTextFileStopsAtTheNextText) {
  TestDir dir;
  JamFixture f;
  auto message = [](const std::string& subject, const std::string& text) {
    return PlainMessage("a", "b", subject, text);
  };
  f.Messages.push_back(message("eins", "Eins\r"));  // at 0
  f.Messages.push_back(message("zwei", ""));        // points at 10
  f.Messages.back().TextOffset = 10;
  f.Messages.push_back(message("drei", "Drei\r"));  // at 5
  f.Messages.push_back(message("alt", "Zwei\r"));   // at 10, deleted
  f.Messages.back().DeletedInIndex = true;
  for (size_t i : {0, 1, 2}) f.Messages[i].TextLength = 0xFFFFFF8B;
  f.Write(dir.File("b"));
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  const std::pair<int32_t, const char*> expected[] = {{1, "Eins\r"}, {2, "Zwei\r"}, {3, "Drei\r"}};
  for (const auto& [number, text] : expected) {
    base->SeekFrom(number);
    base->ReadHeader();
    EXPECT_EQ(TextBytes(*base), text) << number;
  }
}

TEST(JamTossedTest, AnOrdinaryTextCostsOneRead) {
  TestDir dir;
  JamFixture f;
  f.Messages.push_back(PlainMessage("a", "b", "c", "Hallo\r"));
  f.Write(dir.File("b"));
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  auto base = OpenJam(dir.File("b"));
  ASSERT_NE(base, nullptr);
  base->SeekFrom(1);
  base->ReadHeader();
  fs.ResetCounts();
  EXPECT_EQ(TextBytes(*base), "Hallo\r");
  EXPECT_EQ(fs.Count(FsOp::Read), 1);
}

// Another reader keeps its pointer under the CRC of the user's name.
TEST(JamTossedTest, TheLastReadRecordOfTheUsersNameIsShared) {
  auto record = [](uint32_t crc, uint32_t id, uint32_t last, uint32_t high) {
    ByteImage r(kLastReadRecordSize);
    r.U32(kLrUserCrc, crc).U32(kLrUserId, id).U32(kLrLastReadMsg, last).U32(kLrHighReadMsg, high);
    return r.Bytes();
  };
  const uint32_t crc = NameCrc("erika muster");
  const struct {
    const char* what;
    std::vector<std::vector<uint8_t>> records;
    const char* name;
    int32_t read;
    int32_t put;
    std::vector<std::vector<uint8_t>> after;
  } cases[] = {
      {"the other reader's record only",
       {record(crc, 7, 3, 5)},
       "Erika Muster",
       3,
       4,
       {record(crc, 7, 4, 5), record(0, 0, 4, 4)}},
      {"both records",
       {record(0, 0, 2, 2), record(crc, 7, 6, 6)},
       "ERIKA MUSTER",
       6,
       8,
       {record(0, 0, 8, 8), record(crc, 7, 8, 8)}},
      {"no name given",
       {record(0, 0, 2, 2), record(crc, 7, 6, 6)},
       "",
       2,
       8,
       {record(0, 0, 8, 8), record(crc, 7, 6, 6)}},
      {"another user's name",
       {record(0, 0, 2, 2), record(crc, 7, 6, 6)},
       "Hans Meier",
       2,
       8,
       {record(0, 0, 8, 8), record(crc, 7, 6, 6)}},
  };
  for (const auto& c : cases) {
    TestDir dir;
    JamFixture f;
    f.Messages.push_back(PlainMessage("a", "b", "c", "t\r"));
    f.Write(dir.File("b"));
    std::vector<uint8_t> jlr;
    for (const auto& r : c.records) jlr.insert(jlr.end(), r.begin(), r.end());
    WriteWholeFile(dir.File("b.jlr"), jlr);
    auto base = OpenJam(dir.File("b"));
    ASSERT_NE(base, nullptr);
    base->PutUserName(c.name);
    EXPECT_EQ(base->GetLastRead(0), c.read) << c.what;
    base->PutLastRead(0, c.put);
    std::vector<uint8_t> expected;
    for (const auto& r : c.after) expected.insert(expected.end(), r.begin(), r.end());
    EXPECT_EQ(ReadWholeFile(dir.File("b.jlr")), expected) << c.what;
  }
}

TEST(JamTossedTest, ANewLastReadFileTakesTheSpellingOfTheHeaderFile) {
  const struct {
    const char* files;  // base name on disk
    const char* given;
    const char* expected;
  } cases[] = {
      {"de.test.jam", "DE.TEST.JAM", "de.test.jam.jlr"},
      {"NETMAIL", "netmail", "NETMAIL.jlr"},
  };
  for (const auto& c : cases) {
    TestDir dir;
    JamFixture f;
    f.Messages.push_back(PlainMessage("a", "b", "c", "t\r"));
    JamFixtureFiles files = f.Build();
    WriteWholeFile(dir.File(std::string(c.files) + ".jhr"), files.Header);
    WriteWholeFile(dir.File(std::string(c.files) + ".jdt"), files.Text);
    WriteWholeFile(dir.File(std::string(c.files) + ".jdx"), files.Index);
    auto base = OpenJam(dir.File(c.given));
    ASSERT_NE(base, nullptr);
    base->PutLastRead(0, 1);
    EXPECT_TRUE(PathExists(dir.File(c.expected))) << c.given;
    EXPECT_EQ(FileNames(dir.Path()).size(), 4u) << c.given;
    EXPECT_EQ(base->GetLastRead(0), 1);
  }
}

// No cut of the path: a long one names its own base, not one cut short.
TEST(JamTossedTest, ALongPathIsTakenWhole) {
  TestDir dir;
  const std::string path = dir.File(std::string(180, 'n'));
  const std::string cut = path.substr(0, 124);
  TJamMsgBase maker;
  maker.AssignPath(path);
  ASSERT_EQ(maker.CreateBase(0, 0), 0);
  auto base = OpenJam(path);
  ASSERT_NE(base, nullptr);
  TestMessage m;
  ASSERT_EQ(Post(*base, m), 0);
  EXPECT_TRUE(PathExists(path + ".jhr"));
  EXPECT_FALSE(PathExists(cut + ".jhr"));
  EXPECT_EQ(WalkNumbers(*OpenJam(path)), std::vector<int32_t>{1});
}

// Random bytes, a text, or zeros named as a JAM base: the open fails with
// the format's code, so none of their numbers is ever shown.
TEST(JamTossedTest, FilesOfAnotherKindAreNoBase) {
  std::mt19937 random(20261220);
  std::vector<uint8_t> noise(3000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  std::string line = "Dies ist keine Nachrichtenbasis.\r\n", text;
  while (text.size() < 3000) text += line;
  const std::vector<uint8_t> files[] = {noise, std::vector<uint8_t>(text.begin(), text.end()),
                                        std::vector<uint8_t>(3000, 0)};
  for (const std::vector<uint8_t>& bytes : files) {
    TestDir dir;
    for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"})
      WriteWholeFile(dir.File("b") + ext, bytes);
    TJamMsgBase base;
    base.AssignPath(dir.File("b"));
    EXPECT_EQ(base.OpenBase(), JamErrNotJam);
  }
}

}  // namespace
