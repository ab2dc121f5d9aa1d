// Seeking over the index of a base shared by several boards.
#include <gtest/gtest.h>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonfixture.h"
#include "msgbase/hudson/hudsonmsgbase.h"

namespace {

// Boards 1 and 2 interleaved in file order, a deleted message of board 2
// among them; the highest number belongs to board 1.
void WriteInterleaved(const std::string& dir) {
  // Records keep their place when deleted, so number 5 is at position 4, and number 9 at position
  // 6 because 7 and 8 do not exist.
  HudsonFixture fx;
  fx.Add({.Number = 1, .Board = 1})
      .Add({.Number = 2, .Board = 2})
      .Add({.Number = 3, .Board = 2, .Deleted = true})
      .Add({.Number = 4, .Board = 1})
      .Add({.Number = 5, .Board = 2})
      .Add({.Number = 6, .Board = 2})
      .Add({.Number = 9, .Board = 1});
  fx.Write(dir);
}

// Seeking sets only the position, so each header is read before its number is asked for. The limit
// of 100 turns a walk that never ends into a failed comparison instead of a hang.
std::vector<int32_t> WalkForward(THudsonMsgBase& base, int32_t from) {
  std::vector<int32_t> numbers;
  for (base.SeekFrom(from); base.Found() && numbers.size() < 100; base.SeekNext()) {
    base.ReadHeader();
    numbers.push_back(base.GetMsgNumber());
  }
  return numbers;
}

// This starts where the base stands and lists that message first, so the caller must have sought
// before.
std::vector<int32_t> WalkBack(THudsonMsgBase& base) {
  std::vector<int32_t> numbers;
  for (; base.Found() && numbers.size() < 100; base.SeekPrevious()) {
    base.ReadHeader();
    numbers.push_back(base.GetMsgNumber());
  }
  return numbers;
}

// Both objects are open on the same files at once, each with a window and position of its own.
class HudsonSeekTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteInterleaved(dir.Path());
    board1.AssignPath(BoardPath(1, dir.Path()));
    board2.AssignPath(BoardPath(2, dir.Path()));
    ASSERT_EQ(board1.OpenBase(), 0);
    ASSERT_EQ(board2.OpenBase(), 0);
  }
  TestDir dir;
  THudsonMsgBase board1, board2;
};

TEST_F(HudsonSeekTest, WalkVisitsOnlyTheBoardsLiveMessagesInFileOrder) {
  EXPECT_EQ(WalkForward(board2, 1), (std::vector<int32_t>{2, 5, 6}));
  EXPECT_EQ(WalkForward(board1, 1), (std::vector<int32_t>{1, 4, 9}));
  // The highest number is 9 for board 2 as well, though its own last message is 6. SeekLast has to
  // cope with that.
  EXPECT_EQ(board2.GetHighMsgNumber(), 9);  // the whole base's
  EXPECT_EQ(board1.GetHighMsgNumber(), 9);
  EXPECT_EQ(board2.CountMessages(), 3);
}

TEST_F(HudsonSeekTest, SeekFromPositionsOnTheFirstNumberAtOrAbove) {
  struct Case {
    int32_t from;
    int32_t number;  // 0: nothing found
    int32_t position;
  };
  // The numbers -5 and 70000 lie outside the 16 bits of the index. Cut to 16 bits, -5 would become
  // 65531 and find nothing, but it must find the first message.
  const Case cases[] = {{0, 2, 1}, {1, 2, 1}, {2, 2, 1}, {3, 5, 4}, {6, 6, 5},
                        {7, 0, 0}, {9, 0, 0}, {-5, 2, 1}, {70000, 0, 0}};
  for (const Case& c : cases) {
    board2.SeekFrom(c.from);
    EXPECT_EQ(board2.Found(), c.number != 0) << c.from;
    if (c.number == 0) continue;
    EXPECT_EQ(board2.GetMsgPosition(), c.position) << c.from;
    board2.ReadHeader();
    EXPECT_EQ(board2.GetMsgNumber(), c.number) << c.from;
    EXPECT_EQ(board2.GetSubArea(), 2) << c.from;
  }
}

TEST_F(HudsonSeekTest, SeekPreviousAfterAFailedSeekFromFindsTheNumberBelow) {
  board2.SeekFrom(7);  // nothing at or above 7 on board 2
  EXPECT_FALSE(board2.Found());
  // The failed search has run past the last record but kept 7 as its reference. Stepping back
  // reloads the seven records, passes over board 1's 9 and stops at 6.
  board2.SeekPrevious();
  EXPECT_EQ(WalkBack(board2), (std::vector<int32_t>{6, 5, 2}));
  EXPECT_FALSE(board2.Found());
  // At the start of the index a repeated step back must end again as not found, without looping or
  // wrapping round.
  board2.SeekPrevious();
  EXPECT_FALSE(board2.Found());

  // Board 1 has no 5, so this lands on 9, and the step back then gives 4.
  board1.SeekFrom(5);
  board1.SeekPrevious();
  board1.ReadHeader();
  EXPECT_EQ(board1.GetMsgNumber(), 4);  // n - 1
}

TEST_F(HudsonSeekTest, SeekLastFindsTheBoardsLastWhenTheHighestIsElsewhere) {
  // SeekLast starts from 9, which is board 1's, finds nothing for board 2 and steps back to 6. For
  // board 1 the first seek already succeeds.
  EXPECT_EQ(board2.SeekLast(), 6);
  EXPECT_TRUE(board2.Found());
  board2.ReadHeader();
  EXPECT_EQ(board2.GetMsgNumber(), 6);
  EXPECT_EQ(board1.SeekLast(), 9);
  THudsonMsgBase empty;
  empty.AssignPath(BoardPath(3, dir.Path()));
  ASSERT_EQ(empty.OpenBase(), 0);
  EXPECT_EQ(empty.SeekLast(), 0);
  EXPECT_FALSE(empty.Found());
}

TEST_F(HudsonSeekTest, PositionRoundTripsAndSeekingNeedsAnOpenBase) {
  board2.SeekFrom(5);
  int32_t pos = board2.GetMsgPosition();
  board2.SeekFrom(0);
  // ReadHeader goes by the position alone, so a saved one is enough to return to a message after
  // the walk has moved elsewhere.
  board2.PutMsgPosition(pos);
  board2.ReadHeader();
  EXPECT_EQ(board2.GetMsgNumber(), 5);
  board2.CloseBase();
  board2.SeekFrom(0);
  EXPECT_FALSE(board2.Found());
  board2.SeekPrevious();
  EXPECT_FALSE(board2.Found());
}

TEST(HudsonLargeBaseTest, ThousandsOfMessagesWalkedOneReadPer250Records) {
  TestDir dir;
  const int kMessages = 6000;
  HudsonFixture fx;
  std::vector<int32_t> board2;
  for (int n = 1; n <= kMessages; ++n) {
    // The boards take turns: n = 1 goes to board 2, n = 2 to board 3 and n = 3 to board 1. A
    // seventh of the numbers is deleted on top of that.
    uint8_t board = static_cast<uint8_t>(1 + n % 3);
    bool deleted = n % 7 == 0;
    fx.Add({.Number = static_cast<uint16_t>(n), .Board = board, .Text = "x\r", .Deleted = deleted});
    if (board == 2 && !deleted) board2.push_back(n);
  }
  fx.Write(dir.Path());
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  THudsonMsgBase base;
  base.AssignPath(BoardPath(2, dir.Path()));
  ASSERT_EQ(base.OpenBase(), 0);
  // Resetting after OpenBase keeps the reads of opening out of the count.
  fs.ResetCounts();
  std::vector<int32_t> seen;
  for (base.SeekFrom(1); base.Found(); base.SeekNext()) {
    // The numbers run from 1 without a gap, so the position gives the number. Reading headers here
    // would add to the reads being counted.
    seen.push_back(base.GetMsgPosition() + 1);  // position k holds number k + 1
  }
  EXPECT_EQ(seen, board2);
  // 6000 records in windows of 250 make 24 reads. The upper bounds leave a few spare, but a read
  // per message would far exceed them.
  EXPECT_GE(fs.Count(FsOp::Read), kMessages / 250);
  EXPECT_LE(fs.Count(FsOp::Read), kMessages / 250 + 3);

  // No number reaches 6001, so this leaves the walk at the end of the index, ready to be followed
  // backwards.
  base.SeekFrom(kMessages + 1);
  fs.ResetCounts();
  std::vector<int32_t> back;
  for (base.SeekPrevious(); base.Found(); base.SeekPrevious()) back.push_back(base.GetMsgPosition() + 1);
  EXPECT_EQ(back, std::vector<int32_t>(board2.rbegin(), board2.rend()));
  EXPECT_LE(fs.Count(FsOp::Read), kMessages / 250 + 4);

  base.SeekFrom(5000);
  base.ReadHeader();
  // 5000 is on board 3 and 5001 on board 1, and 5002 is not a multiple of 7, so it is live.
  EXPECT_EQ(base.GetMsgNumber(), 5002);  // board 2 holds the numbers n with n % 3 == 1
  EXPECT_EQ(base.SeekLast(), board2.back());
}

}  // namespace
