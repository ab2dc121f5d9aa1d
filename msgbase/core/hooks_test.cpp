#include "msgbase/core/hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "msgbase/core/address.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/locktesting.h"
#include "msgbase/core/testdir.h"

namespace {

struct ShownBoxes {
  ShownBoxes() {
    SetUserNotifier([this](const std::string& text, const std::string&) { texts.push_back(text); });
  }
  ~ShownBoxes() { SetUserNotifier(nullptr); }
  std::vector<std::string> texts;
};

// A lock wait with one conflict: one pause between the two tries.
uint16_t LockAfterOneConflict(const std::string& path, FaultInjectingFileSystem& fs) {
  DosFile file;
  file.Assign(path);
  if (uint16_t r = ResetRetry(file, 1)) return r;
  fs.FailAt(1, 33, FsOp::Lock);
  uint16_t result = LockRegionRetry(file, 0, 1);
  CloseFile(file);
  return result;
}

}  // namespace

// Worker threads (unread counts, search) use the core on their own objects:
// the hooks the windows installed never run there.
TEST(HooksTest, HooksRunOnlyOnTheThreadThatInstalledThem) {
  TestDir dir;
  WriteWholeFile(dir.File("base.sqd"), std::string(16, '\0'));
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  CountingPump pump;
  ShownBoxes boxes;

  uint16_t locked = 99;
  FidoAddress parsed{1, 1, 1, 1};
  std::thread worker([&] {
    locked = LockAfterOneConflict(dir.File("base.sqd"), fs);
    parsed = ParseNetAddress("2:240/x");
  });
  worker.join();
  EXPECT_TRUE(fs.FaultStruck());  // the wait did pause once
  EXPECT_EQ(locked, 0);
  EXPECT_TRUE(parsed.IsZero());
  EXPECT_EQ(pump.calls, 0);  // the worker slept instead
  EXPECT_TRUE(boxes.texts.empty());

  // On the installing thread both hooks run.
  EXPECT_EQ(LockAfterOneConflict(dir.File("base.sqd"), fs), 0);
  EXPECT_EQ(pump.calls, 1);
  EXPECT_EQ(pump.total_ms, LockRetryDelayMs);
  EXPECT_TRUE(ParseNetAddress("2:240/x").IsZero());
  EXPECT_EQ(boxes.texts.size(), 1u);
}
