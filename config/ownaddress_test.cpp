// The own address of a netmail, chosen by the recipient.
#include "config/ownaddress.h"

#include <gtest/gtest.h>

#include "msgbase/core/address.h"

namespace {

FidoAddress A(const std::string& text) {
  FidoAddress a;
  if (!text.empty()) {
    EXPECT_TRUE(TryParseNetAddress(text, &a)) << text;
  }
  return a;
}

TEST(OwnAddress, TheBestMatchForTheRecipient) {
  // A point in FidoNet, fsxNet and a second FidoNet zone.
  const std::vector<FidoAddress> own = {A("2:240/5.1"), A("21:1/100.3"), A("1:229/10.7"),
                                        A("2:244/16.2")};
  struct Case {
    const char* area;
    const char* recipient;
    const char* chosen;
  };
  const Case cases[] = {
      {"2:240/5.1", "21:3/110", "21:1/100.3"},  // the zone decides
      {"2:240/5.1", "21:1/115", "21:1/100.3"},
      {"2:240/5.1", "1:105/42", "1:229/10.7"},
      {"2:240/5.1", "2:244/1", "2:244/16.2"},  // the same net beats the area's zone
      {"2:244/16.2", "2:240/7", "2:240/5.1"},
      {"2:240/5.1", "2:250/1", "2:240/5.1"},  // a tie of zones: the area's address
      {"2:244/16.2", "2:250/1", "2:244/16.2"},
      {"21:1/100.3", "2:250/1", "2:240/5.1"},    // else the first of the list in that zone
      {"2:240/5.1", "2:240/5.9", "2:240/5.1"},   // a point of one's own boss
      {"2:244/16.2", "2:240/5", "2:240/5.1"},    // one's own boss
      {"2:240/5.1", "39:160/200", "2:240/5.1"},  // nothing fits: the area's address
      {"", "39:160/200", "2:240/5.1"},           // nor an area address: the first
      {"2:244/16.2", "", "2:244/16.2"},          // no recipient yet
      {"", "21:1/115", "21:1/100.3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddressToText(ChooseOwnAddress(own, A(c.area), A(c.recipient))), c.chosen)
        << "area " << c.area << ", to " << c.recipient;
  }
  // An area address outside the list counts the same.
  EXPECT_EQ(AddressToText(ChooseOwnAddress(own, A("21:4/1"), A("21:4/2"))), "21:4/1");
  // No address at all.
  EXPECT_TRUE(ChooseOwnAddress({}, A(""), A("2:240/1")).IsZero());
  EXPECT_TRUE(ChooseOwnAddress({A("")}, A(""), A("2:240/1")).IsZero());
}

TEST(OwnAddress, OnlyParsedAddressesCount) {
  const std::vector<OwnAddress> netze = {
      {"2:240/5.1", "fidonet"}, {"", ""}, {"0:0/0", ""}, {"21:1/100", "fsxnet"}, {"2:240", ""}};
  const std::vector<FidoAddress> parsed = ParsedOwnAddresses(netze);
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(AddressToText(parsed[0]), "2:240/5.1");
  EXPECT_EQ(AddressToText(parsed[1]), "21:1/100");
}

}  // namespace
