/*
 * Checks the order in which the sources of a sender address are tried, and the cutting of a stored
 * text into lines. A table of headers and lines runs through FindSenderAddress;
 * FindSenderAddressInText has a test of its own, since it alone handles CR and LF.
 */
#include "msgbase/core/senderaddress.h"

#include <gtest/gtest.h>

#include "msgbase/core/address.h"

namespace {

// A std::string, because two plain literals cannot be joined with +.
const std::string K = "\x01";

// address is the text AddressToText gives, which leaves out a point 0.
struct Case {
  const char* name;
  FidoAddress header;
  std::vector<std::string> lines;
  const char* address;
  SenderSource source;
};

TEST(SenderAddressTest, MsgIdThenCompleteHeaderThenOriginLine) {
  // Complete, so it wins over an origin line and loses to a usable MSGID.
  const FidoAddress hptMsg{2, 240, 1, 0};  // *.MSG: net and node, the area's zone
  // The zone alone does not make it complete, so the origin line is asked.
  const FidoAddress zeros{1, 0, 0, 0};     // crashmail *.MSG echomail
  // With zone 0 an address without a zone cannot be filled in and is dropped.
  const FidoAddress none{};                // JAM without an origin subfield
  // The escape ends before the "l", which is no hex digit, and leaves one byte outside ASCII in
  // the line.
  const std::string origin = " * Origin: Testsystem K\xF6ln (2:240/1.0)";
  const Case cases[] = {
      {"the MSGID wins over a complete header",
       hptMsg,
       {K + "MSGID: 2:240/5.1 27af2800", "Hallo", origin},
       "2:240/5.1",
       SenderSource::MsgId},
      {"only the FTN part of a MSGID address",
       none,
       {K + "MSGID: 2:240/5.1@fidonet 1a2b3c4d"},
       "2:240/5.1",
       SenderSource::MsgId},
      {"a point 0 is no point",
       zeros,
       {K + "MSGID: 2:240/1.0 27af0a00"},
       "2:240/1",
       SenderSource::MsgId},
      {"the last MSGID wins",
       zeros,
       {K + "MSGID: 2:240/5.1 1", "x", K + "MSGID: 2:240/5.7 2"},
       "2:240/5.7",
       SenderSource::MsgId},
      {"a MSGID without zone takes the header's",
       hptMsg,
       {K + "MSGID: 240/9 1"},
       "2:240/9",
       SenderSource::MsgId},
      {"a MSGID that is no FTN address is passed over",
       hptMsg,
       {K + "MSGID: <1234@news.example> 5678"},
       "2:240/1",
       SenderSource::Header},
      {"a MSGID in the text is no control line",
       zeros,
       {"MSGID: 2:240/5 1", origin},
       "2:240/1",
       SenderSource::Origin},
      {"a complete header without MSGID",
       hptMsg,
       {"Hallo", origin},
       "2:240/1",
       SenderSource::Header},
      {"zero net and node: the origin line",
       zeros,
       {"Hallo", "--- Tosser", origin},
       "2:240/1",
       SenderSource::Origin},
      {"no header address: the last origin line",
       none,
       {" * Origin: alt (2:240/7)", "text", " * Origin: Bonn (Rhein) (2:2448/300.7@fidonet)"},
       "2:2448/300.7",
       SenderSource::Origin},
      {"the origin address wrapped onto the next line",
       none,
       {" * Origin: ein sehr langer Name (Rhein)", "(2:240/8)", "SEEN-BY: 240/1"},
       "2:240/8",
       SenderSource::Origin},
      {"an origin address without zone needs one",
       none,
       {" * Origin: x (240/5)"},
       "0:0/0",
       SenderSource::Header},
      {"an origin without address", zeros, {" * Origin: nichts"}, "1:0/0", SenderSource::Header},
      {"nothing anywhere", none, {}, "0:0/0", SenderSource::Header},
  };
  for (const Case& c : cases) {
    const SenderAddress found = FindSenderAddress(c.header, c.lines);
    // The row's name is printed on a failure, and EXPECT lets the remaining rows run.
    EXPECT_EQ(AddressToText(found.Address), c.address) << c.name;
    EXPECT_EQ(found.Source, c.source) << c.name;
  }
}

TEST(SenderAddressTest, AStoredTextIsCutIntoLinesAtCr) {
  // The MSGID gives no address, as "<x" has no zone and the header offers none. The origin line
  // follows a bare CR, the others CR LF, so both endings are covered.
  const std::string text = K + "MSGID: <x@y> 1\r\nHallo\r * Origin: Demo (2:240/5.1)\r\nSEEN-BY: 1";
  EXPECT_EQ(FindSenderAddressInText(FidoAddress{}, text),
            (SenderAddress{{2, 240, 5, 1}, SenderSource::Origin}));
  // An empty text must fall through to the untouched header.
  EXPECT_EQ(FindSenderAddressInText(FidoAddress{}, ""), (SenderAddress{{}, SenderSource::Header}));
}

TEST(SenderAddressTest, SourceNames) {
  // STREQ compares the characters; EXPECT_EQ would compare pointers.
  EXPECT_STREQ(SenderSourceName(SenderSource::Header), "header");
  EXPECT_STREQ(SenderSourceName(SenderSource::MsgId), "msgid");
  EXPECT_STREQ(SenderSourceName(SenderSource::Origin), "origin");
}

}  // namespace
