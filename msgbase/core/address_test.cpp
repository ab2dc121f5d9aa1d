/*
 * Checks the text forms and both parsers against fixed inputs. The strict parser runs with a
 * recorder installed as the user notifier, so the tests see both the returned address and the
 * message boxes. The lenient parser is run without one, as it reports errors by its result alone.
 */
#include "msgbase/core/address.h"

#include <gtest/gtest.h>

#include <vector>

#include "msgbase/core/hooks.h"

namespace {

// Records the message boxes of the parser.
class NotifierRecorder {
 public:
  NotifierRecorder() {
    // The lambda captures this, so the hook must not outlive the recorder; the destructor clears
    // it.
    SetUserNotifier([this](const std::string& text, const std::string& caption) {
      shown.push_back(caption + "|" + text);
    });
  }
  ~NotifierRecorder() { SetUserNotifier(nullptr); }
  std::vector<std::string> shown;
};

FidoAddress A(uint16_t z, uint16_t n, uint16_t f, uint16_t p) { return FidoAddress{z, n, f, p}; }

}  // namespace

TEST(AddressTest, TextForms) {
  EXPECT_EQ(AddressToText(A(2, 240, 5, 0)), "2:240/5");
  EXPECT_EQ(AddressToText(A(2, 240, 5, 1)), "2:240/5.1");
  EXPECT_EQ(Address3DToText(A(2, 240, 5, 1)), "2:240/5");
  EXPECT_EQ(AddressToText(A(65535, 65535, 65535, 65535)), "65535:65535/65535.65535");
}

TEST(AddressTest, StrictParserAcceptsFullForms) {
  NotifierRecorder rec;
  EXPECT_EQ(ParseNetAddress("2:240/5"), A(2, 240, 5, 0));
  EXPECT_EQ(ParseNetAddress("2:240/5.1"), A(2, 240, 5, 1));
  EXPECT_EQ(ParseNetAddress(" 2: 240/ 5. 1"), A(2, 240, 5, 1));  // leading blanks of parts
  EXPECT_TRUE(rec.shown.empty());
}

TEST(AddressTest, StrictParserRejectsAndTellsTheUser) {
  const char* bad[] = {"240/5", "2:240", "2:240/5 ", "2:240/65536", "", "2:240/5.x",
                       "2:240/5.", "2.1:240/5", "a:240/5", "2:-1/5"};
  for (const char* text : bad) {
    // A new recorder for each text, so that exactly one box per bad input can be demanded.
    NotifierRecorder rec;
    EXPECT_EQ(ParseNetAddress(text), FidoAddress{}) << text;
    ASSERT_EQ(rec.shown.size(), 1u) << text;
    EXPECT_EQ(rec.shown[0], "Falsche Netzadresse|Eingabeformat Netzadresse: 9:9999/9999.9");
  }
}

TEST(AddressTest, LenientParser) {
  // Zone, net and node are 1 and not 0, so a default taken can be told from a part that failed to
  // parse.
  const FidoAddress defaults = A(1, 1, 1, 0);
  struct Case {
    const char* text;
    FidoAddress expect;
    bool ok;
  } cases[] = {
      {"2:240/5.1@fidonet", A(2, 240, 5, 1), true},
      {"5", A(1, 1, 5, 0), true},
      {"2:abc/5", A(2, 0, 5, 0), false},
      {" 2:240/5 ", A(2, 240, 5, 0), true},
      {"240/5", A(1, 240, 5, 0), true},
      {"2:240/5.x", A(2, 240, 5, 0), true},  // a bad point is 0 without error
      {"", A(1, 1, 1, 0), true},
      {"2:240/", A(2, 240, 1, 0), true},
      {"2:240/zz", A(2, 240, 0, 0), false},
  };
  for (const Case& c : cases) {
    FidoAddress got;
    EXPECT_EQ(ParseAddressLenient(c.text, defaults, &got), c.ok) << c.text;
    // Compared even when the parser returns false, since it stores the readable parts anyway.
    EXPECT_EQ(got, c.expect) << c.text;
  }
}
