// A base of thousands of messages: no index limit, whole walks, saves and
// deletes at both ends.
#include <gtest/gtest.h>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/squish/squishfixture.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squishtest;

namespace {

// Every tenth message goes to Sysop and the rest to Alle, which sets the count of personal
// messages checked below. The inner call passes a TestMessage and so reaches the shared Post, not
// this one.
uint16_t Post(TSquishMsgBase& b, int n) {
  return Post(b, TestMessage{.To = n % 10 == 0 ? "Sysop" : "Alle",
                             .Subject = "Nummer " + std::to_string(n),
                             .Date = "03-07-24",
                             .Text = "Nachricht " + std::to_string(n) + "\r"});
}

TEST(SquishLarge, SixThousandMessages) {
  TestDir dir;
  std::string base = dir.File("gross");
  {
    TSquishMsgBase b;
    b.AssignPath(base);
    ASSERT_EQ(b.CreateBase(0, 0), 0);
    ASSERT_EQ(b.OpenBase(), 0);
    // The caller's lock spans the whole loop, while the saves and deletes further down run without
    // one.
    ASSERT_TRUE(b.LockBase());
    for (int n = 1; n <= 6000; ++n) ASSERT_EQ(Post(b, n), 0) << n;
    b.UnlockBase();
  }
  EXPECT_EQ(ReadIndex(ReadWholeFile(base + ".sqi")).size(), 6000u);

  TSquishMsgBase b;
  b.AssignPath(base);
  ASSERT_EQ(b.OpenBase(), 0);
  EXPECT_EQ(b.CountMessages(), 6000);
  int count = 0;
  for (b.SeekFrom(0); b.Found(); b.SeekNext()) {
    ++count;
    ASSERT_EQ(b.GetMsgNumber(), count);
  }
  EXPECT_EQ(count, 6000);
  b.SeekFrom(5999);
  b.ReadHeader();
  EXPECT_EQ(b.GetSubject(), "Nummer 5999");
  b.RewindText();
  EXPECT_EQ(b.NextTextLine(79), "Nachricht 5999");
  int personal = 0;
  // 6000 / 10 = 600 messages go to Sysop, and SYSOP has to find them, so case does not count.
  for (b.FindPersonalFirst("SYSOP", ""); b.PersonalFound(); b.FindPersonalNext()) ++personal;
  EXPECT_EQ(personal, 600);

  // Saving and deleting without a lock of the caller's, at both ends.
  ASSERT_EQ(Post(b, 6001), 0);
  EXPECT_EQ(b.GetMsgNumber(), 6001);
  for (int32_t n : {1, 3000, 6001}) {
    b.SeekFrom(n);
    // With message 1 gone, SeekFrom(3000) still has to land on number 3000: it goes by number, not
    // by place in the index.
    ASSERT_EQ(b.GetMsgNumber(), n);
    EXPECT_EQ(b.DeleteMessage(), 0) << n;
  }
  b.CloseBase();

  TSquishMsgBase r;
  r.AssignPath(base);
  ASSERT_EQ(r.OpenBase(), 0);
  std::vector<int32_t> ids;
  for (r.SeekFrom(0); r.Found(); r.SeekNext()) ids.push_back(r.GetMsgNumber());
  // 6001 saved less 3 deleted leaves 5998.
  ASSERT_EQ(ids.size(), 5998u);
  EXPECT_EQ(ids.front(), 2);
  EXPECT_EQ(ids.back(), 6000);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 3000), 0);
  // The high number stays at 6001 though that message is gone and 6000 is the last one left.
  EXPECT_EQ(r.GetHighMsgNumber(), 6001);
  std::vector<uint8_t> sqd = ReadWholeFile(base + ".sqd");
  EXPECT_EQ(WalkChain(sqd, GetU32At(sqd, BeginFrameAt)).size(), 5998u);
  EXPECT_EQ(WalkChain(sqd, GetU32At(sqd, FreeFrameAt)).size(), 3u);
}

}  // namespace
