/*
 * Checks the number table while empty, with the ascending numbers 3, 5, 9 and with the unordered
 * 7, 2, 5, so that both ways of searching are run.
 */
#include "reader/msgnumbertable.h"

#include <gtest/gtest.h>

TEST(MsgNumberTableTest, PositionsCountFromOneAndZeroStandsForMessageOne) {
  TMsgNumberTable table;
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[1], 0);
  table.Assign({3, 5, 9});
  EXPECT_EQ(table.Count(), 3u);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(table[2], 5);
  EXPECT_EQ(table[4], 0);
  struct Case {
    int32_t n;
    size_t from, of;
  } cases[] = {{1, 1, 0}, {3, 1, 1}, {4, 2, 0}, {9, 3, 3}, {10, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(table.PositionFrom(c.n), c.from) << c.n;
    EXPECT_EQ(table.PositionOf(c.n), c.of) << c.n;
  }
  // A damaged base that gives its numbers out of order.
  table.Assign({7, 2, 5});
  EXPECT_EQ(table.PositionOf(5), 3u);
  // Both 7 and 5 lie above 3; the smaller one, at position 3, wins.
  EXPECT_EQ(table.PositionFrom(3), 3u);
  EXPECT_EQ(table.PositionFrom(8), 0u);
}
