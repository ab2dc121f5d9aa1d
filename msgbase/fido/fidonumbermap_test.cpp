// The directory scan, seeking over the number map, the spelling of new
// message files and creating an area.
#include "msgbase/fido/fidonumbermap.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/factory.h"
#include "msgbase/fido/fidofixture.h"

namespace {

// The fixture is built anew for each test, so the files one test puts into dir do not reach the
// next.
class FidoDirectoryTest : public ::testing::Test {
 protected:
  // The content is a default stored message, because these tests turn on the file name alone.
  void Put(const std::string& name) { WriteMessageFile(dir, name, StoredMessage{}); }
  // Composes and stores a minimal message; the save result.
  static uint16_t Post(TMsgBase& base) { return ::Post(base, TestMessage{.Subject = "neu"}); }
  TestDir dir;
};

TEST_F(FidoDirectoryTest, EmptyDirectoryHasNoMessagesAndTheFirstIsOne) {
  OpenedBase base(dir.Path());
  EXPECT_EQ(base.OpenResult, 0);
  EXPECT_EQ(base->GetHighMsgNumber(), 0);
  EXPECT_EQ(base->CountMessages(), 0);
  base->SeekFrom(1);
  EXPECT_FALSE(base->Found());
  EXPECT_EQ(base->SeekLast(), 0);
  EXPECT_FALSE(base->Found());
  ASSERT_EQ(Post(*base.Base), 0);
  // A saved message becomes the current one without a seek.
  EXPECT_EQ(base->GetMsgNumber(), 1);
  EXPECT_TRUE(PathExists(dir.File("1.msg")));
}

TEST_F(FidoDirectoryTest, SeeksWalkTheNumbersPresent) {
  for (const char* n : {"1.MSG", "2.MSG", "5.MSG"}) Put(n);
  OpenedBase base(dir.Path());
  // Number 3 is absent, so the seek settles on the next one present, 5.
  base->SeekFrom(3);
  EXPECT_EQ(base->GetMsgNumber(), 5);
  base->SeekNext();
  EXPECT_FALSE(base->Found());
  base->SeekFrom(5);
  base->SeekPrevious();
  EXPECT_EQ(base->GetMsgNumber(), 2);
  // The first step goes from 2 to 1, the second runs off the front and leaves no current message.
  base->SeekPrevious();
  base->SeekPrevious();
  EXPECT_FALSE(base->Found());
  base->SeekPrevious();  // stays without a current message
  EXPECT_EQ(base->GetMsgNumber(), 0);
  EXPECT_EQ(base->SeekLast(), 5);
  // A start at or below the lowest number finds the first message, negative values included.
  for (int from : {0, 1, -7}) {
    base->SeekFrom(from);
    EXPECT_EQ(base->GetMsgNumber(), 1) << from;
  }
  base->SeekFrom(40000);
  EXPECT_FALSE(base->Found());
  EXPECT_EQ(base->CountMessages(), 3);
  EXPECT_EQ(base->GetHighMsgNumber(), 5);
}

TEST_F(FidoDirectoryTest, ScanTakesOnlyMessageFilesInAnyLetterCase) {
  // The refused names each break one rule: 0 and 32000 are out of range, ".7.msg" is hidden,
  // "3.msg.bak" and "4.txt" have the wrong extension, and letters or signs are not digits.
  for (const char* n : {"0.MSG", "32000.MSG", "ABC.MSG", ".7.msg", "3.msg.bak", "4.txt", "-6.msg",
                        "+9.msg", "12.msg", "13.MSG", "14.Msg", "31999.msg"}) {
    Put(n);
  }
  // A directory with a valid message name must not be counted, so 8 is missing from the expected
  // list.
  ASSERT_EQ(::mkdir(dir.File("8.msg").c_str(), 0755), 0);
  OpenedBase base(dir.Path());
  std::vector<int32_t> numbers;
  for (base->SeekFrom(1); base->Found(); base->SeekNext()) numbers.push_back(base->GetMsgNumber());
  EXPECT_EQ(numbers, (std::vector<int32_t>{12, 13, 14, 31999}));
  // Each of them reads, whatever the spelling of its name.
  for (int32_t n : numbers) {
    // Two of the four names end in ".msg", so that becomes the extension, and 13.MSG and 14.Msg
    // can be opened only through the names the scan remembered.
    base->SeekFrom(n);
    base->ReadHeader();
    EXPECT_EQ(base->GetFromName(), "Hans Meier") << n;
    // The deleted flag reports that the message file is gone, so false shows that the number led
    // to an existing file.
    EXPECT_FALSE(base->GetDeletedFlag()) << n;
  }
}

TEST_F(FidoDirectoryTest, NameWithLeadingZerosIsReadUnderItsNumber) {
  // The name rebuilt from the number would be 7.msg, which does not exist; reading and deleting
  // must both use the remembered 007.msg.
  Put("007.msg");
  OpenedBase base(dir.Path());
  base->SeekFrom(1);
  ASSERT_EQ(base->GetMsgNumber(), 7);
  base->ReadHeader();
  EXPECT_EQ(base->ReadErrorCode(), 0);
  EXPECT_EQ(base->GetToName(), "Erika Muster");
  EXPECT_EQ(base->DeleteMessage(), 0);
  EXPECT_FALSE(PathExists(dir.File("007.msg")));
}

TEST_F(FidoDirectoryTest, NewFilesTakeTheSpellingOfTheDirectory) {
  struct Case {
    std::vector<std::string> existing;
    std::string expected;
  };
  // The fourth case is decided by majority, two ".MSG" against one ".msg". The fifth is a tie,
  // which goes to lower case.
  const Case cases[] = {
      {{}, "1.msg"},
      {{"1.msg"}, "2.msg"},
      {{"1.MSG"}, "2.MSG"},
      {{"1.MSG", "2.MSG", "3.msg"}, "4.MSG"},
      {{"1.msg", "2.MSG"}, "3.msg"},
  };
  for (const Case& c : cases) {
    // Each case needs its own directory, since files left from the case before would change both
    // the next number and the spelling count.
    TestDir area;
    for (const std::string& name : c.existing) WriteMessageFile(area, name, StoredMessage{});
    OpenedBase base(area.Path());
    ASSERT_EQ(Post(*base.Base), 0) << c.expected;
    EXPECT_TRUE(PathExists(area.File(c.expected))) << c.expected;
    std::vector<DirEntry> entries;
    ListDirectory(area.Path(), &entries);
    EXPECT_EQ(entries.size(), c.existing.size() + 1) << "no temporary file is left";
  }
}

TEST_F(FidoDirectoryTest, MissingDirectoryDoesNotOpenAndIsCreatedWithItsParents) {
  const std::string area = dir.File("fido/net/mail");
  auto base = CreateMsgBase('f');
  ASSERT_NE(base, nullptr);
  base->AssignPath(area);
  EXPECT_FALSE(base->BaseExists());
  EXPECT_EQ(base->OpenBase(), 500);
  EXPECT_EQ(base->CreateBase(0, 0), 0);
  EXPECT_TRUE(base->BaseExists());
  EXPECT_EQ(base->OpenBase(), 0);
  // A plain file in the middle of the path cannot hold a subdirectory, so CreateBase ends without
  // one and returns FidoErrCannotCreate.
  WriteWholeFile(dir.File("plainfile"), std::string("x"));
  base->AssignPath(dir.File("plainfile/sub"));
  EXPECT_EQ(base->CreateBase(0, 0), 1);
}

TEST(FidoNumberMapTest, FileNameNumbers) {
  // "999999999.msg" has the most digits the length check lets through and fails only on the range.
  // "000123.mSg" shows that leading zeros and mixed case are accepted.
  const std::pair<const char*, int32_t> cases[] = {
      {"1.msg", 1},   {"31999.MSG", 31999}, {"0.msg", 0},    {"32000.msg", 0}, {"12.msg.bak", 0},
      {"1x.msg", 0},  {"000123.mSg", 123},  {".msg", 0},     {"5.ms", 0},      {"999999999.msg", 0},
      {"5", 0},       {" 5.msg", 0},
  };
  for (const auto& [name, number] : cases) {
    EXPECT_EQ(FidoNumberMap::NumberOfFileName(name), number) << name;
  }
}

TEST(FidoNumberMapTest, HighLowAndCountOverTheWholeRange) {
  FidoNumberMap map;
  EXPECT_EQ(map.High(), 0);
  EXPECT_EQ(map.Low(), 0);
  // Add ignores 0, 32000 and -1, which leaves four numbers.
  for (int32_t n : {1, 8, 9, 31999, 0, 32000, -1}) map.Add(n);
  EXPECT_EQ(map.High(), 31999);
  EXPECT_EQ(map.Low(), 1);
  EXPECT_EQ(map.Count(), 4);
  // Removing the highest number makes the map search down across the long empty stretch to 9.
  map.Remove(31999);
  map.Remove(1);
  EXPECT_EQ(map.High(), 9);
  EXPECT_EQ(map.Low(), 8);
  EXPECT_FALSE(map.Has(0));
  EXPECT_FALSE(map.Has(32000));
}

// Next and Previous give what testing every number in turn gives, across
// byte edges and at both ends of the range.
TEST(FidoNumberMapTest, NextAndPreviousMatchTestingEveryNumber) {
  FidoNumberMap map;
  // The numbers sit on byte edges: 7 and 8, 15 and 16, and 31991 and 31999 as the last bits of
  // their bytes. 300 lies behind a run of empty bytes.
  const std::vector<int32_t> present = {1, 7, 8, 15, 16, 17, 300, 31991, 31999};
  for (int32_t n : present) map.Add(n);
  // Starts and ends outside the valid range so that the clamping at both ends is covered too.
  for (int32_t from = -2; from <= 32002; ++from) {
    int32_t next = 0, previous = 0;
    for (int32_t n : present) {
      // The list is ascending, so the first larger entry is the next number and the last smaller
      // one the previous.
      if (n > from && next == 0) next = n;
      if (n < from) previous = n;
    }
    ASSERT_EQ(map.Next(from), next) << from;
    ASSERT_EQ(map.Previous(from), previous) << from;
  }
  // With no number present, Next ends at once because the highest number is 0, while Previous goes
  // through the bytes down to the first.
  EXPECT_EQ(FidoNumberMap().Next(0), 0);
  EXPECT_EQ(FidoNumberMap().Previous(32000), 0);
}

}  // namespace
