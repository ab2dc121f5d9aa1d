// Last-read pointers and the personal-mail search with an empty name.
#include <gtest/gtest.h>

#include "msgbase/core/bytes.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/fido/fidofixture.h"

namespace {

TEST(FidoLastReadTest, EntriesAreWordsAtTwiceTheUser) {
  TestDir dir;
  // Opened before the file exists: each call goes to the disk, so the pointers written below are
  // seen without reopening.
  OpenedBase base(dir.Path());
  EXPECT_EQ(base->GetLastRead(0), 0);  // no file yet
  WriteWholeFile(dir.File("LastRead"), std::vector<uint8_t>{5, 0, 0x34, 0x12});
  EXPECT_EQ(base->GetLastRead(0), 5);
  EXPECT_EQ(base->GetLastRead(1), 0x1234);
  // Entry 3 would need 8 bytes, the file has 4.
  EXPECT_EQ(base->GetLastRead(3), 0);
  EXPECT_EQ(base->GetLastRead(-1), 0);
  // Entry 3 lies at offset 6, so the file grows to 8 bytes and the skipped entry 2 reads as zero.
  base->PutLastRead(3, 17);
  EXPECT_EQ(ReadWholeFile(dir.File("LastRead")),
            (std::vector<uint8_t>{5, 0, 0x34, 0x12, 0, 0, 17, 0}));
  EXPECT_EQ(base->GetLastRead(3), 17);
  base->PutLastRead(0, 0x10203);  // the low 16 bits
  EXPECT_EQ(base->GetLastRead(0), 0x0203);
  // A negative user is turned away before the file is touched, so the size stays 8.
  base->PutLastRead(-2, 9);
  EXPECT_EQ(ReadWholeFile(dir.File("LastRead")).size(), 8u);
}

TEST(FidoLastReadTest, LastReadFileIsFoundInAnyLetterCase) {
  TestDir dir;
  WriteWholeFile(dir.File("lastread"), std::vector<uint8_t>{7, 0});
  OpenedBase base(dir.Path());
  EXPECT_EQ(base->GetLastRead(0), 7);
  base->PutLastRead(0, 8);
  EXPECT_EQ(ReadWholeFile(dir.File("lastread")), (std::vector<uint8_t>{8, 0}));
  // A second file in the other spelling would split the pointers between two files.
  EXPECT_FALSE(PathExists(dir.File("LastRead")));
}

TEST(FidoPersonalTest, AnEmptyNameMatchesNoMessageWithoutRecipient) {
  TestDir dir;
  // Message 1 has a recipient; message 2 has none, so its name would equal an empty search name if
  // the two were compared.
  for (const char* to : {"Erika Muster", ""}) {
    StoredMessage s;
    s.To = to;
    WriteMessageFile(dir, std::string(*to ? "1" : "2") + ".msg", s);
  }
  OpenedBase base(dir.Path());
  EXPECT_EQ(PersonalNumbers(*base.Base, "", ""), std::vector<int32_t>{});
  // A search that runs out leaves the current number at 0.
  EXPECT_FALSE(base->Found());
  EXPECT_EQ(PersonalNumbers(*base.Base, "Erika Muster", ""), std::vector<int32_t>{1});
}

}  // namespace
