/*
 * Checks the lock of a JAM base from three sides: what happens while someone else holds it, how
 * nested locks behave, and what taking it does to the counters. Each test writes the same
 * two-message base, works on it through OpenJam and then compares the files on disk, because the
 * lock governs when changes reach them.
 */
#include <gtest/gtest.h>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/bytes.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/locktesting.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/jam/jamfixture.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

using namespace jam;

JamFixture TwoMessages() {
  JamFixture f;
  f.Messages.push_back(PlainMessage("a", "b", "c", "one\r"));
  f.Messages.push_back(PlainMessage("a", "b", "c", "two\r"));
  return f;
}

// Holds the whole bytes of three files, so a change to a single byte breaks equality; the
// last-read file is not covered.
struct Snapshot {
  std::vector<uint8_t> header, text, index;
  explicit Snapshot(const std::string& base)
      : header(ReadWholeFile(base + ".jhr")),
        text(ReadWholeFile(base + ".jdt")),
        index(ReadWholeFile(base + ".jdx")) {}
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

}  // namespace

TEST(JamLockTest, AnotherProcessHoldingTheLockMakesSaveAndDeleteGiveUp) {
  TestDir dir;
  const std::string path = dir.File("area");
  TwoMessages().Write(path);
  auto base = OpenJam(path);
  ASSERT_NE(base, nullptr);
  const Snapshot before(path);
  {
    // Locks the byte at offset 0 of the header file, the same one the base locks, until the end of
    // this block.
    ForeignLock holder(path + ".jhr", 0);
    ASSERT_TRUE(holder.Held());
    CountingPump pump;
    base->StartNewMessage();
    base->PutToName("Otto");
    base->AppendLine("text");
    EXPECT_EQ(base->SaveMessage(), 5);
    // Checked before DeleteMessage, which has to try for the lock again and would add its own
    // pauses.
    EXPECT_EQ(pump.calls, ShareRetries);  // about 15 seconds of pauses
    EXPECT_EQ(pump.total_ms, ShareRetries * LockRetryDelayMs);
    base->SeekFrom(1);
    EXPECT_EQ(base->DeleteMessage(), 5);
    base->ReadHeader();
    base->PutReceivedFlag(true);
    // RewriteHeader returns no result, so only the snapshot below can show that it wrote nothing.
    base->RewriteHeader();
    EXPECT_FALSE(base->LockBase());
    EXPECT_EQ(Snapshot(path), before);
  }
  // Once the other program lets go, the same object saves.
  base->StartNewMessage();
  base->AppendLine("text");
  EXPECT_EQ(base->SaveMessage(), 0);
  // The save that gave up used no number: after messages 1 and 2 the new one is 3.
  EXPECT_EQ(base->GetMsgNumber(), 3);
}

TEST(JamLockTest, NestedLocksWriteTheCountersAtTheOutermostUnlock) {
  TestDir dir;
  const std::string path = dir.File("area");
  TwoMessages().Write(path);
  auto base = OpenJam(path);
  ASSERT_NE(base, nullptr);
  // A second handle on the header file probes the lock: 33 is the system's lock violation, 0 means
  // the byte was free.
  DosFile other;
  other.Assign(path + ".jhr");
  ASSERT_EQ(ResetRetry(other, 1), 0);

  ASSERT_TRUE(base->LockBase());
  ASSERT_TRUE(base->LockBase());
  EXPECT_EQ(LockRegion(other, 0, 1), 33);
  base->StartNewMessage();
  base->AppendLine("three");
  ASSERT_EQ(base->SaveMessage(), 0);
  base->SeekFrom(1);
  ASSERT_EQ(base->DeleteMessage(), 0);
  EXPECT_EQ(GetU32At(ReadWholeFile(path + ".jhr"), kBhActiveMsgs), 2u);  // not yet
  EXPECT_TRUE(base->UnlockBase());
  EXPECT_EQ(GetU32At(ReadWholeFile(path + ".jhr"), kBhActiveMsgs), 2u);
  // The inner unlock only lowers the count, so the byte must still be held here.
  EXPECT_EQ(LockRegion(other, 0, 1), 33);
  EXPECT_TRUE(base->UnlockBase());
  std::vector<uint8_t> jhr = ReadWholeFile(path + ".jhr");
  // 2 + 1 - 1 leaves 2 active messages, while the modification counter goes from 0 to 2, one step
  // for each change.
  EXPECT_EQ(GetU32At(jhr, kBhActiveMsgs), 2u);  // one saved, one deleted
  EXPECT_EQ(GetU32At(jhr, kBhModCounter), 2u);
  EXPECT_EQ(LockRegion(other, 0, 1), 0);
  UnlockRegion(other, 0, 1);
}

TEST(JamLockTest, TakingTheLockRereadsTheCountersAndAReadOnlyBracketWritesNothing) {
  TestDir dir;
  const std::string path = dir.File("area");
  TwoMessages().Write(path);
  // Set up before the base is opened, so its file calls pass through here, and destroyed after it,
  // because locals go in reverse order.
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  auto base = OpenJam(path);
  ASSERT_NE(base, nullptr);

  // Another program saved meanwhile and raised the counters.
  std::vector<uint8_t> jhr = ReadWholeFile(path + ".jhr");
  // 50 and 70 differ from the 2 and 0 the file was built with, so the results below can only come
  // from reading the header again.
  PutU32(jhr.data() + kBhActiveMsgs, 50);
  PutU32(jhr.data() + kBhModCounter, 70);
  WriteWholeFile(path + ".jhr", jhr);

  // Counting starts after the setup; only the locked walk is measured.
  fs.ResetCounts();
  ASSERT_TRUE(base->LockBase());
  for (base->SeekFrom(0); base->Found(); base->SeekNext()) base->ReadHeader();
  ASSERT_TRUE(base->UnlockBase());
  EXPECT_EQ(fs.Count(FsOp::Write), 0);
  EXPECT_EQ(fs.Count(FsOp::Lock), 1);
  EXPECT_EQ(ReadWholeFile(path + ".jhr"), jhr);
  EXPECT_EQ(base->CountMessages(), 50);

  base->StartNewMessage();
  base->AppendLine("text");
  ASSERT_EQ(base->SaveMessage(), 0);
  jhr = ReadWholeFile(path + ".jhr");
  // 50 + 1 and 70 + 1; counters kept from the opening would have given 3 and 1.
  EXPECT_EQ(GetU32At(jhr, kBhActiveMsgs), 51u);
  EXPECT_EQ(GetU32At(jhr, kBhModCounter), 71u);
}
