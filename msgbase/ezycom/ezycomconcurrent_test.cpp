// Eight writer processes saving 60 messages each into one Ezycom area while
// a ninth opens and walks it, starting from no base at all and from an area
// with messages.
#include <gtest/gtest.h>

#include "msgbase/core/bytes.h"
#include "msgbase/core/concurrentwriters.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/ezycom/ezycomfixture.h"

namespace {

class EzycomConcurrentTest : public ::testing::TestWithParam<bool> {};

TEST_P(EzycomConcurrentTest, EverySaveIsStoredOnceWithItsOwnText) {
  const bool existing = GetParam();
  EzyTestBase dir(7, /*makeAreaDir=*/false);
  const std::string location = dir.Location() + "/ezy";  // not there yet
  int before = 0;
  if (existing) {
    TEzycomMsgBase base;
    base.AssignPath(location);
    ASSERT_EQ(base.OpenBase(), 0);
    for (; before < 3; ++before) {
      TestMessage m;
      m.Subject = "vorher " + std::to_string(before);
      m.Text = ConcurrentText(m.Subject);
      ASSERT_EQ(Post(base, m), 0);
    }
    base.SeekFrom(2);
    ASSERT_EQ(base.DeleteMessage(), 0);  // walks pass over it
    base.CloseBase();
  }
  ConcurrentPlan plan;
  plan.Make = [&] {
    auto b = std::make_unique<TEzycomMsgBase>();
    b->AssignPath(location);
    return std::unique_ptr<TMsgBase>(std::move(b));
  };
  ConcurrentResult result = RunConcurrentWriters(plan);

  TEzycomMsgBase base;
  base.AssignPath(location);
  ASSERT_EQ(base.OpenBase(), 0);
  ExpectEverySaveStoredOnce(plan, result, base, existing ? 2 : 0);
  const int saves = plan.Writers * plan.Saves;
  const int live = saves + (existing ? 2 : 0);
  EXPECT_EQ(base.CountMessages(), live);
  EXPECT_EQ(base.GetHighMsgNumber(), saves + before);
  // Every save counted once, and one recipient index entry per message,
  // each with its own number.
  const std::string ezy = dir.BaseDir() + "ezy/";
  EXPECT_EQ(GetU16At(ReadWholeFile(ezy + "MSGCOUNT.BBS"), 2 * 6), saves + before);
  std::vector<uint8_t> fast = ReadWholeFile(ezy + "MSGFAST.BBS");
  ASSERT_EQ(fast.size(), 8u * (saves + before));
  std::vector<bool> numbers(saves + before + 1, false);
  for (size_t i = 0; i < fast.size(); i += 8) {
    uint16_t number = GetU16At(fast, i + 6);
    ASSERT_LE(number, saves + before);
    EXPECT_FALSE(numbers[number]) << number;
    numbers[number] = true;
  }
}

INSTANTIATE_TEST_SUITE_P(FromNewAndExisting, EzycomConcurrentTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ExistingArea" : "NewBase");
                         });

}  // namespace
