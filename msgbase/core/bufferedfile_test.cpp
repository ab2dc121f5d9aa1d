/*
 * Runs TBufferedFile on files in a test directory, through a file system that counts operations
 * and can make one fail. Several tests open a file, reset the counts, work through the window and
 * then compare the counts, so a needless read or write fails them just as wrong bytes do. File
 * contents are compared after Close, when pending changes have been written.
 */
#include "msgbase/core/bufferedfile.h"

#include <gtest/gtest.h>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/testdir.h"

namespace {

class BufferedFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) { return dir.File(name); }
  TestDir dir;
  FaultInjectingFileSystem fs;
  // Declared after fs, so it is destroyed first and does not outlast the object it was given.
  ScopedFileSystem use{&fs};
};

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  // 7 is odd, so the values repeat only after 256 bytes and a window shifted by fewer shows up.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
  return v;
}

}  // namespace

TEST_F(BufferedFileTest, WrittenBytesAreReadFromTheWindow) {
  TBufferedFile f(4000);
  ASSERT_TRUE(f.Open(PathOf("1.msg"), OpenAccess::ReadWrite));
  std::vector<uint8_t> header = Pattern(190);
  fs.ResetCounts();
  ASSERT_TRUE(f.Write(header.data(), 190));
  ASSERT_TRUE(f.Seek(189));
  uint8_t b = 0;
  uint32_t got = 0;
  ASSERT_TRUE(f.Read(&b, 1, &got));
  EXPECT_EQ(got, 1u);
  EXPECT_EQ(b, header[189]);
  EXPECT_EQ(fs.Count(FsOp::Read), 0);
  EXPECT_EQ(fs.Count(FsOp::Write), 0);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(fs.Count(FsOp::Write), 1);
  EXPECT_EQ(ReadWholeFile(PathOf("1.msg")), header);
}

TEST_F(BufferedFileTest, AppendingByteByByteWritesOnlyWhenTheWindowIsFull) {
  TBufferedFile f(100);
  ASSERT_TRUE(f.Open(PathOf("t"), OpenAccess::ReadWrite));
  fs.ResetCounts();
  std::vector<uint8_t> text = Pattern(250);
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_TRUE(f.Seek(static_cast<int64_t>(i)));
    ASSERT_TRUE(f.Write(&text[i], 1));
  }
  // Two window moves flushed 99 bytes each; the rest waits for Close.
  EXPECT_EQ(fs.Count(FsOp::Write), 2);
  // After each move the window starts at the end of the file, where Fill asks for the size and
  // skips the read.
  EXPECT_EQ(fs.Count(FsOp::Read), 0);
  // Here KnownSize has grown only by the two flushes, to 2 * 99 = 198; the last 52 bytes are still
  // in the window.
  EXPECT_EQ(f.KnownSizeValue(), 198);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(ReadWholeFile(PathOf("t")), text);
}

TEST_F(BufferedFileTest, ReadAcrossTheWindowStopsAtTheEnd) {
  std::vector<uint8_t> data = Pattern(250);
  WriteWholeFile(PathOf("d"), data);
  TBufferedFile f(100);
  ASSERT_TRUE(f.Open(PathOf("d"), OpenAccess::ReadWrite));
  ASSERT_TRUE(f.Seek(150));
  std::vector<uint8_t> out(500, 0);
  uint32_t got = 0;
  fs.ResetCounts();
  ASSERT_TRUE(f.Read(out.data(), 500, &got));
  EXPECT_EQ(got, 100u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 100),
            std::vector<uint8_t>(data.begin() + 150, data.end()));
  EXPECT_EQ(fs.Count(FsOp::Read), 1);  // one window of 100 bytes
  EXPECT_EQ(f.Position(), 250);
}

TEST_F(BufferedFileTest, WholeWindowOverwriteIsNotReadFirst) {
  WriteWholeFile(PathOf("big"), std::vector<uint8_t>(10000, 0xEE));
  TBufferedFile f(1000);
  ASSERT_TRUE(f.Open(PathOf("big"), OpenAccess::ReadWrite));
  std::vector<uint8_t> data = Pattern(2500);
  fs.ResetCounts();
  ASSERT_TRUE(f.Seek(100));
  // The windows start at 100, 1100 and 2100. At 2100 only 500 bytes remain, less than the window
  // of 1000, so Fill loads it first and Close writes bytes 2600 to 3099 back unchanged.
  ASSERT_TRUE(f.Write(data.data(), 2500));
  // The first two windows are overwritten whole; only the last, partly
  // overwritten window is loaded.
  EXPECT_EQ(fs.Count(FsOp::Read), 1);
  ASSERT_TRUE(f.Close());
  std::vector<uint8_t> bytes = ReadWholeFile(PathOf("big"));
  ASSERT_EQ(bytes.size(), 10000u);
  EXPECT_EQ(bytes[99], 0xEE);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 100, bytes.begin() + 2600), data);
  EXPECT_EQ(bytes[2600], 0xEE);
}

TEST_F(BufferedFileTest, ClosedObjectRefusesEverything) {
  TBufferedFile f(100);
  uint8_t b = 0;
  // Not 0 at the start, to show that Read clears the count even when it refuses.
  uint32_t got = 7;
  EXPECT_FALSE(f.Read(&b, 1, &got));
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(f.Write(&b, 1));
  EXPECT_FALSE(f.Seek(0));
  EXPECT_EQ(f.FileSize(), -1);
}

TEST_F(BufferedFileTest, FileShortenedByAnotherProgramEndsTheRead) {
  WriteWholeFile(PathOf("s"), Pattern(300));
  TBufferedFile f(100);
  ASSERT_TRUE(f.Open(PathOf("s"), OpenAccess::ReadWrite));
  WriteWholeFile(PathOf("s"), Pattern(50));  // the tosser rewrote it shorter
  // KnownSize is still 300 here, so 120 seems to lie inside the file; only the load in Read finds
  // nothing there.
  ASSERT_TRUE(f.Seek(120));
  std::vector<uint8_t> out(100);
  uint32_t got = 5;
  f.Read(out.data(), 100, &got);
  EXPECT_EQ(got, 0u);
}

TEST_F(BufferedFileTest, FailedWriteBackIsReported) {
  TBufferedFile f(100);
  ASSERT_TRUE(f.Open(PathOf("w"), OpenAccess::ReadWrite));
  std::vector<uint8_t> data = Pattern(50);
  ASSERT_TRUE(f.Write(data.data(), 50));
  fs.FailAt(1, 39, FsOp::Write);
  EXPECT_FALSE(f.Seek(5000));  // moving the window needs the write-back
  EXPECT_EQ(f.LastError(), 39);
}

TEST_F(BufferedFileTest, SeekPastTheEndNeverHidesTheFilesBytes) {
  std::vector<uint8_t> data = Pattern(100);
  WriteWholeFile(PathOf("short"), data);
  TBufferedFile f(4000);
  ASSERT_TRUE(f.Open(PathOf("short"), OpenAccess::ReadWrite));
  // The window is empty and the file has 100 bytes, so Seek starts a new window at 190. Staying at
  // 0 would fill bytes 0 to 189 with zeros, and the write-back would put them over the file's
  // data.
  ASSERT_TRUE(f.Seek(190));  // past the end, the window not loaded yet
  uint8_t b = 0xFF;
  ASSERT_TRUE(f.Write(&b, 1));
  ASSERT_TRUE(f.Seek(50));
  uint8_t got = 0;
  uint32_t n = 0;
  ASSERT_TRUE(f.Read(&got, 1, &n));
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(got, data[50]);
  ASSERT_TRUE(f.Close());
  std::vector<uint8_t> bytes = ReadWholeFile(PathOf("short"));
  ASSERT_EQ(bytes.size(), 191u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100), data);
  EXPECT_EQ(bytes[190], 0xFF);
}
