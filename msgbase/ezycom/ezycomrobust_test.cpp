// I/O errors at every step of saving and opening, damaged bases, a large
// area, two writers on one area, and a lock held by another program.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "msgbase/core/bytes.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/locktesting.h"
#include "msgbase/ezycom/ezycomexercise.h"
#include "msgbase/ezycom/ezycomfixture.h"
#include "msgbase/ezycom/ezycommsgbase.h"

namespace {

// An area of three messages made through the slots, with all index files.
void MakeThreeMessages(const EzyTestBase& dir) {
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(EzyTestSave(*base, MailTypeEcho, "Joe User", "Message " + std::to_string(i), true),
              0);
  }
  base->CloseBase();
}

// The messages as the reader sees them: subject line and text.
std::vector<std::string> ReadAll(const EzyTestBase& dir) {
  std::vector<std::string> all;
  auto base = dir.Open();
  if (!base) return all;
  for (base->SeekFrom(1); base->Found() && all.size() < 100; base->SeekNext()) {
    base->ReadHeader();
    all.push_back(base->GetToName() + "|" + EzyTestText(*base));
  }
  base->CloseBase();
  return all;
}

}  // namespace

TEST(EzycomRobustTest, AnErrorAtAnyStepOfSavingLeavesAReadableBase) {
  struct Plan {
    uint16_t error;
    bool persistent;
  };
  for (Plan plan : {Plan{29, false}, Plan{39, true}, Plan{30, false}}) {
    bool struck = true;
    int failedSaves = 0;
    for (int n = 1; struck; ++n) {
      ASSERT_LT(n, 200) << "the save never ran out of operations";
      EzyTestBase dir;
      dir.MakeIndexFiles();
      MakeThreeMessages(dir);
      std::vector<std::string> before = ReadAll(dir);
      ASSERT_EQ(before.size(), 3u);
      uint16_t result = 0;
      {
        FaultInjectingFileSystem fs;
        ScopedFileSystem use(&fs);
        auto base = dir.Open();
        ASSERT_NE(base, nullptr);
        fs.FailAt(n, plan.error, std::nullopt, plan.persistent);
        result = EzyTestSave(*base, MailTypeEcho, "Joe User", "The new one\r");
        struck = fs.FaultStruck();
        fs.ClearFault();
        base->CloseBase();
      }
      if (result != 0) ++failedSaves;
      std::vector<std::string> after = ReadAll(dir);
      ASSERT_GE(after.size(), 3u) << "fault " << n;
      ASSERT_LE(after.size(), 4u) << "fault " << n;
      EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "fault " << n;
      if (result == 0) {
        ASSERT_EQ(after.size(), 4u) << "fault " << n;
      }
      // A message that was stored is stored whole.
      if (after.size() == 4) {
        EXPECT_EQ(after[3], "Joe User|The new one") << "fault " << n;
      }
    }
    EXPECT_GT(failedSaves, 0) << plan.error;
  }
}

TEST(EzycomRobustTest, AnErrorWhileOpeningLosesNothing) {
  for (bool persistent : {false, true}) {
    bool struck = true;
    for (int n = 1; struck; ++n) {
      ASSERT_LT(n, 200);
      EzyTestBase dir(7, true, /*lowerCase=*/true);  // names resolved through the listing
      dir.MakeIndexFiles();
      MakeThreeMessages(dir);
      std::vector<std::string> before = ReadAll(dir);
      {
        FaultInjectingFileSystem fs;
        ScopedFileSystem use(&fs);
        fs.FailAt(n, 31, std::nullopt, persistent);
        TEzycomMsgBase base;
        base.AssignPath(dir.Location());
        if (base.OpenBase() == 0) {
          base.SeekFrom(1);
          base.ReadHeader();
          base.GetToName();
        }
        struck = fs.FaultStruck();
        base.CloseBase();
      }
      EXPECT_EQ(ReadAll(dir), before) << "fault " << n << (persistent ? " persistent" : "");
    }
  }
}

TEST(EzycomRobustTest, AHeaderThatCannotBeReadIsEmptyAndNeverWrittenBack) {
  EzyTestBase dir;
  dir.MakeIndexFiles();
  MakeThreeMessages(dir);
  std::vector<uint8_t> headers = ReadWholeFile(dir.HeaderPath());
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  base->SeekFrom(2);
  fs.FailAt(1, 30, FsOp::Read);
  base->ReadHeader();
  EXPECT_EQ(base->GetToName(), "");
  base->PutReceivedFlag(true);
  base->RewriteHeader();
  EXPECT_EQ(ReadWholeFile(dir.HeaderPath()), headers);

  base->ReadHeader();
  fs.FailAt(1, 30, FsOp::Read);
  EXPECT_EQ(EzyTestText(*base), "");  // the text read fails: no text
  EXPECT_EQ(EzyTestText(*base), "Message 2");
}

TEST(EzycomRobustTest, RandomlyDamagedBasesNeitherCrashNorHang) {
  EzyTestBase dir;
  dir.MakeIndexFiles();
  WriteWholeFile(dir.BaseFile("LastComb.Bbs"), std::vector<uint8_t>(64, 0));
  {
    auto base = dir.Open();
    ASSERT_NE(base, nullptr);
    for (int i = 0; i < 30; ++i) {
      std::string text = "\x01MSGID: 2:240/5 " + std::to_string(i) + "\r";
      for (int j = 0; j <= i; ++j) text += "Line " + std::to_string(j) + " of the text\r";
      ASSERT_EQ(EzyTestSave(*base, static_cast<uint8_t>(i % 3), i % 4 ? "Joe User" : "All", text,
                            i % 2 == 0, i % 5 == 0),
                0);
    }
    base->PutLastRead(0, 12);
    base->CloseBase();
  }
  const std::vector<std::string> paths = {dir.HeaderPath(),
                                          dir.TextPath(),
                                          dir.BaseFile("MsgFast.Bbs"),
                                          dir.BaseFile("MsgExprt.Bbs"),
                                          dir.BaseFile("MsgCount.Bbs"),
                                          dir.BaseFile("LastComb.Bbs")};
  std::vector<std::vector<uint8_t>> good;
  for (const std::string& p : paths) good.push_back(ReadWholeFile(p));

  std::mt19937 random(20240607);
  for (int round = 0; round < 300; ++round) {
    for (size_t f = 0; f < paths.size(); ++f) {
      std::vector<uint8_t> bytes = good[f];
      size_t flips = bytes.size() / 100 + 1;
      for (size_t k = 0; k < flips && !bytes.empty(); ++k) {
        bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
      }
      if (round % 7 == 0 && !bytes.empty()) bytes.resize(random() % bytes.size());
      WriteWholeFile(paths[f], bytes);
    }
    ASSERT_TRUE(ExerciseEzycomArea(dir.Location())) << "round " << round;
  }
}

TEST(EzycomRobustTest, ALargeAreaIsWalkedSearchedAndExtended) {
  constexpr int kMessages = 70000;  // more than 16 bits of numbers
  EzyTestBase dir(1024);
  dir.MakeIndexFiles();
  WriteWholeFile(dir.TextPath(), std::string("Hi\r\0", 4));
  std::vector<uint8_t> headers;
  headers.reserve(kMessages * 186u);
  for (int i = 1; i <= kMessages; ++i) {
    EzyTestHeader h = EzyTestHeader().WithText(0, 4).WithTo(i == 69999 ? "Joe User" : "All");
    std::vector<uint8_t> r = EzyTestRecord(h);
    headers.insert(headers.end(), r.begin(), r.end());
  }
  WriteWholeFile(dir.HeaderPath(), headers);

  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->CountMessages(), kMessages);
  EXPECT_EQ(base->GetHighMsgNumber(), kMessages);
  int walked = 0;
  for (base->SeekFrom(0); base->Found(); base->SeekNext()) ++walked;
  EXPECT_EQ(walked, kMessages);
  EXPECT_EQ(base->SeekLast(), kMessages);

  base->FindPersonalFirst("JOE USER", "nobody");
  ASSERT_TRUE(base->PersonalFound());
  EXPECT_EQ(base->GetMsgNumber(), 69999);
  base->FindPersonalNext();
  EXPECT_FALSE(base->PersonalFound());

  base->SeekFrom(65537);
  base->ReadHeader();
  EXPECT_EQ(EzyTestText(*base), "Hi");

  ASSERT_EQ(EzyTestSave(*base, MailTypeLocal, "Joe User", "New"), 0);
  EXPECT_EQ(base->GetMsgNumber(), kMessages + 1);
  std::vector<uint8_t> fast = ReadWholeFile(dir.BaseFile("MsgFast.Bbs"));
  ASSERT_EQ(fast.size(), 8u);
  EXPECT_EQ(GetU16(&fast[4]), 1024);
  EXPECT_EQ(GetU16(&fast[6]), static_cast<uint16_t>(kMessages + 1));  // low 16 bits
  EXPECT_EQ(GetU16At(ReadWholeFile(dir.BaseFile("MsgCount.Bbs")), 2 * 1023), 1);
}

TEST(EzycomRobustTest, TwoWritersOnOneAreaKeepTheirMessagesApart) {
  EzyTestBase dir;
  dir.MakeIndexFiles();
  auto first = dir.Open();
  auto second = dir.Open();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(EzyTestSave(*first, MailTypeLocal, "A", "from the first"), 0);
  ASSERT_EQ(EzyTestSave(*second, MailTypeLocal, "B", "from the second"), 0);
  ASSERT_EQ(EzyTestSave(*first, MailTypeLocal, "C", "the first again"), 0);
  EXPECT_EQ(first->GetMsgNumber(), 3);
  EXPECT_EQ(second->GetMsgNumber(), 2);
  second->SeekLast();
  second->ReadHeader();
  EXPECT_EQ(EzyTestText(*second), "the first again");
  first->CloseBase();
  second->CloseBase();
  EXPECT_EQ(ReadAll(dir), (std::vector<std::string>{"A|from the first", "B|from the second",
                                                    "C|the first again"}));
  EXPECT_EQ(GetU16At(ReadWholeFile(dir.BaseFile("MsgCount.Bbs")), 12), 3);
}

TEST(EzycomRobustTest, ALockHeldByAnotherProgramDoesNotDelayReadingOrSaving) {
  EzyTestBase dir;
  dir.MakeIndexFiles();
  MakeThreeMessages(dir);
  // A tosser of its own locking the first byte of the header and text files.
  ForeignLock tosser({{dir.HeaderPath(), 0, 1}, {dir.TextPath(), 0, 1}});
  ASSERT_TRUE(tosser.Held());

  CountingPump pump;
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->LockBase());
  EXPECT_EQ(EzyTestSave(*base, MailTypeLocal, "D", "while locked"), 0);
  EXPECT_TRUE(base->UnlockBase());
  base->CloseBase();
  EXPECT_EQ(pump.calls, 0);

  tosser.Release();
  EXPECT_EQ(ReadAll(dir).size(), 4u);
}
