// Last-read pointers and the personal-mail search.
#include <gtest/gtest.h>

#include "msgbase/core/bytes.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/fido/fidofixture.h"

namespace {

TEST(FidoLastReadTest, EntriesAreWordsAtTwiceTheUser) {
  TestDir dir;
  OpenedBase base(dir.Path());
  EXPECT_EQ(base->GetLastRead(0), 0);  // no file yet
  WriteWholeFile(dir.File("LastRead"), std::vector<uint8_t>{5, 0, 0x34, 0x12});
  EXPECT_EQ(base->GetLastRead(0), 5);
  EXPECT_EQ(base->GetLastRead(1), 0x1234);
  EXPECT_EQ(base->GetLastRead(3), 0);
  EXPECT_EQ(base->GetLastRead(-1), 0);
  base->PutLastRead(3, 17);
  EXPECT_EQ(ReadWholeFile(dir.File("LastRead")),
            (std::vector<uint8_t>{5, 0, 0x34, 0x12, 0, 0, 17, 0}));
  EXPECT_EQ(base->GetLastRead(3), 17);
  base->PutLastRead(0, 0x10203);  // the low 16 bits
  EXPECT_EQ(base->GetLastRead(0), 0x0203);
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
  EXPECT_FALSE(PathExists(dir.File("LastRead")));
}

TEST(FidoPersonalTest, FindsUnreceivedMailToEitherNameInAnyCase) {
  TestDir dir;
  struct Msg {
    const char* to;
    uint16_t attributes;
  };
  const Msg msgs[] = {
      {"Erika Muster", 0},       // 1
      {"ERIKA MUSTER", 0x0004},  // 2 received
      {"Hans Meier", 0},         // 3
      {"", 0},                   // 4 nobody
      {"erika muster", 0x0001},  // 5 private is fine
      {"Sysop", 0},              // 6
      {"Erika Musterfrau", 0},   // 7 not equal
  };
  int n = 0;
  for (const Msg& m : msgs) {
    StoredMessage s;
    s.To = m.to;
    s.Attributes = m.attributes;
    WriteMessageFile(dir, std::to_string(++n) + ".msg", s);
  }
  auto search = [&](const std::string& a, const std::string& b) {
    OpenedBase base(dir.Path());
    std::vector<int32_t> found = PersonalNumbers(*base.Base, a, b);
    EXPECT_FALSE(base->Found());
    return found;
  };
  EXPECT_EQ(search("Erika Muster", ""), (std::vector<int32_t>{1, 5}));
  EXPECT_EQ(search("erika muster", "SYSOP"), (std::vector<int32_t>{1, 5, 6}));
  EXPECT_EQ(search("Niemand", ""), std::vector<int32_t>{});
  // An empty name does not match a message without a recipient.
  EXPECT_EQ(search("", ""), std::vector<int32_t>{});
}

}  // namespace
