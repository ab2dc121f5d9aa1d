#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "msgbase/core/bytes.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/hooks.h"
#include "msgbase/core/testdir.h"
#include "msgbase/jam/jamfixture.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

using namespace jam;

// Counts the pauses of the lock wait instead of sleeping through them.
class CountingPump {
 public:
  CountingPump() {
    SetEventPump([this](int ms) {
      ++calls;
      totalMs += ms;
    });
  }
  ~CountingPump() { SetEventPump(nullptr); }
  int calls = 0;
  int totalMs = 0;
};

// A child process that holds the lock on byte 0 of a file until released.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      DosFile file;
      file.Assign(path);
      char status = (ResetRetry(file, 1) && LockRegion(file, 0, 1) == 0) ? 'L' : 'E';
      if (::write(ready_[1], &status, 1) != 1) ::_exit(2);
      char c;
      if (::read(release_[0], &c, 1) != 1) ::_exit(3);
      ::_exit(0);
    }
    char status = 0;
    locked_ = ::read(ready_[0], &status, 1) == 1 && status == 'L';
  }
  ~LockHolder() { Release(); }
  bool Locked() const { return locked_; }
  void Release() {
    if (pid_ <= 0) return;
    char c = 'x';
    if (::write(release_[1], &c, 1) != 1) ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
  }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool locked_ = false;
};

JamFixture TwoMessages() {
  JamFixture f;
  f.Messages.push_back(PlainMessage("a", "b", "c", "one\r"));
  f.Messages.push_back(PlainMessage("a", "b", "c", "two\r"));
  return f;
}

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
    LockHolder holder(path + ".jhr");
    ASSERT_TRUE(holder.Locked());
    CountingPump pump;
    base->StartNewMessage();
    base->PutToName("Otto");
    base->AppendLine("text");
    EXPECT_EQ(base->SaveMessage(), 5);
    EXPECT_EQ(pump.calls, ShareRetries);  // about 15 seconds of pauses
    EXPECT_EQ(pump.totalMs, ShareRetries * LockRetryDelayMs);
    base->SeekFrom(1);
    EXPECT_EQ(base->DeleteMessage(), 5);
    base->ReadHeader();
    base->PutReceivedFlag(true);
    base->RewriteHeader();
    EXPECT_FALSE(base->LockBase());
    EXPECT_EQ(Snapshot(path), before);
  }
  // Once the other program lets go, the same object saves.
  base->StartNewMessage();
  base->AppendLine("text");
  EXPECT_EQ(base->SaveMessage(), 0);
  EXPECT_EQ(base->GetMsgNumber(), 3);
}

TEST(JamLockTest, NestedLocksWriteTheCountersAtTheOutermostUnlock) {
  TestDir dir;
  const std::string path = dir.File("area");
  TwoMessages().Write(path);
  auto base = OpenJam(path);
  ASSERT_NE(base, nullptr);
  DosFile other;
  other.Assign(path + ".jhr");
  ASSERT_TRUE(ResetRetry(other, 1));

  ASSERT_TRUE(base->LockBase());
  ASSERT_TRUE(base->LockBase());
  EXPECT_EQ(LockRegion(other, 0, 1), 33);
  base->StartNewMessage();
  base->AppendLine("three");
  ASSERT_EQ(base->SaveMessage(), 0);
  base->SeekFrom(1);
  ASSERT_EQ(base->DeleteMessage(), 0);
  EXPECT_EQ(U32At(ReadWholeFile(path + ".jhr"), BhActiveMsgs), 2u);  // not yet
  EXPECT_TRUE(base->UnlockBase());
  EXPECT_EQ(U32At(ReadWholeFile(path + ".jhr"), BhActiveMsgs), 2u);
  EXPECT_EQ(LockRegion(other, 0, 1), 33);
  EXPECT_TRUE(base->UnlockBase());
  std::vector<uint8_t> jhr = ReadWholeFile(path + ".jhr");
  EXPECT_EQ(U32At(jhr, BhActiveMsgs), 2u);  // one saved, one deleted
  EXPECT_EQ(U32At(jhr, BhModCounter), 2u);
  EXPECT_EQ(LockRegion(other, 0, 1), 0);
  UnlockRegion(other, 0, 1);
}

TEST(JamLockTest, TakingTheLockRereadsTheCountersAndAReadOnlyBracketWritesNothing) {
  TestDir dir;
  const std::string path = dir.File("area");
  TwoMessages().Write(path);
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  auto base = OpenJam(path);
  ASSERT_NE(base, nullptr);

  // Another program saved meanwhile and raised the counters.
  std::vector<uint8_t> jhr = ReadWholeFile(path + ".jhr");
  PutU32(jhr.data() + BhActiveMsgs, 50);
  PutU32(jhr.data() + BhModCounter, 70);
  WriteWholeFile(path + ".jhr", jhr);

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
  EXPECT_EQ(U32At(jhr, BhActiveMsgs), 51u);
  EXPECT_EQ(U32At(jhr, BhModCounter), 71u);
}
