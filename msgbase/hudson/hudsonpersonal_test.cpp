// The personal-mail search and the last-read records.
#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonfixture.h"
#include "msgbase/hudson/hudsonmsgbase.h"

namespace {

// The fixture sets one near miss beside each kind of hit: another board, received, deleted and a
// trailing blank must stay out, while case must not matter.
TEST(HudsonPersonalTest, FindsUnreceivedMailForEitherNameOnTheBoard) {
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 1, .Board = 1, .To = "Anna Alt"})
      .Add({.Number = 2, .Board = 1, .To = "ANNA ALT"})
      .Add({.Number = 3, .Board = 2, .To = "Anna Alt"})      // another board
      .Add({.Number = 4, .Board = 1, .To = "Sysop"})
      .Add({.Number = 5, .Board = 1, .To = "Anna Alt", .MsgAttr = 0x10})  // received
      .Add({.Number = 6, .Board = 1, .To = "Anna Alt", .Deleted = true})
      .Add({.Number = 7, .Board = 1, .To = "Anna Alt "})     // not equal
      .Add({.Number = 8, .Board = 1, .To = "sysop"});
  // These records push number 241 to index 240, so the search has to load its third window of 100
  // to reach it.
  for (int n = 9; n <= 240; ++n) fx.Add({.Number = static_cast<uint16_t>(n), .To = "Other"});
  fx.Add({.Number = 241, .Board = 1, .To = "anna alt"});  // beyond the first 100 records
  fx.Write(dir.Path());
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);

  base.SeekFrom(4);
  // The blanks around the first name are trimmed by the search, unlike the stored one of number 7.
  // Hits for both names come in file order, not name by name.
  EXPECT_EQ(PersonalNumbers(base, "  anna alt ", "SYSOP"), (std::vector<int32_t>{1, 2, 4, 8, 241}));
  EXPECT_TRUE(base.Found());  // the seeking state is its own
  EXPECT_FALSE(base.PersonalFound());
  EXPECT_EQ(PersonalNumbers(base, "Nobody", "Noone"), std::vector<int32_t>{});

  // Marked received, a message is no longer found.
  base.FindPersonalFirst("Sysop", "Sysop");
  // The first hit is number 4, and the search has left its header in memory, so the flag can be
  // set and written without another seek.
  ASSERT_TRUE(base.PersonalFound());
  base.PutReceivedFlag(true);
  base.RewriteHeader();
  EXPECT_EQ(PersonalNumbers(base, "Sysop", ""), (std::vector<int32_t>{8}));
}

// Two boards work on the same file here, so a write for one must keep the word of the other in the
// same user's record.
TEST(HudsonLastReadTest, RecordsPerUserAndWordsPerBoard) {
  TestDir dir;
  THudsonMsgBase board7, board200;
  board7.AssignPath(BoardPath(7, dir.Path()));
  board200.AssignPath(BoardPath(200, dir.Path()));
  ASSERT_EQ(board7.OpenBase(), 0);
  ASSERT_EQ(board200.OpenBase(), 0);
  EXPECT_EQ(board7.GetLastRead(0), 0);  // no file

  board7.PutLastRead(3, 0x10042);
  std::vector<uint8_t> file = ReadWholeFile(BaseFile(dir.Path(), "LastRead.Bbs"));
  // User 3 has the fourth record, so the missing file is created with 4 * 400 bytes, those of
  // users 0 to 2 being zero.
  ASSERT_EQ(file.size(), 1600u);
  std::vector<uint8_t> expected(1600, 0);
  expected[3 * 400 + 12] = 0x42;  // board 7: the seventh word, low 16 bits
  expected[3 * 400 + 13] = 0x00;
  EXPECT_EQ(file, expected);
  EXPECT_EQ(board7.GetLastRead(3), 0x42);
  EXPECT_EQ(board7.GetLastRead(2), 0);
  EXPECT_EQ(board7.GetLastRead(4), 0);  // beyond the file
  EXPECT_EQ(board7.GetLastRead(-1), 0);

  // User 0 already lies inside the file, so these two writes change words in place and the size
  // stays at 1600.
  board200.PutLastRead(0, 513);
  board7.PutLastRead(0, 9);
  EXPECT_EQ(board200.GetLastRead(0), 513);
  EXPECT_EQ(board7.GetLastRead(0), 9);
  EXPECT_EQ(ReadWholeFile(BaseFile(dir.Path(), "LastRead.Bbs")).size(), 1600u);
  std::array<uint8_t, 400> record;
  board7.ReadLastReadRecord(0, record);
  // 513 is 0x0201: the low byte 1 comes first at 398, the high byte 2 at 399.
  EXPECT_EQ(record[398], 513 & 0xFF);
  EXPECT_EQ(record[399], 513 >> 8);
  // The array still holds user 0's words, so this also shows that a missing record clears what the
  // caller passed in.
  board7.ReadLastReadRecord(9, record);
  EXPECT_EQ(record, (std::array<uint8_t, 400>{}));

  board7.PutLastRead(-2, 5);  // no such user: nothing written
  EXPECT_EQ(ReadWholeFile(BaseFile(dir.Path(), "LastRead.Bbs")).size(), 1600u);
}

TEST(HudsonLastReadTest, ShortFileCountsAsZeroAndIsExtendedForWriting) {
  TestDir dir;
  // 500 bytes hold record 0 whole and the first 100 bytes of record 1.
  WriteWholeFile(dir.File("lastread.bbs"), std::vector<uint8_t>(500, 0xAA));
  THudsonMsgBase base;
  base.AssignPath(BoardPath(1, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  EXPECT_EQ(base.GetLastRead(0), 0xAAAA);
  EXPECT_EQ(base.GetLastRead(1), 0);  // record 1 is not complete
  base.PutLastRead(1, 77);
  std::vector<uint8_t> file = ReadWholeFile(dir.File("lastread.bbs"));
  ASSERT_EQ(file.size(), 800u);
  // Board 1 owns only bytes 400 and 401 of record 1. Byte 402 was in the short file and must
  // survive, while byte 500 is the first one added.
  EXPECT_EQ(file[402], 0xAA);  // what was there stays
  EXPECT_EQ(file[500], 0);
  EXPECT_EQ(base.GetLastRead(1), 77);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    files += e.path().filename() == "lastread.bbs" || e.path().filename() == "LastRead.Bbs";
  }
  EXPECT_EQ(files, 1);  // the existing spelling is used, no second file
}

TEST(HudsonBoardsTest, HighestPerBoardAndIndexCount) {
  TestDir dir;
  HudsonFixture fx;
  fx.Add({.Number = 4, .Board = 1})
      .Add({.Number = 9, .Board = 200})
      .Add({.Number = 11, .Board = 1, .Deleted = true})
      .Add({.Number = 12, .Board = 0})    // outside the boards
      .Add({.Number = 13, .Board = 201})
      .Add({.Number = 7, .Board = 1});
  fx.Write(dir.Path());
  THudsonMsgBase base;
  EXPECT_EQ(base.GetIndexRecordCount(), 0);  // no directory yet
  // The base is given a path but never opened, and both the count and the highest numbers are
  // still expected from the files.
  base.AssignPath(BoardPath(1, dir.Path()));
  EXPECT_EQ(base.GetIndexRecordCount(), 6);
  std::array<uint16_t, 200> highest;
  // The old values must not show through: boards without messages have to come back as 0, not 5.
  highest.fill(5);
  base.GetHighestPerBoard(highest);
  std::array<uint16_t, 200> expected{};
  // Board b is at index b - 1. Board 1 gives 7 although the deleted 11 is higher, and boards 0 and
  // 201 have no place in the array.
  expected[0] = 7;
  expected[199] = 9;
  EXPECT_EQ(highest, expected);
}

}  // namespace
