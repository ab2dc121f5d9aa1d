// Bases written by real tossers (hpt, crashmail) and thinned by crashmaint,
// read in copies: numbers, counts, deletions marked in the header only,
// lengths past the text file, SEEN-BY and PATH after the text.
#include <gtest/gtest.h>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/realbases.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"

namespace {

std::unique_ptr<TMsgBase> OpenAt(const std::string& path) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase('J');
  base->AssignPath(path);
  EXPECT_EQ(base->OpenBase(), 0) << path;
  return base;
}

std::vector<std::string> LinesOf(TMsgBase& base, int32_t number) {
  base.SeekFrom(number);
  base.ReadHeader();
  return TextLines(base, 200, 2000);
}

class JamReal : public ::testing::Test {
 protected:
  void SetUp() override {
    hpt = CopyRealBases("hpt/msgbase", dir.Path());
    crashmail = CopyRealBases("crashmail/jam", dir.Path());
    if (hpt.empty() || crashmail.empty()) GTEST_SKIP() << kNoRealBases;
  }
  TestDir dir;
  std::string hpt, crashmail;
};

TEST_F(JamReal, EveryBaseOpensUnderItsOwnNameWithItsMessages) {
  const struct {
    std::string path;
    std::vector<int32_t> numbers;
  } cases[] = {
      {hpt + "/de.test.jam", {1, 2, 3, 4}},
      {hpt + "/killed.jam", {1, 3, 4}},
      {crashmail + "/de.test.umlaut", {1, 2, 3, 4, 5, 6, 7, 8}},
      {crashmail + "/fido_ger_auto", {1, 2}},
      {crashmail + "/bad", {1}},
      {crashmail + "/maintjam", {2, 4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    auto base = OpenAt(c.path);
    EXPECT_EQ(WalkNumbers(*base), c.numbers) << c.path;
    EXPECT_EQ(base->CountMessages(), static_cast<int32_t>(c.numbers.size())) << c.path;
    EXPECT_EQ(base->SeekLast(), c.numbers.back()) << c.path;
  }
}

// crashmaint marked 1 and 3 in their headers only and gave them lengths far
// past the text file; each still reads as its own text alone.
TEST_F(JamReal, MessagesThinnedByCrashmaint) {
  auto base = OpenAt(crashmail + "/maintjam");
  base->SeekFrom(3);
  base->SeekPrevious();
  EXPECT_EQ(base->GetMsgNumber(), 2);
  for (int32_t deleted : {1, 3}) {
    base->PutMsgPosition(deleted);
    base->ReadHeader();
    EXPECT_TRUE(base->GetDeletedFlag()) << deleted;
    // The same text as the message after it (but for the MSGID), once.
    std::vector<std::string> lines = TextLines(*base, 200, 2000);
    std::vector<std::string> next = LinesOf(*base, deleted + 1);
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              std::vector<std::string>(next.begin() + 1, next.end()))
        << deleted;
  }
}

TEST_F(JamReal, PersonalMailOfHpt) {
  auto base = OpenAt(hpt + "/killed.jam");
  EXPECT_EQ(PersonalNumbers(*base, "Erika Muster", "All"), (std::vector<int32_t>{1, 3}));
}

TEST_F(JamReal, SeenByAndPathFollowTheOrigin) {
  auto base = OpenAt(crashmail + "/de.test.umlaut");
  const std::vector<std::string> lines = LinesOf(*base, 2);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "\x01MSGID: 2:240/1.0 27aeff00");
  EXPECT_EQ(lines[1],
            "\x01"
            "CHRS: LATIN-1 2");
  EXPECT_TRUE(lines[lines.size() - 3].starts_with(" * Origin: ")) << lines[lines.size() - 3];
  EXPECT_EQ(lines[lines.size() - 2], "SEEN-BY: 240/1 5");
  EXPECT_EQ(lines.back(), "\x01PATH: 240/5");
}

}  // namespace
