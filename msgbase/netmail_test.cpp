// What every format makes of a netmail's delivery requests (hold, direct,
// immediate) and how long a subject it keeps whole: the reader relies on
// both when it saves netmail with a file attached.
#include <gtest/gtest.h>

#include "msgbase/core/delivery.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/core/wholefile.h"
#include "msgbase/factory.h"
#include "msgbase/formattraits.h"

namespace {

// Runs its tests once per message format, each on a fresh area. The helpers use ASSERT and so have
// to return void, handing results back through pointers. A failed ASSERT leaves only the helper,
// and the calling test goes on with whatever its variables hold.
class Netmail : public ::testing::TestWithParam<FormatTraits> {
 protected:
  void SetUp() override { area = FreshAreaId(GetParam(), dir.Path()); }

  // A netmail with the requests and subject, saved through a fresh object.
  void PostNetmail(const DeliveryRequest& request, const std::string& subject = "Test") {
    auto base = OpenArea(area);
    ASSERT_NE(base, nullptr);
    base->PutMailType(MailTypeNet);
    base->StartNewMessage();
    base->PutFromName("Max Mustermann");
    base->PutToName("Erika Muster");
    base->PutSubject(subject);
    base->PutOrigAddr({2, 240, 5, 1});
    base->PutDestAddr({2, 2448, 300, 0});
    base->PutDateText("12-18-26");
    base->PutTimeText("10:15:00");
    base->AppendLine("\x01PID: Varnel 0.35b");
    base->PutDeliveryRequest(request);
    base->AppendLine("Hallo");
    ASSERT_EQ(base->SaveMessage(), 0);
    base->CloseBase();
  }

  // Message n read back: its requests from the bits and its control lines.
  void ReadBack(int32_t n, DeliveryRequest* bits, std::vector<std::string>* flagsLines,
                std::string* subject = nullptr) {
    // Opens the area anew, so what is read comes from the files and not from the object that saved
    // it.
    auto base = OpenArea(area);
    ASSERT_NE(base, nullptr);
    base->SeekFrom(n);
    ASSERT_TRUE(base->Found());
    base->ReadHeader();
    *bits = base->GetDeliveryRequest();
    if (subject != nullptr) *subject = base->GetSubject();
    base->RewindText();
    for (const std::string& line : TextLines(*base, 200)) {
      // A line that merely contains FLAGS is collected too, so a wrongly written one fails the
      // comparison and does not go unnoticed. Lines are appended, so callers pass an empty vector.
      if (DeliveryFromFlagsLine(line).Any() || line.find("FLAGS") != std::string::npos) {
        flagsLines->push_back(line);
      }
    }
    base->CloseBase();
  }

  TestDir dir;
  std::string area;
};

TEST_P(Netmail, DeliveryRequestsAreBitsInJamAndOneFlagsLineElsewhere) {
  const bool bits = GetParam().Letter == 'J';
  // Each request alone, then all three together, then none.
  const DeliveryRequest cases[] = {
      {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}, {}};
  int32_t n = 0;
  for (const DeliveryRequest& request : cases) {
    SCOPED_TRACE(FlagsKludge(request));
    PostNetmail(request);
    DeliveryRequest stored;
    std::vector<std::string> lines;
    // The area starts empty and each pass saves one message, so the pass number is also the
    // message number.
    ReadBack(++n, &stored, &lines);
    if (bits) {
      EXPECT_EQ(stored, request);
      EXPECT_TRUE(lines.empty());
    } else {
      // Here the request may be found only in the text: the bits read back as unset even when a
      // FLAGS line is there.
      EXPECT_EQ(stored, DeliveryRequest{});
      if (request.Any()) {
        EXPECT_EQ(lines, std::vector<std::string>{FlagsKludge(request)});
      } else {
        EXPECT_TRUE(lines.empty());
      }
    }
  }
}

TEST_P(Netmail, ASubjectOfTheCapacityIsKeptWholeAndNoLongerOne) {
  const size_t capacity = SubjectCapacity(GetParam().Letter);
  EXPECT_EQ(capacity, GetParam().Stored.SubjectSize);
  // A format letter in lower case must give the same capacity, for example 'j' like 'J'.
  EXPECT_EQ(SubjectCapacity(static_cast<char>(GetParam().Letter - 'A' + 'a')), capacity);
  // "/out/" is five characters long, so the subject has exactly the capacity; the second message
  // has one more, and losing that "y" makes both read back the same.
  const std::string whole = "/out/" + std::string(capacity - 5, 'x');
  PostNetmail({}, whole);
  PostNetmail({}, whole + "y");
  for (int32_t n : {1, 2}) {
    DeliveryRequest stored;
    std::vector<std::string> lines;
    std::string subject;
    ReadBack(n, &stored, &lines, &subject);
    EXPECT_EQ(subject, whole) << n;
  }
}

TEST_P(Netmail, TheFactoryKnowsWhichAttributesTheFormatKeeps) {
  for (const AttributeSlots& a : kSettableAttributes) {
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(StoresAttribute(GetParam().Letter, a.Attribute),
              GetParam().Stored.Unstored.count(a.Attribute) == 0);
  }
  // X is no format's letter, and for such a letter the answer is false.
  EXPECT_FALSE(StoresAttribute('X', MsgAttribute::Local));
}

TEST(NetmailFido, TheHoldBitStaysZeroWhenHoldIsAsked) {
  TestDir dir;
  auto base = OpenArea("F" + dir.Path());
  ASSERT_NE(base, nullptr);
  base->PutMailType(MailTypeNet);
  base->StartNewMessage();
  base->PutOrigAddr({2, 240, 5, 0});
  base->PutDestAddr({2, 240, 1, 0});
  base->PutDeliveryRequest({true, true, true});
  // Crash is set separately from the delivery request and has to arrive as a bit beside the FLAGS
  // line.
  base->PutCrashFlag(true);
  ASSERT_EQ(base->SaveMessage(), 0);
  base->CloseBase();
  std::string bytes;
  bool exists = false;
  ASSERT_EQ(ReadFileWhole(dir.File("1.msg"), &bytes, &exists), 0);
  ASSERT_TRUE(exists);
  ASSERT_GT(bytes.size(), 188u);
  // The attribute word is stored low byte first. The casts keep a byte above 127 from being
  // sign-extended where char is signed.
  const unsigned word = static_cast<uint8_t>(bytes[186]) | (static_cast<uint8_t>(bytes[187]) << 8);
  EXPECT_EQ(word & 0x0200u, 0u);  // hold is asked by the FLAGS line only
  EXPECT_NE(word & 0x0002u, 0u);  // crash is a bit
  // An octal escape ends after three digits, so the F that follows stays a letter.
  EXPECT_NE(bytes.find("\001FLAGS HLD DIR IMM\r"), std::string::npos);
}

// The format's name becomes part of the test name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllFormats, Netmail, ::testing::ValuesIn(AllFormats()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
