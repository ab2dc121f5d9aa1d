// Opening, creating, checking and locking a Hudson base.
#include "msgbase/hudson/hudsonmsgbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "msgbase/factory.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/faultloop.h"
#include "msgbase/core/locktesting.h"
#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonfixture.h"

namespace {

// Runs real bases in temporary directories through opening, creating, damage, cut-short creation
// and locking, and judges them both by result codes and by the bytes and names left on disk. Bases
// come either from OpenBase on a new directory, which gives lower-case names, or from
// HudsonFixture, which writes the traditional capitals. A file system that fails a chosen
// operation stands in for disk errors, and a second object or ForeignLock for another program.
// CountingPump shows whether an operation waited for the lock.
const char* const kFive[] = {"MSGINFO.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS",
                             "MSGTXT.BBS"};

// Composes a message but does not store it: the tests call SaveMessage themselves, so they can
// check its code and try again with the same message.
void SaveSimple(TMsgBase& base, uint8_t mailType = MailTypeLocal) {
  base.PutMailType(mailType);
  base.StartNewMessage();
  base.PutToName("Sysop");
  base.PutFromName("Writer");
  base.PutSubject("Hi");
  base.AppendLine("Hello");
}

TEST(HudsonOpenTest, OpeningAnEmptyDirectoryCreatesTheFiveFilesInLowerCase) {
  TestDir dir;
  const std::string sub = dir.Path() + "/new/base";
  THudsonMsgBase base;
  base.AssignPath(BoardPath(7, sub));
  EXPECT_FALSE(base.BaseExists());
  ASSERT_EQ(base.OpenBase(), 0);
  EXPECT_TRUE(base.BaseExists());
  // The spelling the Linux programs of this format open.
  EXPECT_EQ(FileNames(sub), (std::vector<std::string>{"msghdr.bbs", "msgidx.bbs", "msginfo.bbs",
                                                      "msgtoidx.bbs", "msgtxt.bbs"}));
  // The one byte set is the low message number of 1 that GetLowMsgNumber gives below. Low 1 above
  // high 0 is how a base without messages looks.
  std::vector<uint8_t> expected(406, 0);
  expected[0] = 1;
  EXPECT_EQ(ReadWholeFile(sub + "/msginfo.bbs"), expected);
  for (const char* name : {"msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs", "msgtxt.bbs"}) {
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
  // A leading blank is accepted, while 000 and 201 lie just outside the range and abc and -01
  // yield no valid board.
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
  std::string deep = dir.Path();
  // Three names of 100 characters with their slashes add 303 to the path, yet each one stays
  // within what a Linux file system allows for a single name (255).
  for (char c : {'d', 'e', 'f'}) deep += "/" + std::string(100, c);  // past 255 in all
  THudsonMsgBase base;
  base.AssignPath(BoardPath(3, deep));
  ASSERT_EQ(base.OpenBase(), 0);
  EXPECT_TRUE(PathExists(deep + "/msginfo.bbs"));
  SaveSimple(base);
  ASSERT_EQ(base.SaveMessage(), 0);
  base.CloseBase();
  THudsonMsgBase again;
  again.AssignPath(BoardPath(3, deep));
  ASSERT_EQ(again.OpenBase(), 0);
  EXPECT_EQ(again.CountMessages(), 1);
  // A directory the system cannot make gives the format's code for it.
  THudsonMsgBase tooLong;
  // A single name of 300 characters is past that limit, so making the directory fails whatever the
  // rights.
  tooLong.AssignPath(BoardPath(3, dir.Path() + "/" + std::string(300, 'x')));
  EXPECT_EQ(tooLong.OpenBase(), HudsonErrCounters);
}

TEST(HudsonOpenTest, FilesAreFoundInAnyCaseAndAddedOnesFollowMsgInfo) {
  // The spelling of the five files; the files a save and the last-read
  // pointer add in the case of MSGINFO.BBS (mixed: their traditional names).
  struct Case {
    const char* info;
    const char* hdr;
    std::vector<std::string> added;
  };
  const Case cases[] = {
      {"msginfo.bbs", "msghdr.bbs", {"echomail.bbs", "lastread.bbs", "netmail.bbs"}},
      {"MSGINFO.BBS", "MSGHDR.BBS", {"ECHOMAIL.BBS", "LASTREAD.BBS", "NETMAIL.BBS"}},
      {"MsgInfo.Bbs", "msghdr.bbs", {"ECHOMAIL.BBS", "LastRead.Bbs", "NETMAIL.BBS"}},
  };
  for (const Case& c : cases) {
    TestDir dir;
    HudsonFixture fx;
    fx.Add({.Number = 1, .Board = 2});
    fx.Write(dir.Path());
    std::filesystem::rename(dir.File("MSGINFO.BBS"), dir.File(c.info));
    std::filesystem::rename(dir.File("MSGHDR.BBS"), dir.File(c.hdr));
    // Taken before the base is opened, this list plus the added names must match exactly at the
    // end, so a second copy of a file in another case would show up.
    std::vector<std::string> expected = FileNames(dir.Path());
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    std::sort(expected.begin(), expected.end());

    THudsonMsgBase base;
    base.AssignPath(BoardPath(2, dir.Path()));
    EXPECT_EQ(base.CheckFiles(), 0) << c.info;
    ASSERT_EQ(base.OpenBase(), 0) << c.info;
    EXPECT_EQ(base.CountMessages(), 1) << c.info;
    base.SeekFrom(1);
    EXPECT_TRUE(base.Found()) << c.info;
    // One echo and one net message, both with export asked for, bring in the two mail list files;
    // PutLastRead adds the third.
    for (uint8_t type : {MailTypeEcho, MailTypeNet}) {
      SaveSimple(base, type);
      base.PutEcho(true);
      ASSERT_EQ(base.SaveMessage(), 0) << c.info;
    }
    base.PutLastRead(0, 2);
    base.CloseBase();
    EXPECT_EQ(FileNames(dir.Path()), expected) << c.info;
  }
}

TEST(HudsonOpenTest, CheckFilesRejectsDamagedBasesWith5000) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"MSGHDR.BBS missing",
       [](const std::string& d) { std::filesystem::remove(BaseFile(d, "MSGHDR.BBS")); }},
      {"MSGTXT.BBS missing",
       [](const std::string& d) { std::filesystem::remove(BaseFile(d, "MSGTXT.BBS")); }},
      {"only MSGIDX.BBS left",
       [](const std::string& d) {
         for (const char* n : kFive) {
           if (std::string(n) != "MSGIDX.BBS") std::filesystem::remove(d + "/" + n);
         }
       }},
      {"MSGINFO.BBS too short",
       [](const std::string& d) { std::filesystem::resize_file(BaseFile(d, "MSGINFO.BBS"), 405); }},
      {"MSGINFO.BBS too long",
       [](const std::string& d) { std::filesystem::resize_file(BaseFile(d, "MSGINFO.BBS"), 407); }},
      {"MSGIDX.BBS two records short",
       [](const std::string& d) { std::filesystem::resize_file(d + "/MSGIDX.BBS", 0); }},
      {"MSGTOIDX.BBS two records long",
       [](const std::string& d) { std::filesystem::resize_file(d + "/MSGTOIDX.BBS", 4 * 36); }},
      {"MSGINFO.BBS empty beside messages",
       [](const std::string& d) { std::filesystem::resize_file(d + "/MSGINFO.BBS", 0); }},
  };
  for (const Case& c : cases) {
    TestDir dir;
    HudsonFixture fx;
    // Two messages make room for differences of two records: 6 index bytes cut to 0, or 72 bytes
    // of MSGTOIDX.BBS grown to 144. A difference of one would count as a save cut short, and the
    // base would open.
    fx.Add({.Number = 1}).Add({.Number = 2});
    fx.Write(dir.Path());
    c.damage(dir.Path());
    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    EXPECT_EQ(base.CheckFiles(), 2) << c.what;
    EXPECT_TRUE(base.BaseExists()) << c.what;
    EXPECT_EQ(base.OpenBase(), HudsonErrDamaged) << c.what;
    EXPECT_EQ(base.CreateBase(0, 0), HudsonErrDamaged) << c.what << ": never emptied";
    // The open was refused, so the search has nothing to look at, and the save fails because
    // LockBase refuses a base that is not open.
    base.SeekFrom(0);
    EXPECT_FALSE(base.Found()) << c.what;
    EXPECT_EQ(base.SaveMessage(), HudsonErrLock) << c.what;
  }
}

// Record counts are compared in whole records and the size of MSGTXT.BBS is not matched against
// them, so a partial record at the end of either file does not stop an open.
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
  std::vector<uint8_t> before = ReadWholeFile(BaseFile(dir.Path(), "MSGHDR.BBS"));
  THudsonMsgBase base;
  // Board 9 has no messages, but it shares its files with board 4, whose message would be lost if
  // the creation emptied them.
  base.AssignPath(BoardPath(9, dir.Path()));
  EXPECT_EQ(base.CreateBase(0, 0), 0);
  EXPECT_EQ(ReadWholeFile(BaseFile(dir.Path(), "MSGHDR.BBS")), before);
  EXPECT_EQ(ReadInfo(dir.Path()).Board[4], 1);
}

// Whatever file operation fails while a base is made, the creation reports
// it and the next open finishes the base (another program may hold its
// files open by then, so nothing is taken back).
TEST(HudsonOpenTest, ACreationCutShortIsFinishedByTheNextOpen) {
  // Each run needs a directory where nothing exists yet and an object of its own, or files left by
  // an earlier fault would change what the open has to do. dir stands before base so that the base
  // is destroyed first.
  struct Scene {
    TestDir dir;
    THudsonMsgBase base;
    uint16_t result = 0;
    Scene() { base.AssignPath(BoardPath(1, dir.Path())); }
  };
  std::vector<uint8_t> counters(406, 0);
  counters[0] = 1;
  int total = ForEachFault<Scene>(
      FaultPlan{.Error = 39}, [](Scene& s) { s.result = s.base.OpenBase(); },
      [&](Scene& s, const FaultStep& step) {
        const std::string context = "operation " + std::to_string(step.N);
        // In the run without a fault the open itself must succeed; elsewhere its code is not
        // judged, as the checks are on the open that follows.
        if (step.Clean()) {
          EXPECT_EQ(s.result, 0);
        }
        s.base.CloseBase();
        THudsonMsgBase again;
        again.AssignPath(BoardPath(1, s.dir.Path()));
        ASSERT_EQ(again.OpenBase(), 0) << context << " code " << s.result;
        EXPECT_EQ(again.CheckFiles(), 0) << context;
        EXPECT_EQ(ReadWholeFile(s.dir.File("msginfo.bbs")), counters) << context;
        SaveSimple(again);
        EXPECT_EQ(again.SaveMessage(), 0) << context;
        EXPECT_EQ(again.GetMsgNumber(), 1) << context;
      });
  EXPECT_GT(total, 8);
}

// A base that is only half made (by a program that stopped) is finished
// under the lock; one whose MSGINFO.BBS is empty beside messages is not.
TEST(HudsonOpenTest, AnEmptyMsgInfoIsFinishedOnlyBesideEmptyFiles) {
  struct Case {
    const char* what;
    std::vector<const char*> emptyFiles;
    uint16_t result;
  };
  const Case cases[] = {
      {"nothing else", {}, 0},
      {"two empty files", {"msgidx.bbs", "msgtxt.bbs"}, 0},
      {"all four empty", {"msgidx.bbs", "msgtoidx.bbs", "msghdr.bbs", "msgtxt.bbs"}, 0},
  };
  for (const Case& c : cases) {
    TestDir dir;
    WriteWholeFile(dir.File("msginfo.bbs"), std::vector<uint8_t>());
    for (const char* name : c.emptyFiles) WriteWholeFile(dir.File(name), std::vector<uint8_t>());
    THudsonMsgBase base;
    base.AssignPath(BoardPath(3, dir.Path()));
    EXPECT_TRUE(base.BaseExists()) << c.what;
    // CheckFiles says only "not consistent" here, though OpenBase can finish the base: code 2
    // covers more than damage.
    EXPECT_EQ(base.CheckFiles(), 2) << c.what;
    ASSERT_EQ(base.OpenBase(), c.result) << c.what;
    EXPECT_EQ(ReadWholeFile(dir.File("msginfo.bbs")).size(), 406u) << c.what;
    EXPECT_EQ(FileNames(dir.Path()).size(), 5u) << c.what;
  }
  // The same empty MSGINFO.BBS beside a stored message: finishing it would put the counters of an
  // empty base next to real mail, so both calls must refuse and leave the file empty.
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 1});
  fx.Write(dir.Path());
  WriteWholeFile(dir.File("MSGINFO.BBS"), std::vector<uint8_t>());
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  EXPECT_EQ(base.OpenBase(), HudsonErrDamaged);
  EXPECT_EQ(base.CreateBase(0, 0), HudsonErrDamaged);
  EXPECT_TRUE(ReadWholeFile(dir.File("MSGINFO.BBS")).empty());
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
  // The five files are opened last, the counters read last.
  ASSERT_EQ(base.OpenBase(), 0);
  // A good open gives the totals. OpenBase opens MSGIDX.BBS first and MSGINFO.BBS last, so opens -
  // 0 is MSGINFO.BBS and opens - 4 is MSGIDX.BBS; with 12 opens the loop would fail number 12 down
  // to 8.
  const int opens = fs.Count(FsOp::Open), reads = fs.Count(FsOp::Read);
  base.CloseBase();
  for (int last = 0; last < 5; ++last) {
    fs.ResetCounts();
    fs.FailAt(opens - last, 2, FsOp::Open);
    EXPECT_EQ(base.OpenBase(), 2) << last;
    // A refused lock shows that the object does not count as open, even where four of the five
    // files had opened.
    EXPECT_FALSE(base.LockBase());
  }
  fs.ResetCounts();
  fs.FailAt(reads, 30, FsOp::Read);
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
  // Both objects use the same files but different boards. The numbers run across boards: message 1
  // is on board 1, b stores 2 on board 2, a stores 3 on board 1, which gives the totals at the
  // end.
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
  // The pump runs once for each retry, so this shows that the save used up its retries before
  // giving up.
  EXPECT_EQ(pump.calls, ShareRetries);
  // The holder's series of changes goes on; the writer succeeds afterwards.
  ASSERT_TRUE(holder.UnlockBase());
  // The composed message outlives the refused save and is stored without composing it again; the
  // single index record shows that the first try left none.
  EXPECT_EQ(writer.SaveMessage(), 0);
  EXPECT_EQ(ReadIdx(dir.Path()).size(), 1u);
}

// Programs lock byte 406 or byte 407 of MSGINFO.BBS: a save waits for
// either and then fails with 5, writing nothing; other bytes are not the
// base lock.
TEST(HudsonLockTest, SaveWaitsForAnotherProcessHoldingByte406Or407) {
  // The counters take bytes 0 to 405, so 405 is their last byte and the lock's two bytes lie just
  // past the end of the file; 408 is the first byte beyond the lock.
  const struct {
    int64_t offset;
    bool excludes;
  } cases[] = {{406, true}, {407, true}, {405, false}, {408, false}};
  for (const auto& c : cases) {
    TestDir dir;
    {
      THudsonMsgBase create;
      create.AssignPath(BoardPath(1, dir.Path()));
      ASSERT_EQ(create.OpenBase(), 0);
      create.CloseBase();
    }
    // A tosser of its own, holding one byte.
    ForeignLock tosser(dir.File("msginfo.bbs"), c.offset);
    ASSERT_TRUE(tosser.Held());
    std::vector<std::vector<uint8_t>> before;
    for (const char* n : kFive) before.push_back(ReadWholeFile(BaseFile(dir.Path(), n)));

    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    ASSERT_EQ(base.OpenBase(), 0) << c.offset;
    CountingPump pump;
    SaveSimple(base, MailTypeEcho);
    base.PutEcho(true);
    if (!c.excludes) {
      EXPECT_EQ(base.SaveMessage(), 0) << c.offset;
      EXPECT_EQ(pump.calls, 0) << c.offset;
      continue;
    }
    EXPECT_EQ(base.SaveMessage(), HudsonErrLock) << c.offset;
    EXPECT_EQ(pump.calls, ShareRetries) << c.offset;
    EXPECT_EQ(base.DeleteMessage(), HudsonErrLock) << c.offset;
    // Neither the refused save nor the refused delete may have changed a byte, and the export list
    // must not run ahead of a message that was not stored.
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(ReadWholeFile(BaseFile(dir.Path(), kFive[i])), before[i]) << kFive[i];
    }
    EXPECT_FALSE(PathExists(BaseFile(dir.Path(), "ECHOMAIL.BBS")));

    tosser.Release();
    EXPECT_EQ(base.SaveMessage(), 0) << c.offset;
    base.CloseBase();
  }
}

// Sizes that do not agree are looked at again under the lock, so the open
// waits while another program holds it; a consistent base opens at once.
TEST(HudsonLockTest, OnlyAnOpenThatSeesDisagreeingSizesWaitsForTheLock) {
  for (bool torn : {false, true}) {
    TestDir dir;
    HudsonFixture fx;
    fx.Add({.Number = 1}).Add({.Number = 2});
    // Cuts the index from two records of 3 bytes to one, while the other files keep two: a
    // difference of one, which OpenBase settles once it gets the lock.
    if (torn) fx.Idx.resize(3);
    fx.Write(dir.Path());
    ForeignLock tosser(dir.File("MSGINFO.BBS"), 407);
    ASSERT_TRUE(tosser.Held());
    CountingPump pump;
    THudsonMsgBase base;
    base.AssignPath(BoardPath(1, dir.Path()));
    EXPECT_EQ(base.OpenBase(), torn ? HudsonErrLock : 0) << torn;
    EXPECT_EQ(pump.calls, torn ? ShareRetries : 0) << torn;
    tosser.Release();
    EXPECT_EQ(base.OpenBase(), 0) << torn;
    base.CloseBase();
  }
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
  // The counters are the first thing LockBase reads, so this fault strikes after the region has
  // been locked.
  fs.FailAt(1, 30, FsOp::Read);
  EXPECT_FALSE(base.LockBase());
  // Makes sure that the failed read caused the refusal, not the lock itself.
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
  // The lock goes with the file, without an UnlockBase; the second close finds nothing open and
  // still gives 0.
  EXPECT_EQ(a.CloseBase(), 0);
  EXPECT_EQ(a.CloseBase(), 0);
  EXPECT_TRUE(b.LockBase());
}

}  // namespace
