// Opening, creating, checking and locking a Hudson base.
#include "msgbase/hudson/hudsonmsgbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "msgbase/factory.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/locktesting.h"
#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonfixture.h"

namespace {

const char* const kFive[] = {"MSGINFO.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS",
                             "MSGTXT.BBS"};

void SaveSimple(TMsgBase& base, uint8_t mailType = MailTypeLocal) {
  base.PutMailType(mailType);
  base.StartNewMessage();
  base.PutToName("Sysop");
  base.PutFromName("Writer");
  base.PutSubject("Hi");
  base.AppendLine("Hello");
}

TEST(HudsonOpenTest, OpeningAnEmptyDirectoryCreatesTheFiveFiles) {
  TestDir dir;
  const std::string sub = dir.Path() + "/new/base";
  THudsonMsgBase base;
  base.AssignPath(BoardPath(7, sub));
  EXPECT_FALSE(base.BaseExists());
  ASSERT_EQ(base.OpenBase(), 0);
  EXPECT_TRUE(base.BaseExists());
  std::vector<uint8_t> info = ReadWholeFile(sub + "/MSGINFO.BBS");
  std::vector<uint8_t> expected(406, 0);
  expected[0] = 1;
  EXPECT_EQ(info, expected);
  for (const char* name : {"MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS", "MSGTXT.BBS"}) {
    ASSERT_TRUE(PathExists(sub + "/" + name)) << name;
    EXPECT_TRUE(ReadWholeFile(sub + "/" + name).empty()) << name;
  }
  EXPECT_EQ(base.GetLowMsgNumber(), 1);
  EXPECT_EQ(base.GetHighMsgNumber(), 0);
  EXPECT_EQ(base.GetTotalMessages(), 0);
  EXPECT_EQ(base.CountMessages(), 0);
  base.SeekFrom(1);
  EXPECT_FALSE(base.Found());
  EXPECT_EQ(base.SeekLast(), 0);
  EXPECT_EQ(base.CloseBase(), 0);
}

TEST(HudsonOpenTest, BoardNumberAndDirectoryFromThePath) {
  TestDir dir;
  struct Case {
    std::string path;
    int board;  // 0: refused
  };
  const Case cases[] = {{"001", 1}, {"200", 200}, {" 12", 12}, {"000", 0}, {"201", 0},
                        {"999", 0}, {"abc", 0},   {"-01", 0}};
  for (const Case& c : cases) {
    THudsonMsgBase base;
    base.AssignPath(c.path + dir.Path() + "/b" + c.path);
    uint16_t r = base.OpenBase();
    if (c.board == 0) {
      EXPECT_EQ(r, HudsonErrBadBoard) << c.path;
      EXPECT_EQ(base.CreateBase(0, 0), HudsonErrBadBoard) << c.path;
      EXPECT_FALSE(PathExists(dir.Path() + "/b" + c.path)) << "no file touched for " << c.path;
    } else {
      EXPECT_EQ(r, 0) << c.path;
      base.SaveMessage();
      EXPECT_EQ(base.GetSubArea(), c.board) << c.path;
      base.CloseBase();
    }
  }
}

TEST(HudsonOpenTest, LongDirectoryIsNotCut) {
  TestDir dir;
  std::string deep = dir.Path() + "/" + std::string(60, 'd') + "/" + std::string(40, 'e');
  THudsonMsgBase base;
  base.AssignPath(BoardPath(3, deep));
  ASSERT_EQ(base.OpenBase(), 0);
  EXPECT_TRUE(PathExists(deep + "/MSGINFO.BBS"));
  base.CloseBase();
}

TEST(HudsonOpenTest, FilesAreFoundInAnyLetterCase) {
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 1, .Board = 2});
  fx.Write(dir.Path());
  for (const char* name : kFive) {
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::filesystem::rename(dir.File(name), dir.File(lower));
  }
  THudsonMsgBase base;
  base.AssignPath(BoardPath(2, dir.Path()));
  EXPECT_EQ(base.CheckFiles(), 0);
  ASSERT_EQ(base.OpenBase(), 0);
  EXPECT_EQ(base.CountMessages(), 1);
  base.SeekFrom(1);
  EXPECT_TRUE(base.Found());
  SaveSimple(base, MailTypeEcho);
  base.PutEcho(true);
  ASSERT_EQ(base.SaveMessage(), 0);
  base.PutLastRead(0, 2);
  base.CloseBase();
  // Nothing was created beside the existing files but the two new ones,
  // which take the format's spelling.
  EXPECT_EQ(FileNames(dir.Path()),
            (std::vector<std::string>{"ECHOMAIL.BBS", "LastRead.Bbs", "msghdr.bbs", "msgidx.bbs",
                                      "msginfo.bbs", "msgtoidx.bbs", "msgtxt.bbs"}));
}

TEST(HudsonOpenTest, CheckFilesRejectsDamagedBasesWith5000) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"MSGHDR.BBS missing", [](const std::string& d) { std::filesystem::remove(d + "/MSGHDR.BBS"); }},
      {"MSGTXT.BBS missing", [](const std::string& d) { std::filesystem::remove(d + "/MSGTXT.BBS"); }},
      {"only MSGIDX.BBS left",
       [](const std::string& d) {
         for (const char* n : kFive) {
           if (std::string(n) != "MSGIDX.BBS") std::filesystem::remove(d + "/" + n);
         }
       }},
      {"MSGINFO.BBS too short", [](const std::string& d) { std::filesystem::resize_file(d + "/MSGINFO.BBS", 405); }},
      {"MSGINFO.BBS too long", [](const std::string& d) { std::filesystem::resize_file(d + "/MSGINFO.BBS", 407); }},
      {"MSGIDX.BBS one record short", [](const std::string& d) { std::filesystem::resize_file(d + "/MSGIDX.BBS", 3); }},
      {"MSGTOIDX.BBS one record long",
       [](const std::string& d) { std::filesystem::resize_file(d + "/MSGTOIDX.BBS", 3 * 36); }},
      {"MSGHDR.BBS one record short",
       [](const std::string& d) { std::filesystem::resize_file(d + "/MSGHDR.BBS", 187 + 100); }},
  };
  for (const Case& c : cases) {
    TestDir dir;
    HudsonFixture fx;
    fx.Add({.Number = 1}).Add({.Number = 2});
    fx.Write(dir.Path());
    c.damage(dir.Path());
    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    EXPECT_EQ(base.CheckFiles(), 2) << c.what;
    EXPECT_TRUE(base.BaseExists()) << c.what;
    EXPECT_EQ(base.OpenBase(), HudsonErrDamaged) << c.what;
    EXPECT_EQ(base.CreateBase(0, 0), HudsonErrDamaged) << c.what << ": never emptied";
    base.SeekFrom(0);
    EXPECT_FALSE(base.Found()) << c.what;
    EXPECT_EQ(base.SaveMessage(), HudsonErrLock) << c.what;
  }
}

TEST(HudsonOpenTest, TextSizeAndPartialRecordsAreNoDamage) {
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 1});
  fx.Txt.resize(fx.Txt.size() + 100);  // a torn block
  fx.Hdr.resize(fx.Hdr.size() + 10);   // a torn header counts down
  fx.Write(dir.Path());
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  EXPECT_EQ(base.CheckFiles(), 0);
  EXPECT_EQ(base.OpenBase(), 0);
  base.CloseBase();
}

TEST(HudsonOpenTest, CreateBaseKeepsAnExistingBase) {
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 1, .Board = 4});
  fx.Write(dir.Path());
  std::vector<uint8_t> before = ReadWholeFile(dir.File("MSGHDR.BBS"));
  THudsonMsgBase base;
  base.AssignPath(BoardPath(9, dir.Path()));
  EXPECT_EQ(base.CreateBase(0, 0), 0);
  EXPECT_EQ(ReadWholeFile(dir.File("MSGHDR.BBS")), before);
  EXPECT_EQ(ReadInfo(dir.Path()).Board[4], 1);
}

TEST(HudsonOpenTest, FailedCreationLeavesNoHalfBase) {
  TestDir dir;
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  fs.FailAt(1, 39, FsOp::Write);  // the counters cannot be written
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  EXPECT_EQ(base.OpenBase(), 39);
  fs.ClearFault();
  EXPECT_FALSE(base.BaseExists());
  EXPECT_EQ(base.OpenBase(), 0);
  base.CloseBase();
}

TEST(HudsonOpenTest, OpenErrorsAreReportedAndLeaveNothingOpen) {
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 1});
  fx.Write(dir.Path());
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  fs.FailAt(3, 2, FsOp::Open);
  EXPECT_EQ(base.OpenBase(), 2);
  fs.FailAt(1, 30, FsOp::Read);  // the counters
  EXPECT_EQ(base.OpenBase(), HudsonErrCounters);
  EXPECT_FALSE(base.LockBase());
  fs.ClearFault();
  EXPECT_EQ(base.OpenBase(), 0);
  EXPECT_EQ(base.GetHighMsgNumber(), 1);
}

TEST(HudsonLockTest, LockRereadsTheCountersAndUnlockWritesThem) {
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 1, .Board = 1});
  fx.Write(dir.Path());
  THudsonMsgBase a, b;
  a.AssignPath(BoardPath(1, dir.Path()));
  b.AssignPath(BoardPath(2, dir.Path()));
  ASSERT_EQ(a.OpenBase(), 0);
  ASSERT_EQ(b.OpenBase(), 0);
  SaveSimple(b);
  ASSERT_EQ(b.SaveMessage(), 0);
  EXPECT_EQ(a.GetHighMsgNumber(), 1);  // the counters of the open
  ASSERT_TRUE(a.LockBase());
  EXPECT_EQ(a.GetHighMsgNumber(), 2);  // re-read under the lock
  EXPECT_TRUE(a.LockBase());           // already held
  SaveSimple(a);
  ASSERT_EQ(a.SaveMessage(), 0);
  EXPECT_EQ(a.GetMsgNumber(), 3);
  ASSERT_TRUE(a.UnlockBase());
  EXPECT_TRUE(a.UnlockBase());
  InfoFields info = ReadInfo(dir.Path());
  EXPECT_EQ(info.High, 3);
  EXPECT_EQ(info.Total, 3);
  EXPECT_EQ(info.Board[1], 2);
  EXPECT_EQ(info.Board[2], 1);
}

TEST(HudsonLockTest, SaveWaitsForALockHeldByAnotherHandle) {
  TestDir dir;
  THudsonMsgBase holder, writer;
  holder.AssignPath(BoardPath(1, dir.Path()));
  writer.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(holder.OpenBase(), 0);
  ASSERT_EQ(writer.OpenBase(), 0);
  ASSERT_TRUE(holder.LockBase());
  CountingPump pump;
  SaveSimple(writer);
  EXPECT_EQ(writer.SaveMessage(), HudsonErrLock);
  EXPECT_EQ(pump.calls, ShareRetries);
  // The holder's series of changes goes on; the writer succeeds afterwards.
  ASSERT_TRUE(holder.UnlockBase());
  EXPECT_EQ(writer.SaveMessage(), 0);
  EXPECT_EQ(ReadIdx(dir.Path()).size(), 1u);
}

TEST(HudsonLockTest, SaveFailsWith5WhileAnotherProcessHoldsByte406) {
  TestDir dir;
  {
    THudsonMsgBase create;
    create.AssignPath(BoardPath(1, dir.Path()));
    ASSERT_EQ(create.OpenBase(), 0);
    create.CloseBase();
  }
  // A tosser of its own, holding the counters' lock byte.
  ForeignLock tosser(dir.File("MSGINFO.BBS"), 406);
  ASSERT_TRUE(tosser.Held());
  std::vector<std::vector<uint8_t>> before;
  for (const char* n : kFive) before.push_back(ReadWholeFile(dir.File(n)));

  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  CountingPump pump;
  SaveSimple(base, MailTypeEcho);
  base.PutEcho(true);
  EXPECT_EQ(base.SaveMessage(), HudsonErrLock);
  EXPECT_EQ(pump.calls, ShareRetries);
  EXPECT_EQ(base.DeleteMessage(), HudsonErrLock);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ReadWholeFile(dir.File(kFive[i])), before[i]) << kFive[i];
  EXPECT_FALSE(PathExists(dir.File("ECHOMAIL.BBS")));

  tosser.Release();
  EXPECT_EQ(base.SaveMessage(), 0);
  base.CloseBase();
}

TEST(HudsonLockTest, LockIsGivenUpWhenTheCountersCannotBeReread) {
  TestDir dir;
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  THudsonMsgBase base, other;
  base.AssignPath(BoardPath(1, dir.Path()));
  other.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  ASSERT_EQ(other.OpenBase(), 0);
  fs.FailAt(1, 30, FsOp::Read);
  EXPECT_FALSE(base.LockBase());
  EXPECT_TRUE(fs.FaultStruck());
  EXPECT_TRUE(other.LockBase());  // nothing left behind
  EXPECT_TRUE(other.UnlockBase());
}

TEST(HudsonLockTest, CloseBaseReleasesTheLock) {
  TestDir dir;
  THudsonMsgBase a, b;
  a.AssignPath(BoardPath(1, dir.Path()));
  b.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(a.OpenBase(), 0);
  ASSERT_EQ(b.OpenBase(), 0);
  ASSERT_TRUE(a.LockBase());
  EXPECT_EQ(a.CloseBase(), 0);
  EXPECT_EQ(a.CloseBase(), 0);
  EXPECT_TRUE(b.LockBase());
}

}  // namespace
