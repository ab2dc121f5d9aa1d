// Eight writer processes saving 60 messages each into one Hudson base while
// a ninth opens and walks it, starting from no base at all and from a base
// with messages on several boards.
#include <gtest/gtest.h>

#include "msgbase/core/concurrentwriters.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonfixture.h"
#include "msgbase/hudson/hudsonmsgbase.h"

namespace {

class HudsonConcurrentTest : public ::testing::TestWithParam<bool> {};

TEST_P(HudsonConcurrentTest, EverySaveIsStoredOnceWithItsOwnText) {
  const bool existing = GetParam();
  TestDir dir;
  const std::string base = dir.Path() + "/hmb";  // not there yet
  int before = 0;
  if (existing) {
    // Messages of board 1 and of another board that shares the files.
    for (int board : {1, 2, 1}) {
      THudsonMsgBase b;
      b.AssignPath(BoardPath(board, base));
      ASSERT_EQ(b.OpenBase(), 0);
      TestMessage m;
      m.Subject = "vorher " + std::to_string(before++);
      m.Text = ConcurrentText(m.Subject);
      ASSERT_EQ(Post(b, m), 0);
      b.CloseBase();
    }
  }
  ConcurrentPlan plan;
  plan.Make = [&] {
    auto b = std::make_unique<THudsonMsgBase>();
    b->AssignPath(BoardPath(1, base));
    return std::unique_ptr<TMsgBase>(std::move(b));
  };
  ConcurrentResult result = RunConcurrentWriters(plan);

  THudsonMsgBase b;
  b.AssignPath(BoardPath(1, base));
  EXPECT_EQ(b.CheckFiles(), 0);
  ASSERT_EQ(b.OpenBase(), 0);
  const int board1 = existing ? 2 : 0;
  ExpectEverySaveStoredOnce(plan, result, b, board1);
  const int saves = plan.Writers * plan.Saves;
  // The counters count every message once, and the numbers are 1, 2, ...
  InfoFields info = ReadInfo(base);
  EXPECT_EQ(info.Total, saves + before);
  EXPECT_EQ(info.High, saves + before);
  EXPECT_EQ(info.Board[1], saves + board1);
  EXPECT_EQ(b.CountMessages(), saves + board1);
  std::vector<IdxRecord> idx = ReadIdx(base);
  ASSERT_EQ(idx.size(), static_cast<size_t>(saves + before));
  for (size_t i = 0; i < idx.size(); ++i) EXPECT_EQ(idx[i].Number, i + 1);
}

INSTANTIATE_TEST_SUITE_P(FromNewAndExisting, HudsonConcurrentTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ExistingBase" : "NewBase");
                         });

}  // namespace
