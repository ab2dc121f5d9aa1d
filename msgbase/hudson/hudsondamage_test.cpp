// Damaged bases: a good base with about 1% of its bytes changed, many times
// over, and bases made of arbitrary bytes. Only crashes and hangs are faults.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "msgbase/core/byteflip.h"
#include "msgbase/core/byteimage.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonexercise.h"
#include "msgbase/hudson/hudsonfixture.h"
#include "msgbase/hudson/hudsonmsgbase.h"

namespace {

const char* const kFiles[] = {"MSGINFO.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS",
                              "MSGTXT.BBS",  "LastRead.Bbs", "ECHOMAIL.BBS"};

// A base of three boards with long and short texts, a deleted message,
// export entries and last-read records.
void WriteGoodBase(const std::string& dir) {
  HudsonFixture fx;
  for (int n = 1; n <= 40; ++n) {
    std::string text = "\x01MSGID: 2:240/5 " + std::to_string(n) + "\rLine one of " +
                       std::to_string(n) + "\r" + std::string(static_cast<size_t>(n * 17), 'w') +
                       " end\r";
    fx.Add({.Number = static_cast<uint16_t>(n),
            .Board = static_cast<uint8_t>(1 + n % 3),
            .To = n % 4 ? "Sysop" : "Anna",
            .Text = text,
            .ReplyTo = static_cast<uint16_t>(n > 1 ? n - 1 : 0),
            .Deleted = n % 9 == 0});
  }
  fx.Write(dir);
  WriteWholeFile(BaseFile(dir, "ECHOMAIL.BBS"), std::vector<uint8_t>{1, 0, 5, 0, 39, 0});
  WriteWholeFile(dir + "/LastRead.Bbs", std::vector<uint8_t>(800, 3));
}

TEST(HudsonDamageTest, FlippedBytesNeverCrashOrHang) {
  TestDir good;
  WriteGoodBase(good.Path());
  std::vector<FlipFile> files;
  for (const char* name : kFiles) files.push_back({name, ReadWholeFile(good.File(name))});
  ExerciseResult clean = ExerciseBase(good.Path());
  EXPECT_TRUE(clean.Bounded);
  EXPECT_EQ(clean.Visited, 9 + 14);  // the live messages of boards 1 and 2

  // Now and then a file is cut, which makes the sizes disagree.
  FlipPlan plan{.Rounds = 150, .Seed = 1996, .Cut = [](int round, size_t file) {
                  return round % 10 == static_cast<int>(file);
                }};
  ForEachByteFlip(files, plan, [](int round, const std::string& dir) {
    ExerciseResult r = ExerciseBase(dir, static_cast<uint32_t>(round));
    EXPECT_TRUE(r.Fine()) << "round " << round << ": " << r.Failure();
  });
}

TEST(HudsonDamageTest, ArbitraryBytesNeverCrashOrHang) {
  std::mt19937 random(2024);
  for (int round = 0; round < 60; ++round) {
    std::vector<uint8_t> bytes(200 + random() % 3000);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    TestDir dir;
    WriteBaseFromBytes(dir.Path(), bytes.data(), bytes.size());
    ExerciseBase(dir.Path());
  }
}

std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const std::string& name : FileNames(dir)) files[name] = ReadWholeFile(dir + "/" + name);
  return files;
}

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// Files with the names of a Hudson base but other contents: random sizes,
// the right sizes with random bytes, or plausible counters beside index
// records outside the boards. The open says so and nothing is changed.
TEST(HudsonDamageTest, GarbageFilesAreNoHudsonBase) {
  std::mt19937 random(1995);
  for (int round = 0; round < 60; ++round) {
    TestDir dir;
    const size_t records = 1 + random() % 40;
    const size_t sizes[] = {406, 3 * records, 36 * records, 187 * records, 256 * records};
    for (size_t i = 0; i < 5; ++i) {
      size_t size = round % 3 == 0 ? random() % 3000 : sizes[i];
      std::vector<uint8_t> bytes = RandomBytes(random, size);
      if (round % 3 == 2 && i == 0) bytes.assign(406, 0);  // counters of an empty base
      if (round % 3 == 2 && i == 1) {
        for (size_t r = 0; r < records; ++r) bytes[3 * r + 2] = static_cast<uint8_t>(201 + r);
      }
      WriteWholeFile(dir.File(kFiles[i]), bytes);
    }
    const auto before = Snapshot(dir.Path());
    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    EXPECT_EQ(base.CheckFiles(), 2) << round;
    EXPECT_EQ(base.OpenBase(), HudsonErrDamaged) << round;
    EXPECT_EQ(base.CreateBase(0, 0), HudsonErrDamaged) << round;
    EXPECT_EQ(Snapshot(dir.Path()), before) << round;
  }
}

// A save cut short between its writes leaves the three parallel files with
// different record counts. The base opens with the records all three hold,
// and the next save takes the place of the rest.
TEST(HudsonDamageTest, ATornSaveOpensWithTheCommonRecordsAndIsWrittenOver) {
  const struct {
    const char* what;
    size_t hdr, toIdx, idx;  // bytes of the cut save's records in each file
    std::vector<int32_t> walk;
    int32_t next;
  } cases[] = {
      {"header only", 187, 0, 0, {1, 2, 3}, 4},
      {"header and recipient", 187, 36, 0, {1, 2, 3}, 4},
      {"header and half a recipient", 187, 18, 0, {1, 2, 3}, 4},
      {"index only", 0, 0, 3, {1, 2, 3}, 4},
      {"all three, counters not yet", 187, 36, 3, {1, 2, 3, 4}, 5},
  };
  for (const auto& c : cases) {
    TestDir dir;
    {
      THudsonMsgBase base;
      base.AssignPath(BoardPath(1, dir.Path()));
      ASSERT_EQ(base.OpenBase(), 0);
      for (int i = 1; i <= 3; ++i) {
        TestMessage m;
        m.Subject = "Nr. " + std::to_string(i);
        ASSERT_EQ(Post(base, m), 0);
      }
      base.CloseBase();
    }
    // The records of message 4, as far as the cut save wrote them.
    std::vector<uint8_t> hdr = ReadWholeFile(dir.File("msghdr.bbs"));
    std::vector<uint8_t> torn(hdr.end() - 187, hdr.end());
    torn[0] = 4;
    const std::vector<uint8_t> toIdx = ByteImage(36).Counted(0, 35, "Zerrissen").Bytes();
    const std::vector<uint8_t> idx = {4, 0, 1};
    auto append = [&](const char* name, const std::vector<uint8_t>& record, size_t bytes) {
      std::vector<uint8_t> file = ReadWholeFile(dir.File(name));
      file.insert(file.end(), record.begin(), record.begin() + static_cast<long>(bytes));
      WriteWholeFile(dir.File(name), file);
    };
    append("msghdr.bbs", torn, c.hdr);
    append("msgtoidx.bbs", toIdx, c.toIdx);
    append("msgidx.bbs", idx, c.idx);

    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0) << c.what;
    EXPECT_EQ(WalkNumbers(base), c.walk) << c.what;
    EXPECT_EQ(PersonalNumbers(base, "Zerrissen", ""),
              c.walk.size() == 4 ? std::vector<int32_t>{4} : std::vector<int32_t>{})
        << c.what;
    TestMessage m;
    m.Subject = "danach";
    ASSERT_EQ(Post(base, m), 0) << c.what;
    base.ReadHeader();
    EXPECT_EQ(base.GetMsgNumber(), c.next) << c.what;
    EXPECT_EQ(base.GetMsgPosition(), c.next - 1) << c.what;
    base.CloseBase();

    THudsonMsgBase after;
    after.AssignPath(BoardPath(1, dir.Path()));
    EXPECT_EQ(after.CheckFiles(), 0) << c.what;
    ASSERT_EQ(after.OpenBase(), 0) << c.what;
    std::vector<int32_t> walk = c.walk;
    walk.push_back(c.next);
    EXPECT_EQ(WalkNumbers(after), walk) << c.what;
    after.SeekFrom(c.next);
    EXPECT_EQ(ReadCurrentMessage(after).Subject, "danach") << c.what;
  }
}

TEST(HudsonDamageTest, HeaderValuesAtTheirLimits) {
  // Length bytes above the field capacities, board numbers outside 1..200,
  // text runs that point past the file and counters at their maximum.
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 1, .Text = "abc\r", .StartBlock = 0xFFFF, .NumBlocks = 0xFFFF});
  fx.Add({.Number = 0xFFFE, .Board = 1, .Text = "x", .NumBlocks = 0});
  fx.CountersSet = true;
  fx.High = 0xFFFF;
  for (size_t off : {27, 33, 42, 78, 114}) fx.Hdr[off] = 0xFF;
  fx.ToIdx[0] = 0xFF;
  fx.Txt[0] = 0xFF;
  fx.Write(dir.Path());
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  base.SeekFrom(0);
  base.ReadHeader();
  EXPECT_EQ(base.GetToName().size(), 35u);
  EXPECT_EQ(base.GetSubject().size(), 72u);
  EXPECT_EQ(base.GetDateText().size(), 8u);
  EXPECT_EQ(base.GetTimeText().size(), 5u);
  base.RewindText();
  EXPECT_EQ(base.NextTextLine(79), "");
  EXPECT_TRUE(base.TextEnded());
  base.SeekNext();
  base.ReadHeader();
  base.RewindText();
  EXPECT_EQ(base.NextTextLine(79), "");
  EXPECT_EQ(base.SeekLast(), 0xFFFE);
  base.StartNewMessage();
  EXPECT_EQ(base.SaveMessage(), HudsonErrNoNumber);
  ExerciseBase(dir.Path());
}

}  // namespace
