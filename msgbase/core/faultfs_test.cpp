/*
 * Runs a small scripted writer through the fault file system, stopping it after every possible
 * number of operations, and then looks at the file system beneath to see what it left. The same
 * template serves the real disk and the memory file system; each passes its own function to clean
 * the scene between rounds. A last test covers a handle that was open before the stop was planned.
 */
#include "msgbase/core/faultfs.h"

#include <gtest/gtest.h>

#include <functional>

#include "msgbase/core/memfilesystem.h"
#include "msgbase/core/testdir.h"

namespace {

// Has to equal the default error of StopDeadAfter, which the tests call without a code.
constexpr uint16_t kDead = 31;

// A writer's small save: two files, a lock held across the writes.
struct Writer {
  std::unique_ptr<FsFile> a, b;
  std::string dir;

  // The operations in order; -1 when one could not be tried (no handle).
  std::vector<std::function<int(FileSystem&)>> Steps() {
    // Takes the handle by reference because it is still null when the list is built; it is tested
    // when the step runs. The steps therefore must not outlive their Writer.
    auto on = [](std::unique_ptr<FsFile>& f, auto op) {
      return [&f, op](FileSystem&) { return f ? static_cast<int>(op(*f)) : -1; };
    };
    return {
        [this](FileSystem& fs) {
          return fs.Open(dir + "/A", OpenAccess::ReadWrite, OpenDisposition::CreateIfMissing, &a);
        },
        on(a, [](FsFile& f) { return f.Lock(0, 1); }),
        on(a, [](FsFile& f) { return f.WriteAt(0, "one", 3); }),
        [this](FileSystem& fs) {
          return fs.Open(dir + "/B", OpenAccess::ReadWrite, OpenDisposition::CreateIfMissing, &b);
        },
        on(b, [](FsFile& f) { return f.WriteAt(0, "two", 3); }),
        on(a, [](FsFile& f) { return f.WriteAt(3, "+three", 6); }),
        on(b, [](FsFile& f) { return f.Close(); }),
        on(a, [](FsFile& f) { return f.Unlock(0, 1); }),
        on(a, [](FsFile& f) { return f.Close(); }),
    };
  }
};

std::string Contents(FileSystem& fs, const std::string& path) {
  std::unique_ptr<FsFile> f;
  if (fs.Open(path, OpenAccess::ReadOnly, OpenDisposition::Existing, &f) != 0) return "(none)";
  std::string bytes(64, '\0');
  size_t done = 0;
  f->ReadAt(0, bytes.data(), bytes.size(), &done);
  return bytes.substr(0, done);
}

// Stopped dead after each of its operations in turn, the writer's later
// operations all fail, the files hold what the earlier ones wrote, its
// lock is free for the next program, and nothing more reaches the disk.
template <typename Setup>
void StopDeadAfterEveryStep(FileSystem& disk, const std::string& dir, Setup clean) {
  const size_t total = Writer{}.Steps().size();
  // The last round, with n equal to total, is the one without a stop: nine steps bring the
  // countdown from 9 to 0, but no tenth comes to trigger it, so Dead() stays false.
  for (size_t n = 0; n <= total; ++n) {
    SCOPED_TRACE("stopped after " + std::to_string(n) + " operations");
    clean();
    FaultInjectingFileSystem fs(disk);
    fs.StopDeadAfter(static_cast<int>(n));
    Writer w;
    w.dir = dir;
    std::vector<int> codes;
    for (auto& step : w.Steps()) codes.push_back(step(fs));
    for (size_t i = 0; i < total; ++i) {
      if (i < n) {
        EXPECT_EQ(codes[i], 0) << "operation " << i + 1;
      } else {
        // With n = 3 the opening of B fails, so the steps on b have no handle and give -1, while
        // those on a still have one and give kDead.
        EXPECT_TRUE(codes[i] == kDead || codes[i] == -1) << "operation " << i + 1;
      }
    }
    EXPECT_EQ(fs.Dead(), n < total);

    // A is created by operation 1 and written by operations 3 and 6. With n = 2 it is thus empty,
    // and with n = 5 it holds "one". B follows the same way from operations 4 and 5.
    EXPECT_EQ(Contents(disk, dir + "/A"), n < 1   ? "(none)"
                                          : n < 3 ? ""
                                          : n < 6 ? "one"
                                                  : "one+three");
    EXPECT_EQ(Contents(disk, dir + "/B"), n < 4 ? "(none)" : n < 5 ? "" : "two");
    std::unique_ptr<FsFile> next;
    // With n = 0 the file was not even created, so there is nothing to lock.
    if (n >= 1) {
      ASSERT_EQ(disk.Open(dir + "/A", OpenAccess::ReadWrite, OpenDisposition::Existing, &next), 0);
      EXPECT_EQ(next->Lock(0, 1), 0);
      next->Close();
    }

    if (n < total) {
      std::unique_ptr<FsFile> more;
      FileInfo info;
      EXPECT_EQ(fs.Open(dir + "/C", OpenAccess::ReadWrite, OpenDisposition::CreateIfMissing, &more),
                kDead);
      EXPECT_EQ(fs.Stat(dir + "/A", &info), kDead);
      // Asked of the disk itself, to show that the refused open did not create C.
      EXPECT_EQ(disk.Stat(dir + "/C", &info), 2);
      // Once cleared, the file system works again; the writer's handles stay closed.
      fs.ClearFault();
      if (w.a) {
        // The wrapper passes the write on again, but the handle beneath was closed by the stop and
        // answers 6.
        EXPECT_EQ(w.a->WriteAt(0, "x", 1), 6);
      }
      EXPECT_EQ(fs.Open(dir + "/C", OpenAccess::ReadWrite, OpenDisposition::CreateIfMissing, &more),
                0);
    }
  }
}

TEST(FaultFsStopDeadTest, OnDisk) {
  TestDir dir;
  StopDeadAfterEveryStep(PosixFileSystem(), dir.Path(), [&] {
    // Results are ignored, since in the first round none of the files need exist.
    for (const char* name : {"/A", "/B", "/C"}) PosixFileSystem().Remove(dir.Path() + name);
  });
}

TEST(FaultFsStopDeadTest, InMemory) {
  MemFileSystem mem;
  StopDeadAfterEveryStep(mem, "/d", [&] {
    mem.Clear();
    mem.MakeDirectory("/d");
  });
}

TEST(FaultFsStopDeadTest, HandlesOpenedBeforeTheModeAreReleasedToo) {
  MemFileSystem mem;
  FaultInjectingFileSystem fs(mem);
  std::unique_ptr<FsFile> held;
  ASSERT_EQ(fs.Open("/lock", OpenAccess::ReadWrite, OpenDisposition::CreateIfMissing, &held), 0);
  ASSERT_EQ(held->Lock(0, 1), 0);
  // The open and the lock came before the plan and do not count. The first write uses up the one
  // allowed operation; the second triggers the stop, which closes held and frees its lock.
  fs.StopDeadAfter(1);
  EXPECT_EQ(held->WriteAt(0, "a", 1), 0);
  EXPECT_EQ(held->WriteAt(1, "b", 1), kDead);
  std::unique_ptr<FsFile> other;
  ASSERT_EQ(mem.Open("/lock", OpenAccess::ReadWrite, OpenDisposition::Existing, &other), 0);
  EXPECT_EQ(other->Lock(0, 1), 0);
  std::string bytes;
  ASSERT_EQ(mem.GetFile("/lock", &bytes), 0);
  EXPECT_EQ(bytes, "a");
}

}  // namespace
