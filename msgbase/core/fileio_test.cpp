/*
 * Checks the file helpers and the errno mapping by the DOS error codes they return and the file
 * contents they leave behind. Where a test needs a failure or a count of operations, it installs a
 * FaultInjectingFileSystem through ScopedFileSystem, arms it with FailAt and reads Count
 * afterwards. The fault object is declared before the scope that installs it, so it outlives its
 * installation. The lock tests add a second holder, either another DosFile or another process, and
 * a CountingPump that records the waits.
 */
#include "msgbase/core/fileio.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/locktesting.h"
#include "msgbase/core/testdir.h"

// The missing file has to be noticed before any Open reaches the file system; the count of 0
// proves that the code does not come from a failed open.
TEST(FileIoTest, ReadFileAtMissingFileOpensNothing) {
  TestDir dir;
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  uint8_t buf[4] = {};
  EXPECT_EQ(ReadFileAt(dir.File("nothing"), buf, 4, 0), ErrFileMissing);
  EXPECT_EQ(fs.Count(FsOp::Open), 0);
}

TEST(FileIoTest, ReadAndWriteAtOffsets) {
  TestDir dir;
  const std::string path = dir.File("data");
  EXPECT_EQ(WriteFileAt(path, nullptr, 0, 0), 0);  // creates it empty
  EXPECT_EQ(FileSizeByName(path), 0);
  EXPECT_EQ(WriteFileAt(path, "abcdef", 6, 0), 0);
  // Replaces bytes 2 and 3 only, so "abcdef" becomes "abXYef": a write at an offset neither
  // empties the file nor cuts it off behind the new bytes.
  EXPECT_EQ(WriteFileAt(path, "XY", 2, 2), 0);
  EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{'a', 'b', 'X', 'Y', 'e', 'f'}));

  char buf[8] = {};
  EXPECT_EQ(ReadFileAt(path, buf, 8, 4), 0);  // a short read is no error
  EXPECT_EQ(std::string(buf, 2), "ef");
}

TEST(FileIoTest, FailedStepsReportTheirErrorAndClose) {
  TestDir dir;
  const std::string path = dir.File("data");
  WriteWholeFile(path, std::string("0123456789"));
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  char buf[4];
  // The injected code must come back unchanged. The counts are not reset between the two halves,
  // so the closes go from 1 to 2, one for each failed call; a missing close would leak the handle.
  fs.FailAt(1, 30, FsOp::Read);
  EXPECT_EQ(ReadFileAt(path, buf, 4, 0), 30);
  EXPECT_EQ(fs.Count(FsOp::Close), 1);

  fs.FailAt(1, 39, FsOp::Write);
  EXPECT_EQ(WriteFileAt(path, "zz", 2, 0), 39);
  EXPECT_EQ(fs.Count(FsOp::Close), 2);
  // Still 10 bytes: opening for the write must not empty the file, or a failed write would cost
  // the old contents.
  EXPECT_EQ(ReadWholeFile(path).size(), 10u);
}

TEST(FileIoTest, ExtendFileWritesInChunks) {
  TestDir dir;
  const std::string path = dir.File("lastread");
  WriteWholeFile(path, std::vector<uint8_t>(5000, 0xAA));
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  // 20000 - 5000 leaves 15000 bytes to add: one chunk of 8000 takes the file to 13000, the
  // remaining 7000 to 20000. Bytes 4999 and 5000 are the two sides of the seam between old
  // contents and zero fill.
  EXPECT_EQ(ExtendFile(path, 20000), 0);
  EXPECT_EQ(fs.Count(FsOp::Write), 2);  // 8000, then the missing 7000
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 20000u);
  EXPECT_EQ(bytes[4999], 0xAA);
  EXPECT_EQ(bytes[5000], 0);
  EXPECT_EQ(bytes[19999], 0);

  // A file already longer than asked for is neither written nor shortened. The count of 0 also
  // covers the WriteWholeFile call, so that helper's writes do not pass through the installed file
  // system.
  fs.ResetCounts();
  WriteWholeFile(path, std::vector<uint8_t>(30000, 1));
  EXPECT_EQ(ExtendFile(path, 20000), 0);
  EXPECT_EQ(fs.Count(FsOp::Write), 0);
  EXPECT_EQ(FileSizeByName(path), 30000);

  EXPECT_EQ(ExtendFile(dir.File("new"), 6), 0);  // creates the file
  EXPECT_EQ(ReadWholeFile(dir.File("new")), std::vector<uint8_t>(6, 0));
}

TEST(FileIoTest, SharingConflictsAreRetried) {
  TestDir dir;
  const std::string path = dir.File("data");
  WriteWholeFile(path, std::string("x"));
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);

  DosFile file;
  file.Assign(path);
  fs.FailAt(1, 5, FsOp::Open);  // one conflict, then the open works
  EXPECT_EQ(ResetRetry(file, 1), 0);
  EXPECT_EQ(fs.Count(FsOp::Open), 2);
  CloseFile(file);

  fs.ResetCounts();
  // The conflict now never ends, so the tries stop after ShareRetries opens and the last code, 5,
  // is returned. Without the reset the two opens from above would be added to the count.
  fs.FailAt(1, 5, FsOp::Open, /*persistent=*/true);
  EXPECT_EQ(ResetRetry(file, 1), 5);
  EXPECT_EQ(fs.Count(FsOp::Open), ShareRetries);

  fs.ResetCounts();
  fs.FailAt(1, 2, FsOp::Open, true);  // any other error ends at once
  EXPECT_EQ(ResetRetry(file, 1), 2);
  EXPECT_EQ(fs.Count(FsOp::Open), 1);
}

TEST(FileIoTest, RecordsCountInRecordSize) {
  TestDir dir;
  const std::string path = dir.File("records");
  WriteWholeFile(path, std::string("aaabbbcccd"));
  DosFile file;
  file.Assign(path);
  ASSERT_EQ(ResetRetry(file, 3), 0);
  // Ten bytes in records of 3 make three whole records; the trailing "d" is left out of the size.
  EXPECT_EQ(FileSizeRecords(file), 3);
  EXPECT_EQ(SeekFile(file, 1), 0);
  char buf[9] = {};
  // Reading from record 1 starts at byte 3, where 7 of the 9 requested bytes remain: two records
  // and one spare byte. A short read gives 0, so the caller has to look at got.
  uint32_t got = 0;
  ASSERT_EQ(ReadRecords(file, buf, 3, &got), 0);
  EXPECT_EQ(got, 2u);  // two whole records, the partial one is not counted
  EXPECT_EQ(std::string(buf, 6), "bbbccc");
  // Record 3 starts at byte 9, so the write covers the lone "d" and the file grows to 12 bytes.
  // Truncating at record 2 then leaves 2 * 3 = 6 bytes.
  ASSERT_EQ(SeekFile(file, 3), 0);
  ASSERT_EQ(WriteRecords(file, "XYZ", 1), 0);
  EXPECT_EQ(FilePosition(file), 4);
  ASSERT_EQ(SeekFile(file, 2), 0);
  EXPECT_EQ(TruncateFile(file), 0);
  EXPECT_EQ(FileSizeBytes(file), 6);
  EXPECT_EQ(CloseFile(file), 0);
  // The 7 is a marker: a failed read must set the count to 0 and not leave the old value. On a
  // closed file the record calls give 103, while locking gives 6.
  got = 7;
  EXPECT_EQ(ReadRecords(file, buf, 1, &got), 103);  // closed
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(WriteRecords(file, "XYZ", 1), 103);
  EXPECT_EQ(SeekFile(file, 0), 103);
  EXPECT_EQ(LockRegion(file, 0, 1), 6);
}

TEST(FileIoTest, RecordsAtAPositionGiveTheirCode) {
  TestDir dir;
  const std::string path = dir.File("records");
  WriteWholeFile(path, std::string("aaabbbccc"));
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  DosFile file;
  file.Assign(path);
  ASSERT_EQ(ResetRetry(file, 3), 0);
  char buf[6] = {};
  uint32_t got = 0;
  // Two records are requested at record 2 but only one exists. The position ends behind what was
  // really read, at 3, not at 4.
  ASSERT_EQ(ReadRecordsAt(file, 2, buf, 2, &got), 0);
  EXPECT_EQ(got, 1u);
  EXPECT_EQ(std::string(buf, 3), "ccc");
  EXPECT_EQ(FilePosition(file), 3);
  ASSERT_EQ(WriteRecordsAt(file, 1, "XYZ", 1), 0);
  EXPECT_EQ(FilePosition(file), 2);

  // A negative record number is refused with 131 for reading and writing alike, and got is again
  // cleared from its marker value.
  got = 7;
  EXPECT_EQ(ReadRecordsAt(file, -1, buf, 1, &got), 131);  // nothing read before 0
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(WriteRecordsAt(file, -1, "XYZ", 1), 131);
  fs.FailAt(1, 30, FsOp::Read);
  EXPECT_EQ(ReadRecordsAt(file, 0, buf, 1, &got), 30);
  fs.FailAt(1, 5, FsOp::Write, /*persistent=*/true);  // a conflict that never ends
  // Resetting the counts leaves the armed fault in place: the write still fails, and its tries are
  // counted from zero.
  fs.ResetCounts();
  EXPECT_EQ(WriteRecordsAt(file, 0, "XYZ", 1), 5);
  EXPECT_EQ(fs.Count(FsOp::Write), ShareRetries);
  fs.ClearFault();
  EXPECT_EQ(CloseFile(file), 0);
  // Only the write at record 1 shows. The refused write and the one that ran out of tries left no
  // bytes behind.
  EXPECT_EQ(ReadWholeFile(path),
            (std::vector<uint8_t>{'a', 'a', 'a', 'X', 'Y', 'Z', 'c', 'c', 'c'}));
}

TEST(FileIoTest, NamesMatchWithoutRegardToCase) {
  TestDir dir;
  ASSERT_TRUE(ForceDirectory(dir.File("Sub/Deeper")));
  WriteWholeFile(dir.File("Sub/Deeper/msginfo.bbs"), std::string("abc"));

  // Differs from the stored path in directory names as well as in the file name, so every
  // component has to be matched on its own.
  const std::string upper = dir.File("SUB/deeper/MSGINFO.BBS");
  EXPECT_TRUE(FileExists(upper));
  EXPECT_FALSE(DirectoryExists(upper));
  EXPECT_TRUE(DirectoryExists(dir.File("sub/DEEPER")));
  EXPECT_EQ(FileSizeByName(upper), 3);
  EXPECT_EQ(ResolvePathCase(upper), dir.File("Sub/Deeper/msginfo.bbs"));
  char buf[3];
  EXPECT_EQ(ReadFileAt(upper, buf, 3, 0), 0);

  // A new file in an existing directory of other spelling keeps its own name.
  EXPECT_EQ(WriteFileAt(dir.File("SUB/DEEPER/NEW.BBS"), "x", 1, 0), 0);
  EXPECT_TRUE(PathExists(dir.File("Sub/Deeper/NEW.BBS")));

  // Renaming never replaces, whatever the spelling of the target.
  WriteWholeFile(dir.File("Sub/tmp"), std::string("t"));
  // The target differs from msginfo.bbs only in case, yet counts as existing and gives 80. The
  // source must survive the refusal, because the next line renames it.
  EXPECT_EQ(RenameFile(dir.File("Sub/tmp"), dir.File("Sub/Deeper/MsgInfo.Bbs")), 80);
  EXPECT_EQ(RenameFile(dir.File("Sub/tmp"), dir.File("Sub/Deeper/other")), 0);
  EXPECT_EQ(EraseFile(dir.File("SUB/DEEPER/OTHER")), 0);
  // The first call removed the file, so the same name now gives 2, file not found.
  EXPECT_EQ(EraseFile(dir.File("SUB/DEEPER/OTHER")), 2);
}

TEST(FileIoTest, DirectoriesAndTemporaryNames) {
  TestDir dir;
  EXPECT_TRUE(ForceDirectory(dir.File("a/b/c")));
  EXPECT_TRUE(DirectoryExists(dir.File("a/b/c/")));
  EXPECT_FALSE(FileExists(dir.File("a/b")));
  EXPECT_EQ(FileSizeByName(dir.File("missing")), -1);

  std::string name = UniqueTempName(dir.File("a"));
  ASSERT_FALSE(name.empty());
  // rfind with start 0 can match only at the beginning, which makes this a test for the directory
  // prefix.
  EXPECT_EQ(name.rfind(dir.File("a/"), 0), 0u);
  EXPECT_FALSE(PathExists(name));  // the name is free, the file is gone

  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  // The single fault is used up by the first call; the second fails because the directory does not
  // exist. Both report it by an empty name, which callers must check before using it.
  fs.FailAt(1, 5, FsOp::CreateUnique);
  EXPECT_EQ(UniqueTempName(dir.File("a")), "");
  EXPECT_EQ(UniqueTempName(dir.File("not-there")), "");
}

TEST(FileIoTest, AWholeFileAppearsInOneStepAndNeverOverAnother) {
  TestDir dir;
  const std::string path = dir.File("base.jhr");
  ASSERT_EQ(CreateWholeFile(path, "neu", 3), 0);
  EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{'n', 'e', 'u'}));
  // Another creator finds it there, in any spelling, and changes nothing.
  EXPECT_EQ(CreateWholeFile(dir.File("BASE.JHR"), "zwei", 4), DosErrFileExists);
  EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{'n', 'e', 'u'}));
  // Exactly one name in the directory: neither the successful creation nor the refused one left a
  // temporary file.
  EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"base.jhr"});

  // A failed write leaves neither the file nor its temporary one.
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  fs.FailAt(1, DosErrDiskFull, FsOp::Write);
  EXPECT_EQ(CreateWholeFile(dir.File("other"), "x", 1), DosErrDiskFull);
  EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"base.jhr"});
}

// The writing flag decides between 29 and 30 for EIO. The errno value is streamed into the message
// so that a failing row can be told apart.
TEST(FileIoTest, ErrnoMapsToDosCodes) {
  struct Case {
    int err;
    bool writing;
    uint16_t code;
  } cases[] = {{ENOENT, false, 2},  {ENOTDIR, false, 3}, {EMFILE, false, 4}, {ENFILE, false, 4},
               {EACCES, false, 5},  {EPERM, true, 5},    {EROFS, true, 5},   {EBADF, false, 6},
               {ENOMEM, false, 8},  {EEXIST, true, 80},  {ENOSPC, true, 39}, {EIO, true, 29},
               {EIO, false, 30},    {ELOOP, false, 31}};
  for (const Case& c : cases) EXPECT_EQ(ErrnoToDos(c.err, c.writing), c.code) << c.err;
}

// Two handles in one process can conflict here because the locks belong to the open file, not to
// the process. Byte 406 is the last of the 407 bytes.
TEST(FileLockTest, LockHeldByAnotherHandleGivesUpWith33) {
  TestDir dir;
  const std::string path = dir.File("MSGINFO.BBS");
  WriteWholeFile(path, std::vector<uint8_t>(407, 0));
  DosFile holder, waiter;
  holder.Assign(path);
  waiter.Assign(path);
  ASSERT_EQ(ResetRetry(holder, 1), 0);
  ASSERT_EQ(ResetRetry(waiter, 1), 0);
  ASSERT_EQ(LockRegion(holder, 406, 1), 0);

  CountingPump pump;
  EXPECT_EQ(LockRegionRetry(waiter, 406, 1), 33);
  EXPECT_EQ(pump.calls, ShareRetries);  // a pause after every try, the last too
  EXPECT_EQ(pump.total_ms, ShareRetries * LockRetryDelayMs);
  EXPECT_EQ(LockRegion(waiter, 0, 1), 0);  // other bytes stay free

  // Once the holder lets go, the first try succeeds, so the number of pauses stays where the
  // failed wait left it.
  ASSERT_EQ(UnlockRegion(holder, 406, 1), 0);
  EXPECT_EQ(LockRegionRetry(waiter, 406, 1), 0);
  EXPECT_EQ(pump.calls, ShareRetries);
}

// The conflict must also be seen when the holder is another process using classic POSIX locks.
// Release returns after that process has ended, so the last try cannot race with its lock.
TEST(FileLockTest, LockHeldByAnotherProcess) {
  TestDir dir;
  const std::string path = dir.File("base.sqd");
  WriteWholeFile(path, std::vector<uint8_t>(16, 0));
  ForeignLock tosser(path, 0);  // a classic POSIX lock of another program
  ASSERT_TRUE(tosser.Held());

  DosFile file;
  file.Assign(path);
  ASSERT_EQ(ResetRetry(file, 1), 0);
  CountingPump pump;
  EXPECT_EQ(LockRegionRetry(file, 0, 1), 33);
  EXPECT_EQ(pump.calls, ShareRetries);

  tosser.Release();
  EXPECT_EQ(LockRegionRetry(file, 0, 1), 0);
}

TEST(FileLockTest, MissingLockSupportCountsAsSuccess) {
  TestDir dir;
  WriteWholeFile(dir.File("f"), std::string("x"));
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  DosFile file;
  file.Assign(dir.File("f"));
  ASSERT_EQ(ResetRetry(file, 1), 0);
  // Code 1 means that locking is not available; it is turned into 0 for locking and unlocking, so
  // that files stay usable on such a file system.
  fs.FailAt(1, 1, FsOp::Lock);
  EXPECT_EQ(LockRegionRetry(file, 0, 1), 0);
  fs.FailAt(1, 1, FsOp::Unlock);
  EXPECT_EQ(UnlockRegion(file, 0, 1), 0);
  fs.FailAt(1, 5, FsOp::Lock);  // other errors are passed up untouched
  EXPECT_EQ(LockRegionRetry(file, 0, 1), 5);
}
