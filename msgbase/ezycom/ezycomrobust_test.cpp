// I/O errors at every step of saving and opening, damaged bases and files
// that are no area, a large area, two writers on one area, and locks held by
// another program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "msgbase/core/byteflip.h"
#include "msgbase/core/bytes.h"
#include "msgbase/core/faultloop.h"
#include "msgbase/core/locktesting.h"
#include "msgbase/ezycom/ezycomexercise.h"
#include "msgbase/ezycom/ezycomfixture.h"
#include "msgbase/ezycom/ezycommsgbase.h"

namespace {

// An area of three messages made through the slots, with all index files.
void MakeThreeMessages(const EzyTestBase& dir) {
  // A failed ASSERT leaves just this function, not the test that called it; callers notice a
  // failure by the number of messages they read back.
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
  // A separate object reads the area, so the result shows what is in the files and not what the
  // object under test remembers. An entry is the recipient, a bar and the text, as in "Joe
  // User|Message 1". An area that does not open gives an empty list.
  std::vector<std::string> all;
  auto base = dir.Open();
  if (!base) return all;
  // The limit of 100 ends the walk even if damage made it go round in circles.
  for (base->SeekFrom(1); base->Found() && all.size() < 100; base->SeekNext()) {
    base->ReadHeader();
    all.push_back(base->GetToName() + "|" + EzyTestText(*base));
  }
  base->CloseBase();
  return all;
}

}  // namespace

// An area of three messages, with their reading before the fault.
struct ThreeMessages {
  // The index files are made before the messages, so that the saves find them there. The checks
  // use EXPECT because a constructor cannot return a value, which ASSERT needs.
  explicit ThreeMessages(bool lowerCase = false) : dir(7, true, lowerCase) {
    dir.MakeIndexFiles();
    MakeThreeMessages(dir);
    before = ReadAll(dir);
    EXPECT_EQ(before.size(), 3u);
  }
  EzyTestBase dir;
  std::vector<std::string> before;
  // Carries the error code of the save from the faulty step to the check that follows it.
  uint16_t result = 0;
};

// Each fault gets an area of its own. Whatever the save answers, the three old messages must read
// as before, and the new one is either absent or complete.
TEST(EzycomRobustTest, AnErrorAtAnyStepOfSavingLeavesAReadableBase) {
  struct Scene : ThreeMessages {
    Scene() { EXPECT_NE(base, nullptr); }
    // The base is opened as the scene is built, after the three messages are stored, so the step
    // under fault consists of the save alone.
    std::unique_ptr<TEzycomMsgBase> base = dir.Open();
  };
  for (FaultPlan plan : {FaultPlan{.Error = 29}, FaultPlan{.Error = 39, .Persistent = true},
                         FaultPlan{.Error = 30}}) {
    int failedSaves = 0;
    ForEachFault<Scene>(
        plan,
        [](Scene& s) {
          s.result = EzyTestSave(*s.base, MailTypeEcho, "Joe User", "The new one\r");
        },
        [&](Scene& s, const FaultStep& step) {
          // The writer is closed first, so that the area is read back as it leaves it.
          s.base->CloseBase();
          if (s.result != 0) ++failedSaves;
          std::vector<std::string> after = ReadAll(s.dir);
          // Three or four messages are both allowed: an error that comes after the header is
          // stored makes the save fail though the message is there. The lower bound also protects
          // the comparison below, which walks as many entries of after as before has.
          ASSERT_GE(after.size(), 3u) << "fault " << step.N;
          ASSERT_LE(after.size(), 4u) << "fault " << step.N;
          EXPECT_TRUE(std::equal(s.before.begin(), s.before.end(), after.begin()))
              << "fault " << step.N;
          // The other direction is strict: a save that reports 0 must have stored its message.
          if (s.result == 0) {
            ASSERT_EQ(after.size(), 4u) << "fault " << step.N;
          }
          // A message that was stored is stored whole.
          if (after.size() == 4) {
            EXPECT_EQ(after[3], "Joe User|The new one") << "fault " << step.N;
          }
        });
    // Without one failed save the faults would have hit nothing, and the checks above would prove
    // little.
    EXPECT_GT(failedSaves, 0) << plan.Error;
  }
}

// Opening and reading must leave the area as it was, whichever step fails and whether the error
// comes once or stays.
TEST(EzycomRobustTest, AnErrorWhileOpeningLosesNothing) {
  struct Scene : ThreeMessages {
    Scene() : ThreeMessages(/*lowerCase=*/true) {}  // names resolved through the listing
  };
  for (bool persistent : {false, true}) {
    ForEachFault<Scene>(
        FaultPlan{.Error = 31, .Persistent = persistent},
        [](Scene& s) {
          // The object is made by hand because a failed open is a proper outcome here. CloseBase
          // is called in either case and must cope with a base that never opened.
          TEzycomMsgBase base;
          base.AssignPath(s.dir.Location());
          if (base.OpenBase() == 0) {
            base.SeekFrom(1);
            base.ReadHeader();
            base.GetToName();
          }
          base.CloseBase();
        },
        [&](Scene& s, const FaultStep& step) {
          EXPECT_EQ(ReadAll(s.dir), s.before)
              << "fault " << step.N << (persistent ? " persistent" : "");
        });
  }
}

TEST(EzycomRobustTest, AHeaderThatCannotBeReadIsEmptyAndNeverWrittenBack) {
  EzyTestBase dir;
  dir.MakeIndexFiles();
  MakeThreeMessages(dir);
  std::vector<uint8_t> headers = ReadWholeFile(dir.HeaderPath());
  // Declared before the base, the file system is destroyed after it, so the base can still close
  // its files through it.
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  // Placed without a walk, whose block of headers would hold it already.
  base->PutMsgPosition(2);
  // The next read fails, which is the one that fetches the header of message 2.
  fs.FailAt(1, 30, FsOp::Read);
  base->ReadHeader();
  EXPECT_EQ(base->GetToName(), "");
  // The flag changes the emptied header in memory. Were it then written, a blank record would
  // replace message 2, so RewriteHeader must write nothing while no stored header is held.
  base->PutReceivedFlag(true);
  base->RewriteHeader();
  EXPECT_EQ(ReadWholeFile(dir.HeaderPath()), headers);

  // This read succeeds, so the next fault falls on the text. The error must not stick: the second
  // attempt gives the text whole.
  base->ReadHeader();
  fs.FailAt(1, 30, FsOp::Read);
  EXPECT_EQ(EzyTestText(*base), "");  // the text read fails: no text
  EXPECT_EQ(EzyTestText(*base), "Message 2");
}

TEST(EzycomRobustTest, RandomlyDamagedBasesNeitherCrashNorHang) {
  EzyTestBase dir;
  dir.MakeIndexFiles();
  // The last-read file is made by hand so that PutLastRead below has a file to write to, and it is
  // damaged along with the others.
  WriteWholeFile(dir.BaseFile("LastComb.Bbs"), std::vector<uint8_t>(64, 0));
  {
    auto base = dir.Open();
    ASSERT_NE(base, nullptr);
    // The remainders mix the kinds of message: mail types 0 to 2 take turns, every fourth message
    // goes to All, and message i has i + 1 lines, so that texts of many lengths are hit.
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
  std::vector<FlipFile> good;
  for (const std::string& p : paths) {
    // The base directory is cut from the path, since the damaged copies are placed in a directory
    // of their own.
    good.push_back({p.substr(dir.BaseDir().size()), ReadWholeFile(p)});
  }
  // The seed is fixed so that a failing round can be repeated by its number. Rounds divisible by 7
  // ask for a cut as well.
  FlipPlan plan{.Rounds = 300,
                .Seed = 20240607,
                .How = FlipPlan::Change::OneBit,
                .Cut = [](int round, size_t) { return round % 7 == 0; }};
  ForEachByteFlip(good, plan, [](int round, const std::string& base) {
    // The location is the area number in four digits followed by the base directory; base is that
    // directory here, not an open message base.
    ExerciseResult r = ExerciseEzycomArea("0007" + base, static_cast<uint32_t>(round));
    ASSERT_TRUE(r.Fine()) << "round " << round << ": " << r.Failure();
  });
}

// The header file is built directly, as 70,000 saves would take long. The records share one text
// of four bytes, and area 1024 is the highest number allowed.
TEST(EzycomRobustTest, ALargeAreaIsWalkedSearchedAndExtended) {
  constexpr int kMessages = 70000;  // more than 16 bits of numbers
  EzyTestBase dir(1024);
  dir.MakeIndexFiles();
  WriteWholeFile(dir.TextPath(), std::string("Hi\r\0", 4));
  std::vector<uint8_t> headers;
  headers.reserve(kMessages * 186u);
  for (int i = 1; i <= kMessages; ++i) {
    // The match is the last message but one, so FindPersonalNext still has one record to look at
    // before it gives up.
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
  // One save adds one index entry of 8 bytes, with the area at offset 4 and the message number at
  // 6. Number 70001 does not fit in 16 bits and is stored as 70001 - 65536 = 4465.
  ASSERT_EQ(fast.size(), 8u);
  EXPECT_EQ(GetU16(&fast[4]), 1024);
  EXPECT_EQ(GetU16(&fast[6]), static_cast<uint16_t>(kMessages + 1));  // low 16 bits
  // Area 1024 has its word at 2 * 1023 = 2046. It holds 1 and not 70001, because a save adds one
  // to the count and the records built above never passed through a save.
  EXPECT_EQ(GetU16At(ReadWholeFile(dir.BaseFile("MsgCount.Bbs")), 2 * 1023), 1);
}

// Both objects open the area while it is empty. A writer that kept the record count from its
// opening would store its message over that of the other, so the number must be taken at the save.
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
  // The seek also looks at the file again, so the second object finds message 3, which the first
  // one stored.
  second->SeekLast();
  second->ReadHeader();
  EXPECT_EQ(EzyTestText(*second), "the first again");
  first->CloseBase();
  second->CloseBase();
  EXPECT_EQ(ReadAll(dir), (std::vector<std::string>{"A|from the first", "B|from the second",
                                                    "C|the first again"}));
  // The word of area 7 lies at (7 - 1) * 2 = 12 and counts the saves of both writers.
  EXPECT_EQ(GetU16At(ReadWholeFile(dir.BaseFile("MsgCount.Bbs")), 12), 3);
}

TEST(EzycomRobustTest, ALockHeldByAnotherProgramDoesNotDelayReadingOrSaving) {
  EzyTestBase dir;
  dir.MakeIndexFiles();
  MakeThreeMessages(dir);
  // A tosser of its own locking the first byte of the header and text files.
  ForeignLock tosser({{dir.HeaderPath(), 0, 1}, {dir.TextPath(), 0, 1}});
  ASSERT_TRUE(tosser.Held());

  // The pump counts the waits between lock attempts, so zero calls prove that nothing was retried.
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

// Another program saving into the area holds the area's word in
// MSGCOUNT.BBS: a save waits for it and, after the retries, fails with 5
// and writes nothing. The words of other areas keep nobody waiting.
TEST(EzycomRobustTest, ASaveWaitsForTheLockOfTheAreasCountWord) {
  const struct {
    int64_t offset, length;
    bool excludes;
  } cases[] = {{12, 2, true}, {12, 1, true}, {13, 1, true}, {10, 2, false}, {14, 2, false}};
  // The word of area 7 covers bytes 12 and 13. A foreign lock on either byte is enough to hold up
  // the save, while the words of areas 6 and 8, at 10 and 14, are not in its way.
  for (const auto& c : cases) {
    EzyTestBase dir;
    dir.MakeIndexFiles();
    MakeThreeMessages(dir);
    const std::string files[] = {dir.HeaderPath(), dir.TextPath(), dir.BaseFile("MsgFast.Bbs"),
                                 dir.BaseFile("MsgCount.Bbs"), dir.BaseFile("MsgExprt.Bbs")};
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& f : files) before.push_back(ReadWholeFile(f));
    ForeignLock tosser(dir.BaseFile("MsgCount.Bbs"), c.offset, c.length);
    ASSERT_TRUE(tosser.Held());

    CountingPump pump;
    auto base = dir.Open();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(ReadAll(dir).size(), 3u);  // reading never waits
    uint16_t result = EzyTestSave(*base, MailTypeEcho, "Joe User", "waiting", true);
    if (!c.excludes) {
      EXPECT_EQ(result, 0) << c.offset;
      EXPECT_EQ(pump.calls, 0) << c.offset;
      continue;
    }
    EXPECT_EQ(result, DosErrAccessDenied) << c.offset;
    // The save gives up after exactly the agreed number of retries.
    EXPECT_EQ(pump.calls, ShareRetries) << c.offset;
    for (size_t i = 0; i < std::size(files); ++i) {
      // The text file is among those compared: the lock is taken before the text is added, so a
      // refused save leaves no stray bytes there either.
      EXPECT_EQ(ReadWholeFile(files[i]), before[i]) << c.offset << " " << files[i];
    }
    // Once the other program is done, the same composition is saved whole.
    tosser.Release();
    // SaveMessage is called again without composing anything, so the refused save must have kept
    // the header and the text in memory.
    ASSERT_EQ(base->SaveMessage(), 0) << c.offset;
    base->CloseBase();
    std::vector<std::string> all = ReadAll(dir);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3], "Joe User|waiting");
  }
}

// Files where an area's should be, with other contents: random bytes, or
// records whose names, texts and dates no writer stores. The open says so;
// an area with a few damaged records among good ones still opens.
TEST(EzycomRobustTest, GarbageFilesAreNoEzycomArea) {
  // The fixed seed makes the 40 rounds the same on each run.
  std::mt19937 random(1996);
  for (int round = 0; round < 40; ++round) {
    EzyTestBase dir;
    dir.MakeIndexFiles();
    const size_t records = 1 + random() % 30;
    std::vector<uint8_t> headers(records * 186), text(random() % 5000);
    for (uint8_t& b : headers) b = static_cast<uint8_t>(random());
    for (uint8_t& b : text) b = static_cast<uint8_t>(random());
    if (round % 2) headers.resize(headers.size() + random() % 186);  // and a torn record
    WriteWholeFile(dir.HeaderPath(), headers);
    WriteWholeFile(dir.TextPath(), text);
    TEzycomMsgBase base;
    base.AssignPath(dir.Location());
    EXPECT_EQ(base.OpenBase(), EzycomErrDamaged) << round;
    // The area is refused and left alone: opening must not shorten, repair or recreate a file it
    // does not recognize.
    EXPECT_EQ(ReadWholeFile(dir.HeaderPath()), headers) << round;
    EXPECT_EQ(ReadWholeFile(dir.TextPath()), text) << round;
  }
  // One bad field per record is enough; a minority of bad records is not.
  using Record = std::vector<uint8_t>;
  // Each entry goes just past a limit or plainly outside it: 36 for a name of at most 35, 73 for a
  // subject of at most 72, a text start of 1,048,576 in a file of 7 bytes, a length that is -1
  // when read as signed, month 13 and hour 24.
  const struct {
    const char* what;
    std::function<void(Record&)> spoil;
  } fields[] = {
      {"recipient length", [](Record& r) { r[41] = 36; }},
      {"subject length", [](Record& r) { r[113] = 73; }},
      {"text start", [](Record& r) { PutU32(&r[4], 1 << 20); }},
      {"text length", [](Record& r) { PutU32(&r[8], 0xFFFFFFFF); }},
      {"date", [](Record& r) { PutU32(&r[33], EzyTestPacked(1999, 13, 1, 0, 0)); }},
      {"time", [](Record& r) { PutU32(&r[33], EzyTestPacked(1999, 12, 1, 24, 0)); }},
  };
  for (const auto& f : fields) {
    // Of 8 records, 3 or 4 bad ones still let the area open and 5 do not: exactly half is not yet
    // a majority.
    for (int bad : {3, 4, 5}) {
      EzyTestBase dir;
      dir.MakeIndexFiles();
      WriteWholeFile(dir.TextPath(), std::string("Hallo\r\0", 7));
      std::vector<uint8_t> headers;
      for (int i = 0; i < 8; ++i) {
        EzyTestHeader h = EzyTestHeader().WithText(0, 7);
        // The date must be a possible one, or the unspoiled records would count as bad too and
        // shift the limit.
        h.Written = EzyTestPacked(1999, 12, 31, 23, 59);
        Record r = EzyTestRecord(h);
        if (i < bad) f.spoil(r);
        headers.insert(headers.end(), r.begin(), r.end());
      }
      WriteWholeFile(dir.HeaderPath(), headers);
      TEzycomMsgBase base;
      base.AssignPath(dir.Location());
      EXPECT_EQ(base.OpenBase(), bad > 4 ? EzycomErrDamaged : 0) << f.what << " " << bad;
    }
  }
}
