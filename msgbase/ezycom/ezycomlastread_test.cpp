// The last-read words in LastComb.Bbs of the base directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/core/bytes.h"
#include "msgbase/ezycom/ezycomfixture.h"
#include "msgbase/ezycom/ezycommsgbase.h"

// PutLastRead opens the file for reading and writing and returns when that fails, so with no file
// the 25 is dropped without an error.
TEST(EzycomLastReadTest, NoFileGivesZeroAndIsNotCreated) {
  EzyTestBase dir;
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetLastRead(0), 0);
  base->PutLastRead(0, 25);
  EXPECT_FALSE(PathExists(dir.BaseFile("LastComb.Bbs")));
  EXPECT_EQ(base->GetLastRead(0), 0);
}

TEST(EzycomLastReadTest, StoredWordIsTheNumberPlusOne) {
  struct Case {
    int area;
    size_t offset;  // byte offset of the area's word
  };
  // The offset is 2 * (area + (area - 1) / 16) in whole-number division. Area 17 gives 2 * (17 +
  // 1) = 36, and area 101 gives 2 * (101 + 6) = 214, well inside the 400 bytes written below.
  for (Case c : {Case{7, 14}, Case{1, 2}, Case{17, 36}, Case{101, 2 * (101 + 6)}}) {
    EzyTestBase dir(c.area);
    // The filler is not zero, so a write of any other value to a neighbouring word shows up when
    // the whole file is compared.
    std::vector<uint8_t> file(400, 0xAA);
    WriteWholeFile(dir.BaseFile("LastComb.Bbs"), file);
    auto base = dir.Open();
    ASSERT_NE(base, nullptr);
    base->PutLastRead(0, 25);
    std::vector<uint8_t> after = ReadWholeFile(dir.BaseFile("LastComb.Bbs"));
    EXPECT_EQ(GetU16(&after[c.offset]), 26) << c.area;
    PutU16(&file[c.offset], 26);
    EXPECT_EQ(after, file) << c.area;  // no other word touched
    EXPECT_EQ(base->GetLastRead(0), 25);
    EXPECT_EQ(base->GetLastRead(3), 25);  // one word for every user index

    // Number 0 is stored as word 1, which reads back as 1 - 1 = 0. A word of 0 also reads as 0, so
    // both forms are checked.
    base->PutLastRead(0, 0);
    EXPECT_EQ(base->GetLastRead(0), 0);
    PutU16(&after[c.offset], 0);  // none stored
    WriteWholeFile(dir.BaseFile("LastComb.Bbs"), after);
    EXPECT_EQ(base->GetLastRead(0), 0);
  }
}

TEST(EzycomLastReadTest, ShortFileGivesZeroAndGrowsOnWrite) {
  EzyTestBase dir(7);
  // Area 7 has its word at byte 14, past the end of these four bytes, so the read gets nothing.
  WriteWholeFile(dir.BaseFile("LastComb.Bbs"), std::vector<uint8_t>{5, 0, 5, 0});
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetLastRead(0), 0);
  // Byte 14 is there but byte 15 is not. GetLastRead needs both bytes and gives 0 rather than a
  // number built from one. The write below then puts two bytes at offset 14, which makes the size
  // 16.
  WriteWholeFile(dir.BaseFile("LastComb.Bbs"), std::vector<uint8_t>(15, 9));  // half a word
  EXPECT_EQ(base->GetLastRead(0), 0);
  base->PutLastRead(0, 4);
  EXPECT_EQ(base->GetLastRead(0), 4);
  EXPECT_EQ(ReadWholeFile(dir.BaseFile("LastComb.Bbs")).size(), 16u);
}

TEST(EzycomLastReadTest, FileComesFromTheBaseDirectoryNotTheWorkingDirectory) {
  EzyTestBase dir(7);
  EzyTestBase elsewhere(7);
  std::vector<uint8_t> words(64, 0);
  // Read from the wrong directory, this word would give 10 instead of 0.
  PutU16(&words[14], 11);
  WriteWholeFile(elsewhere.BaseFile("LastComb.Bbs"), words);
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.BaseDir());
  auto base = dir.Open();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetLastRead(0), 0);
  PutU16(&words[14], 3);
  WriteWholeFile(dir.BaseFile("LastComb.Bbs"), words);
  EXPECT_EQ(base->GetLastRead(0), 2);
  std::filesystem::current_path(old);
}
