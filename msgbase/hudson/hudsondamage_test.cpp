// Damaged bases: a good base with about 1% of its bytes changed, many times
// over, and bases made of arbitrary bytes. Only crashes and hangs are faults.
#include <gtest/gtest.h>

#include <random>

#include "msgbase/core/byteflip.h"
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
  WriteWholeFile(dir + "/ECHOMAIL.BBS", std::vector<uint8_t>{1, 0, 5, 0, 39, 0});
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
    EXPECT_TRUE(ExerciseBase(dir).Bounded) << "round " << round;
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
