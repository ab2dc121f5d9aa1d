/*
 * Checks the file system in memory against the one on disk. A table of operations runs step by
 * step on both through a Runner, which keeps open and closed handles from one step to the next, so
 * the order of the rows matters. Separate tests cover the capacity, relative paths, stamps and
 * threads. The last part saves messages through the message base factory on both file systems and
 * compares what is read back and which files were made.
 */
#include "msgbase/core/memfilesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <thread>

#include "msgbase/core/address.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "msgbase/formattraits.h"

namespace {

constexpr auto RO = OpenAccess::ReadOnly;
constexpr auto RW = OpenAccess::ReadWrite;
constexpr auto Existing = OpenDisposition::Existing;
constexpr auto Create = OpenDisposition::CreateIfMissing;
constexpr auto Empty = OpenDisposition::CreateOrEmpty;

// Each value has its branch in Runner::Run; a new one without a branch would come back as code
// 999.
enum class Do {
  Open,
  Close,
  Read,
  Write,
  Size,
  Truncate,
  Sync,
  Lock,
  Unlock,
  Stat,
  List,
  Rename,
  Replace,
  Remove,
  MkDir,
  Unique
};

// One operation of the table. Paths are relative to the root the table runs
// in; an empty path stays empty. Seen is what the operation gives besides
// its code: the bytes read, a size, "file N" or "dir", a listing.
struct Step {
  Do Op;
  // Slot 0 to 3 in the Runner's arrays, used as an index without a check.
  int Handle = 0;
  std::string Path;  // the data for Write
  // Second path, used by Rename and Replace.
  std::string To;
  // Truncate takes its new size from here.
  int64_t Offset = 0;
  // The number of bytes for Read, the length of the range for Lock and Unlock; it may be negative
  // for the latter two.
  int64_t Length = 0;
  OpenAccess Access = RW;
  OpenDisposition Disposition = Existing;
  uint16_t Expect = 0;
  // When empty it isn't compared with the POSIX result, except for Read and List, where nothing
  // seen is itself an expectation.
  std::string Seen;
};

Step Open(int h, std::string path, OpenAccess a, OpenDisposition d, uint16_t expect) {
  return {Do::Open, h, std::move(path), "", 0, 0, a, d, expect, ""};
}
// For operations that need just an open or closed slot: Close, Size and Sync.
Step OnHandle(Do op, int h, uint16_t expect, std::string seen = "") {
  return {op, h, "", "", 0, 0, RW, Existing, expect, std::move(seen)};
}
Step Read(int h, int64_t offset, int64_t count, uint16_t expect, std::string seen = "") {
  return {Do::Read, h, "", "", offset, count, RW, Existing, expect, std::move(seen)};
}
// The data travels in the Path field, which Run hands to WriteAt without putting the root in
// front.
Step Write(int h, int64_t offset, std::string data, uint16_t expect) {
  return {Do::Write, h, std::move(data), "", offset, 0, RW, Existing, expect, ""};
}
// For Lock and Unlock; a length of 0 means to the end of any file.
Step Range(Do op, int h, int64_t offset, int64_t length, uint16_t expect) {
  return {op, h, "", "", offset, length, RW, Existing, expect, ""};
}
// The size goes into Offset, where Run looks for it.
Step Truncate(int h, int64_t size, uint16_t expect) {
  return {Do::Truncate, h, "", "", size, 0, RW, Existing, expect, ""};
}
// For operations on one path: Stat, List, Remove, MkDir and Unique.
Step OnPath(Do op, std::string path, uint16_t expect, std::string seen = "") {
  return {op, 0, std::move(path), "", 0, 0, RW, Existing, expect, std::move(seen)};
}
// For Rename and Replace, which differ only when the target name is taken.
Step Move(Do op, std::string from, std::string to, uint16_t expect) {
  return {op, 0, std::move(from), std::move(to), 0, 0, RW, Existing, expect, ""};
}

std::string Printable(const std::string& bytes) {
  std::string out;
  // A zero byte becomes a backslash and a 0, so a gap filled with zeros can be written in the
  // table and shows up in a failure message.
  for (char c : bytes) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}

// Runs the steps one by one on a file system below root.
class Runner {
 public:
  // The file system is held by reference and has to outlive the Runner.
  Runner(FileSystem& fs, std::string root) : fs_(fs), root_(std::move(root)) {}

  // The code of the step and what it gave.
  std::pair<uint16_t, std::string> Run(const Step& s) {
    std::unique_ptr<FsFile>& file = handles_[s.Handle];
    // Takes the open handle of the slot, or else the one closed last in it. A row using a slot
    // that was never opened would get a null pointer here.
    FsFile* f = file ? file.get() : closed_[s.Handle].get();
    switch (s.Op) {
      case Do::Open: {
        // Opens into a local first, so a failed Open leaves the slot's present handle as it was.
        std::unique_ptr<FsFile> opened;
        uint16_t r = fs_.Open(Full(s.Path), s.Access, s.Disposition, &opened);
        if (r == 0) file = std::move(opened);
        return {r, ""};
      }
      case Do::Close: {
        uint16_t r = f->Close();
        // The closed object is kept instead of destroyed, so later rows can check that calls on it
        // give 6. A second Close finds the slot empty and moves nothing.
        if (file) closed_[s.Handle] = std::move(file);
        return {r, ""};
      }
      case Do::Read: {
        std::string buf(static_cast<size_t>(s.Length), 'X');
        // Starts at a wrong value on purpose: if ReadAt failed without setting the count to 0, the
        // X filler would show up in the result.
        size_t done = 99;
        uint16_t r = f->ReadAt(s.Offset, buf.data(), buf.size(), &done);
        return {r, Printable(buf.substr(0, done))};
      }
      case Do::Write:
        return {f->WriteAt(s.Offset, s.Path.data(), s.Path.size()), ""};
      case Do::Size: {
        // A closed handle is expected to give "0", so GetSize has to overwrite this even when it
        // fails.
        int64_t size = -1;
        uint16_t r = f->GetSize(&size);
        return {r, std::to_string(size)};
      }
      case Do::Truncate:
        return {f->Truncate(s.Offset), ""};
      case Do::Sync:
        return {f->Sync(), ""};
      case Do::Lock:
        return {f->Lock(s.Offset, s.Length), ""};
      case Do::Unlock:
        return {f->Unlock(s.Offset, s.Length), ""};
      case Do::Stat: {
        FileInfo info;
        uint16_t r = fs_.Stat(Full(s.Path), &info);
        // After an error only the code counts; what info holds isn't compared.
        if (r != 0) return {r, ""};
        return {r, info.IsDirectory ? "dir" : "file " + std::to_string(info.Size)};
      }
      case Do::List: {
        std::vector<DirEntry> entries;
        uint16_t r = fs_.List(Full(s.Path), &entries);
        std::vector<std::string> names;
        for (const DirEntry& e : entries) {
          // The six random characters differ between the two file systems, so such names are
          // reduced to one pattern.
          std::string name = e.Name.rfind("vnl~", 0) == 0 ? "vnl~*" : e.Name;
          names.push_back(name + (e.IsDirectory ? "/" : ""));
        }
        // A directory on disk lists its entries in no fixed order, so both sides are sorted before
        // comparing.
        std::sort(names.begin(), names.end());
        std::string seen;
        for (const std::string& n : names) seen += (seen.empty() ? "" : ",") + n;
        return {r, seen};
      }
      case Do::Rename:
        return {fs_.Rename(Full(s.Path), Full(s.To)), ""};
      case Do::Replace:
        return {fs_.Replace(Full(s.Path), Full(s.To)), ""};
      case Do::Remove:
        return {fs_.Remove(Full(s.Path)), ""};
      case Do::MkDir:
        return {fs_.MakeDirectory(Full(s.Path)), ""};
      case Do::Unique: {
        std::string made;
        uint16_t r = fs_.CreateUnique(Full(s.Path), &made);
        // Gives back the path as the failed call left it, so the two file systems must agree on
        // that as well.
        if (r != 0) return {r, made};
        FileInfo info;
        const std::string prefix = Full(s.Path) + "/vnl~";
        // The name must be the prefix and exactly six more characters.
        bool named = made.size() == prefix.size() + 6 && made.rfind(prefix, 0) == 0;
        // The file has to exist already when the call returns, as an empty plain file; only then
        // does the result read "named empty".
        bool there = fs_.Stat(made, &info) == 0 && !info.IsDirectory && info.Size == 0;
        return {r, std::string(named ? "named" : "misnamed:" + made) + (there ? " empty" : "")};
      }
    }
    return {999, ""};
  }

 private:
  std::string Full(const std::string& path) const {
    // An empty path is passed on as it is; with the root in front it would name the root directory
    // and the row would test something else.
    return path.empty() ? path : root_ + "/" + path;
  }

  FileSystem& fs_;
  std::string root_;
  // Four slots, for the handles 0 to 3 used in the table. Opening into a slot in use destroys the
  // handle that was there.
  std::array<std::unique_ptr<FsFile>, 4> handles_;
  std::array<std::unique_ptr<FsFile>, 4> closed_;  // kept to call them once closed
};

// Directories, handles, byte-range locks between handles, closed handles,
// renames and removals under open handles: the POSIX file system gives the
// expected results, and the one in memory gives the same.
const std::vector<Step> kTable = {
    // Directories and missing paths.
    OnPath(Do::MkDir, "d", 0),
    OnPath(Do::MkDir, "d", 80),
    OnPath(Do::MkDir, "nodir/sub", 2),
    OnPath(Do::Stat, "d", 0, "dir"),
    OnPath(Do::Stat, "nodir", 2),
    OnPath(Do::List, "nodir", 2),
    OnPath(Do::List, "d", 0, ""),
    Open(0, "", RO, Existing, 2),
    Open(0, "d/a", RW, Existing, 2),
    Open(0, "nodir/a", RW, Create, 2),
    Open(0, "d", RO, Existing, 5),
    Open(0, "d", RW, Create, 5),
    // Reading and writing at offsets.
    Open(0, "d/a", RW, Create, 0),
    Write(0, 0, "hello", 0),
    Write(0, 10, "xy", 0),
    OnHandle(Do::Size, 0, 0, "12"),
    Read(0, 3, 20, 0, "lo\\0\\0\\0\\0\\0xy"),
    Read(0, 12, 4, 0, ""),
    Read(0, 100, 4, 0, ""),
    Read(0, -1, 4, 25),
    Write(0, -1, "z", 25),
    Write(0, 20, "", 0),
    OnHandle(Do::Size, 0, 0, "12"),
    OnHandle(Do::Sync, 0, 0),
    // A file where a directory should be.
    OnPath(Do::Stat, "d/a", 0, "file 12"),
    OnPath(Do::Stat, "d/a/", 3),
    OnPath(Do::Stat, "d/a/b", 3),
    Open(1, "d/a/b", RW, Create, 3),
    OnPath(Do::MkDir, "d/a/b", 3),
    OnPath(Do::List, "d/a", 3),
    OnPath(Do::Unique, "d/a", 3),
    OnPath(Do::Stat, "d/./a", 0, "file 12"),
    OnPath(Do::Stat, "d/../d//a", 0, "file 12"),
    OnPath(Do::Stat, "nodir/../d/a", 2),
    // A read-only handle refuses changes.
    Open(1, "d/a", RO, Existing, 0),
    Write(1, 0, "q", 5),
    Truncate(1, 0, 5),
    Read(1, 0, 5, 0, "hello"),
    OnHandle(Do::Sync, 1, 0),
    // Locks: two handles of one file exclude each other; a read-only
    // handle's lock is shared.
    Range(Do::Lock, 0, 0, 1, 0),
    Range(Do::Lock, 1, 0, 1, 33),
    Range(Do::Lock, 1, 5, 1, 0),
    Range(Do::Lock, 0, 5, 1, 33),
    Range(Do::Lock, 0, 0, 1, 0),
    Open(2, "d/a", RO, Existing, 0),
    Range(Do::Lock, 2, 5, 1, 0),
    Range(Do::Unlock, 0, 0, 1, 0),
    Range(Do::Lock, 1, 0, 1, 0),
    Range(Do::Lock, 0, 0, 10, 33),
    OnHandle(Do::Close, 1, 0),
    Range(Do::Lock, 0, 0, 10, 33),
    Range(Do::Unlock, 2, 5, 1, 0),
    Range(Do::Lock, 0, 0, 10, 0),
    Range(Do::Unlock, 0, 3, 2, 0),
    Open(3, "d/a", RW, Existing, 0),
    Range(Do::Lock, 3, 3, 2, 0),
    Range(Do::Lock, 3, 9, 1, 33),
    Range(Do::Lock, 3, 10, 0, 0),  // from 10 to the end of any file
    Range(Do::Lock, 0, 1000000, 1, 33),
    Range(Do::Unlock, 3, 0, 0, 0),
    Range(Do::Lock, 0, 1000000, 1, 0),
    Range(Do::Lock, 3, 5, -3, 33),  // bytes 2 to 4
    Range(Do::Lock, 3, 13, -3, 0),  // bytes 10 to 12
    Range(Do::Lock, 3, -1, 1, 1),
    OnHandle(Do::Close, 3, 0),
    OnHandle(Do::Close, 2, 0),
    // A closed handle.
    OnHandle(Do::Close, 1, 6),
    Read(1, 0, 1, 6),
    Write(1, 0, "q", 6),
    OnHandle(Do::Size, 1, 6, "0"),
    Truncate(1, 0, 6),
    OnHandle(Do::Sync, 1, 6),
    Range(Do::Lock, 1, 0, 1, 6),
    Range(Do::Unlock, 1, 0, 1, 6),
    // Truncating, and emptying on open, seen by every handle.
    Truncate(0, 3, 0),
    OnHandle(Do::Size, 0, 0, "3"),
    Truncate(0, 8, 0),
    Read(0, 0, 20, 0, "hel\\0\\0\\0\\0\\0"),
    Truncate(0, -1, 31),
    Open(1, "d/a", RW, Empty, 0),
    OnHandle(Do::Size, 0, 0, "0"),
    Write(1, 0, "new", 0),
    Read(0, 0, 10, 0, "new"),
    Range(Do::Lock, 1, 0, 1, 33),
    OnHandle(Do::Close, 0, 0),  // closing drops the handle's locks
    Range(Do::Lock, 1, 0, 1, 0),
    // Rename never replaces; an open handle follows its file.
    Open(0, "d/c", RW, Create, 0),
    Write(0, 0, "cc", 0),
    Move(Do::Rename, "d/a", "d/b", 0),
    OnPath(Do::Stat, "d/a", 2),
    Write(1, 3, "!", 0),
    OnPath(Do::Stat, "d/b", 0, "file 4"),
    Move(Do::Rename, "d/missing", "d/x", 2),
    Move(Do::Rename, "d/b", "d/c", 80),
    Move(Do::Rename, "d/b", "d/b", 80),
    Move(Do::Rename, "d/b", "nodir/b", 2),
    Move(Do::Rename, "d/b", "d/c/x", 3),
    OnPath(Do::MkDir, "d/sub", 0),
    Move(Do::Rename, "d/sub", "d/sub/inner", 31),
    Move(Do::Rename, "d/sub", "d/sub2", 0),
    // Replace puts one file in another's place; handles keep what they had.
    Move(Do::Replace, "d/c", "d/b", 0),
    OnPath(Do::Stat, "d/c", 2),
    Read(1, 0, 10, 0, "new!"),
    Open(2, "d/b", RO, Existing, 0),
    Read(2, 0, 10, 0, "cc"),
    Move(Do::Replace, "d/missing", "d/b", 2),
    Move(Do::Replace, "d/b", "d/sub2", 31),
    Move(Do::Replace, "d/sub2", "d/b", 3),
    Move(Do::Replace, "d/b", "d/b", 0),
    Move(Do::Replace, "d/b", "nodir/b", 2),
    // Removing; an open handle still reads the removed file.
    OnPath(Do::Remove, "d/b", 0),
    OnPath(Do::Remove, "d/b", 2),
    OnPath(Do::Remove, "d/sub2", 31),
    OnPath(Do::Remove, "nodir/x", 2),
    Read(2, 0, 10, 0, "cc"),
    // Listings and unique names.
    Open(3, "d/e", RW, Create, 0),
    OnPath(Do::MkDir, "d/f", 0),
    OnPath(Do::Unique, "d", 0, "named empty"),
    OnPath(Do::Unique, "nodir", 2),
    OnPath(Do::List, "d", 0, "e,f/,sub2/,vnl~*"),
    OnPath(Do::List, "d/f", 0, ""),
    OnPath(Do::List, "d/f/", 0, ""),
};

// Names a row in failure messages by its index and paths; for a Write the data stands in place of
// the path.
std::string Describe(size_t i, const Step& s) {
  return "step " + std::to_string(i) + " (" + s.Path + (s.To.empty() ? "" : " -> " + s.To) + ")";
}

TEST(MemFileSystemTest, GivesThePosixResultsForTheSameOperations) {
  TestDir dir;
  MemFileSystem mem;
  // Plays the part of the temporary directory on disk, so both runs work below a directory of
  // their own.
  ASSERT_EQ(mem.MakeDirectory("/root"), 0);
  Runner posix(PosixFileSystem(), dir.Path());
  Runner memory(mem, "/root");
  // Rows build on what earlier rows left behind, so after one failure later ones may fail as a
  // result; the first one reported is the one to look at.
  for (size_t i = 0; i < kTable.size(); ++i) {
    const Step& s = kTable[i];
    auto [code, seen] = posix.Run(s);
    EXPECT_EQ(code, s.Expect) << "POSIX, " << Describe(i, s);
    if (!s.Seen.empty() || s.Op == Do::Read || s.Op == Do::List) {
      EXPECT_EQ(seen, s.Seen) << "POSIX, " << Describe(i, s);
    }
    // Compared with what POSIX gave, not with the table, so memory has to match even where a row
    // states no Seen.
    auto mine = memory.Run(s);
    EXPECT_EQ(mine.first, code) << "memory, " << Describe(i, s);
    EXPECT_EQ(mine.second, seen) << "memory, " << Describe(i, s);
  }
}

TEST(MemFileSystemTest, RelativePathsStartAtTheRoot) {
  MemFileSystem mem;
  // Also creates "/top", as PutFile makes the directories on the way.
  ASSERT_EQ(mem.PutFile("/top/file", "abc"), 0);
  FileInfo info;
  EXPECT_EQ(mem.Stat("top/file", &info), 0);
  EXPECT_EQ(info.Size, 3);
  std::vector<DirEntry> entries;
  // An empty directory name stands for the root in List, although Stat and Open refuse an empty
  // path.
  EXPECT_EQ(mem.List("", &entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "top");
  std::string made;
  EXPECT_EQ(mem.CreateUnique("", &made), 0);
  // The path made for an empty directory name has no slash in front, so it is relative.
  EXPECT_EQ(made.rfind("vnl~", 0), 0u);
  // Adding the slash leads to the same file, since relative paths start at the root.
  EXPECT_EQ(mem.Stat("/" + made, &info), 0);
}

TEST(MemFileSystemTest, AFullDiskRefusesGrowthAndChangesNothing) {
  // A disk of 10 bytes, so that the writes below run into its end.
  MemFileSystem mem(10);
  std::unique_ptr<FsFile> f;
  ASSERT_EQ(mem.Open("/f", OpenAccess::ReadWrite, OpenDisposition::CreateIfMissing, &f), 0);
  EXPECT_EQ(f->WriteAt(0, "12345678", 8), 0);
  // Would end at 6 + 5 = 11, one byte more than the disk has.
  EXPECT_EQ(f->WriteAt(6, "abcde", 5), 39);
  EXPECT_EQ(f->Truncate(11), 39);
  EXPECT_EQ(f->WriteAt(6, "ab", 2), 0);  // rewriting within the file needs no room
  std::string bytes;
  ASSERT_EQ(mem.GetFile("/f", &bytes), 0);
  // Bytes 6 and 7 come from the write that fitted; the refused one left none of its letters and
  // didn't change the size.
  EXPECT_EQ(bytes, "123456ab");
  EXPECT_EQ(mem.UsedBytes(), 8);

  // A removed file keeps its room until its last handle is closed.
  ASSERT_EQ(mem.Remove("/f"), 0);
  // The name is gone, but f still shares the data, so its 8 bytes stay counted.
  EXPECT_EQ(mem.UsedBytes(), 8);
  f->Close();
  EXPECT_EQ(mem.UsedBytes(), 0);
  // Exactly 10 bytes fit: only going beyond the capacity is refused. It also shows that the room
  // of the removed file is free again.
  EXPECT_EQ(mem.PutFile("/g", "0123456789"), 0);
}

// Every change of a file moves its time of last change on, so a cache
// that keys on size and time sees a file rewritten to the same size;
// reading and renaming leave it.
TEST(MemFileSystemTest, EveryChangeMovesTheTimeOfTheFileOn) {
  MemFileSystem mem;
  // Goes through Stat by path, so it reads the time as a cache would see it.
  auto stamp = [&mem](const std::string& path) {
    FileInfo info;
    EXPECT_EQ(mem.Stat(path, &info), 0) << path;
    return info.ModifiedNs;
  };
  std::unique_ptr<FsFile> f;
  ASSERT_EQ(mem.Open("/f", RW, Create, &f), 0);
  const int64_t made = stamp("/f");
  EXPECT_GT(made, int64_t{1600000000} * 1000000000) << "the real time, not a bare counter";
  ASSERT_EQ(f->WriteAt(0, "abc", 3), 0);
  const int64_t written = stamp("/f");
  // Strictly later even if the clock hasn't moved between the two calls, because a stamp is at
  // least 1 ns above the last one.
  EXPECT_GT(written, made);
  ASSERT_EQ(f->WriteAt(0, "xyz", 3), 0);  // same size, other bytes
  const int64_t rewritten = stamp("/f");
  EXPECT_GT(rewritten, written);
  char buffer[3];
  size_t done = 0;
  ASSERT_EQ(f->ReadAt(0, buffer, 3, &done), 0);
  // Reading is no change, so the time is exactly the same.
  EXPECT_EQ(stamp("/f"), rewritten);
  ASSERT_EQ(f->Truncate(1), 0);
  const int64_t cut = stamp("/f");
  EXPECT_GT(cut, rewritten);
  ASSERT_EQ(mem.Rename("/f", "/g"), 0);
  // The time belongs to the file's data and not to its name, so it arrives at the new name
  // unchanged.
  EXPECT_EQ(stamp("/g"), cut);
  // Empties and rewrites the existing file instead of making a new one, and the time still has to
  // move on.
  ASSERT_EQ(mem.PutFile("/g", "x"), 0);
  EXPECT_GT(stamp("/g"), cut);
}

TEST(MemFileSystemTest, ThreadsWorkOnSeparateFilesAtTheSameTime) {
  MemFileSystem mem;
  ASSERT_EQ(mem.MakeDirectory("/d"), 0);
  constexpr int kThreads = 4;
  constexpr int kRounds = 300;
  // Each thread counts in its own element, so no lock is needed; the array is read only after the
  // threads are joined.
  std::array<int, kThreads> failures{};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value, because the loop variable changes while the thread is running.
    threads.emplace_back([&mem, &failures, t] {
      for (int i = 0; i < kRounds; ++i) {
        // Five names per thread, used again every five rounds, so most rounds empty a file that
        // exists already. The thread number keeps the threads off each other's files.
        const std::string path = "/d/t" + std::to_string(t) + "-" + std::to_string(i % 5);
        const std::string text = "thread " + std::to_string(t) + " round " + std::to_string(i);
        std::unique_ptr<FsFile> f;
        std::string back;
        // Stops at the first call that fails and counts the round once. Locking byte 0 works each
        // time, as the handle of an earlier round is closed by then.
        if (mem.Open(path, OpenAccess::ReadWrite, OpenDisposition::CreateOrEmpty, &f) != 0 ||
            f->Lock(0, 1) != 0 || f->WriteAt(0, text.data(), text.size()) != 0 || f->Close() != 0 ||
            mem.GetFile(path, &back) != 0 || back != text) {
          ++failures[t];
        }
        std::vector<DirEntry> entries;
        // Lists the directory while the other threads add and remove names in it; only the code is
        // checked, as the entries depend on timing.
        if (mem.List("/d", &entries) != 0) ++failures[t];
        // Happens in rounds 4, 9, 14 and so on, and so removes just the file numbered 4, which the
        // round five later creates again.
        if (i % 5 == 4 && mem.Remove(path) != 0) ++failures[t];
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(failures, (std::array<int, kThreads>{}));
}

// The formats work on it unchanged: a few messages saved through the
// factory read back with their fields and text as the same saves on disk
// do, and the files made have the same names and sizes.
class MemFileSystemFormatTest : public ::testing::TestWithParam<FormatTraits> {};

// The first character of id picks the format and AreaIdLocation gives the place. An ASSERT that
// fails here leaves only this function, so the caller goes on and fails on what it reads back.
void SaveThree(const std::string& id) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(id[0]);
  base->AssignPath(AreaIdLocation(id));
  ASSERT_EQ(base->CreateBase(0, 0), 0);
  ASSERT_EQ(base->OpenBase(), 0);
  // The number goes into the receiver, subject, sender address, time and first line, so messages
  // that got mixed up would be noticed.
  for (int i = 1; i <= 3; ++i) {
    base->PutMailType(MailTypeEcho);
    ASSERT_TRUE(base->StartNewMessage());
    base->PutFromName("Hans Meier");
    base->PutToName("Erika Muster " + std::to_string(i));
    base->PutSubject("Betreff " + std::to_string(i));
    base->PutOrigAddr({2, 240, 5, static_cast<uint16_t>(i)});
    base->PutDestAddr({2, 240, 6, 0});
    base->PutDateText("03-07-96");
    base->PutTimeText("09:0" + std::to_string(i));
    base->AppendLine("Erste Zeile der Nachricht " + std::to_string(i));
    base->AppendLine("> ein Zitat");
    base->AppendLine("Letzte Zeile");
    ASSERT_EQ(base->SaveMessage(), 0) << "message " << i;
  }
  EXPECT_EQ(base->CloseBase(), 0);
}

// Every message as its fields and text lines.
std::vector<std::vector<std::string>> ReadAll(const std::string& id) {
  std::vector<std::vector<std::string>> out;
  std::unique_ptr<TMsgBase> base = CreateMsgBase(id[0]);
  base->AssignPath(AreaIdLocation(id));
  EXPECT_EQ(base->OpenBase(), 0);
  // Starts at message 1 and goes on until a seek finds nothing.
  for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
    base->ReadHeader();
    FidoAddress orig;
    base->GetOrigAddr(orig);
    // Seven fields at index 0 to 6, with the text lines from index 7 on. The format test relies on
    // these positions, so a new field has to be matched there.
    std::vector<std::string> m = {std::to_string(base->GetMsgNumber()),
                                  base->GetFromName(),
                                  base->GetToName(),
                                  base->GetSubject(),
                                  AddressToText(orig),
                                  base->GetDateText(),
                                  base->GetTimeText()};
    // Puts the text back to its start before the lines are taken one by one until it ends.
    base->RewindText();
    while (!base->TextEnded()) m.push_back(base->NextTextLine(90));
    out.push_back(std::move(m));
  }
  base->CloseBase();
  return out;
}

// Every file below dir, as "path size", sorted.
std::vector<std::string> Files(FileSystem& fs, const std::string& dir, const std::string& shown) {
  std::vector<std::string> out;
  std::vector<DirEntry> entries;
  fs.List(dir, &entries);
  for (const DirEntry& e : entries) {
    if (e.IsDirectory) {
      // dir carries the real path and shown the part below the start, so trees with different
      // roots give equal lists.
      for (std::string& f : Files(fs, dir + "/" + e.Name, shown + e.Name + "/")) {
        out.push_back(std::move(f));
      }
      continue;
    }
    FileInfo info;
    fs.Stat(dir + "/" + e.Name, &info);
    out.push_back(shown + e.Name + " " + std::to_string(info.Size));
  }
  // Sorted again at each level, as the entries of subdirectories are mixed in wherever List
  // happened to give them.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_P(MemFileSystemFormatTest, SavedMessagesReadBackAsOnDisk) {
  const FormatTraits& f = GetParam();
  // The letter and prefix of the format come before the location in an area id, the suffix after
  // it; both ids below are built this way.
  const std::string prefix = std::string(1, f.Letter) + f.Prefix;
  MemFileSystem mem;
  std::vector<std::vector<std::string>> inMemory;
  std::vector<std::string> memoryFiles;
  {
    // The message bases work on mem while this object lives, that is to the end of the block; the
    // part on disk comes after it.
    ScopedFileSystem use(&mem);
    ASSERT_EQ(mem.MakeDirectory("/area"), 0);
    // Only some formats name a directory of their own; an empty AreaDir means that the area itself
    // is enough.
    if (*f.AreaDir) {
      ASSERT_EQ(mem.MakeDirectory("/area/" + std::string(f.AreaDir)), 0);
    }
    const std::string id = prefix + "/area" + f.Suffix;
    SaveThree(id);
    inMemory = ReadAll(id);
    // The third argument is empty, so the names are relative to the area and can be compared with
    // those on disk.
    memoryFiles = Files(mem, "/area", "");
  }
  // Has to stop the test, because the loop below indexes three messages.
  ASSERT_EQ(inMemory.size(), 3u);
  for (int i = 1; i <= 3; ++i) {
    const std::vector<std::string>& m = inMemory[i - 1];
    EXPECT_EQ(m[1], "Hans Meier");
    EXPECT_EQ(m[2], "Erika Muster " + std::to_string(i));
    EXPECT_EQ(m[3], "Betreff " + std::to_string(i));
    const std::string first = "Erste Zeile der Nachricht " + std::to_string(i);
    // Searches the text lines only, from index 7, and accepts other lines before the first one
    // written.
    auto at = std::find(m.begin() + 7, m.end(), first);
    ASSERT_LE(at + 3, m.end()) << "message " << i;
    EXPECT_EQ(std::vector<std::string>(at, at + 3),
              (std::vector<std::string>{first, "> ein Zitat", "Letzte Zeile"}));
  }

  // The same saves again, now on disk in a temporary directory.
  TestDir dir;
  if (*f.AreaDir) {
    ASSERT_EQ(PosixFileSystem().MakeDirectory(dir.File(f.AreaDir)), 0);
  }
  const std::string id = prefix + dir.Path() + f.Suffix;
  SaveThree(id);
  // Compares the complete messages: numbers, addresses, dates and also any text lines the checks
  // above passed over.
  EXPECT_EQ(inMemory, ReadAll(id));
  // Names and sizes have to agree, but the bytes within the files aren't compared here.
  EXPECT_EQ(memoryFiles, Files(PosixFileSystem(), dir.Path(), ""));
}

// Names each test after its format, so a failure shows which one it was. GoogleTest needs these
// names to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(AllFormats, MemFileSystemFormatTest, ::testing::ValuesIn(AllFormats()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
