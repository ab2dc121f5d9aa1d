#include "msgbase/core/delivery.h"

#include <gtest/gtest.h>

#include "msgbase/core/stubmsgbase.h"

namespace {

TEST(Delivery, OneFlagsLineNamesWhatIsAsked) {
  struct Case {
    DeliveryRequest request;
    const char* line;
  } cases[] = {
      {{}, ""},
      {{true, false, false}, "\x01" "FLAGS HLD"},
      {{false, true, false}, "\x01" "FLAGS DIR"},
      {{false, false, true}, "\x01" "FLAGS IMM"},
      {{true, true, true}, "\x01" "FLAGS HLD DIR IMM"},
      {{false, true, true}, "\x01" "FLAGS DIR IMM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FlagsKludge(c.request), c.line);
    if (c.request.Any()) {
      EXPECT_EQ(DeliveryFromFlagsLine(c.line), c.request);
    }
  }
}

TEST(Delivery, FlagsLinesOfOtherWritersAreRead) {
  struct Case {
    const char* line;
    DeliveryRequest expected;
  } cases[] = {
      {"\x01" "FLAGS IMM DIR", {false, true, true}},
      {"FLAGS hld", {true, false, false}},            // without ^A, lower case
      {"\x01" "FLAGS: DIR", {false, true, false}},    // as JAM's FLAGS subfield reads
      {"\x01" "FLAGS CFM KFS HLD\r", {true, false, false}},  // other flags passed over
      {"\x01" "FLAGS  DIR,IMM", {false, true, true}},
      {"\x01" "FLAGS HLDX", {}},
      {"\x01" "FLAGSHLD", {}},
      {"\x01" "MSGID: 2:240/5 1234 HLD", {}},
      {"\x01" "FLAGS", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DeliveryFromFlagsLine(c.line), c.expected);
  }
}

// A base that keeps its control lines in the text, as most formats do.
class TextOnlyBase : public TStubMsgBase {
 public:
  void AppendLine(const std::string& text) override { Lines.push_back(text); }
  std::vector<std::string> Lines;
};

TEST(Delivery, ByDefaultTheRequestBecomesAControlLine) {
  TextOnlyBase base;
  base.PutDeliveryRequest({});
  EXPECT_TRUE(base.Lines.empty());
  base.PutDeliveryRequest({true, false, true});
  EXPECT_EQ(base.Lines, std::vector<std::string>{"\x01" "FLAGS HLD IMM"});
  EXPECT_EQ(base.GetDeliveryRequest(), DeliveryRequest{});
}

}  // namespace
