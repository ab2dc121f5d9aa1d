/*
 * Checks the FLAGS line in both directions against tables of requests and lines, then what a base
 * that overrides AppendLine receives when a request is put. Table rows run under SCOPED_TRACE, so
 * a failure names its line.
 */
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
      {{true, false, false}, "\001FLAGS HLD"},
      {{false, true, false}, "\001FLAGS DIR"},
      {{false, false, true}, "\001FLAGS IMM"},
      {{true, true, true}, "\001FLAGS HLD DIR IMM"},
      {{false, true, true}, "\001FLAGS DIR IMM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FlagsKludge(c.request), c.line);
    // The empty request gives an empty line, so only real requests make the round trip.
    if (c.request.Any()) {
      EXPECT_EQ(DeliveryFromFlagsLine(c.line), c.request);
    }
  }
}

// Flags match as whole words: HLDX sets nothing, and FLAGSHLD lacks the blank or colon that must
// follow the keyword.
TEST(Delivery, FlagsLinesOfOtherWritersAreRead) {
  struct Case {
    const char* line;
    DeliveryRequest expected;
  } cases[] = {
      {"\001FLAGS IMM DIR", {false, true, true}},
      {"FLAGS hld", {true, false, false}},                // without ^A, lower case
      {"\001FLAGS: DIR", {false, true, false}},           // as JAM's FLAGS subfield reads
      {"\001FLAGS CFM KFS HLD\r", {true, false, false}},  // other flags passed over
      {"\001FLAGS  DIR,IMM", {false, true, true}},
      {"\001FLAGS HLDX", {}},
      {"\001FLAGSHLD", {}},
      {"\x01"
       "MSGID: 2:240/5 1234 HLD",
       {}},
      {"\001FLAGS", {}},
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
  // Nothing asked must append no line at all, not even an empty one.
  base.PutDeliveryRequest({});
  EXPECT_TRUE(base.Lines.empty());
  base.PutDeliveryRequest({true, false, true});
  EXPECT_EQ(base.Lines, std::vector<std::string>{"\001FLAGS HLD IMM"});
  // Collecting the line in Lines does not feed the getter: it still reports no request.
  EXPECT_EQ(base.GetDeliveryRequest(), DeliveryRequest{});
}

}  // namespace
