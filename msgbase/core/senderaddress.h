// The sender's address of a message, found by one rule for the display and
// for varnel-mb export. Echomail headers often lack it: *.MSG keeps no zone
// (and some tossers leave net and node 0), JAM from some tossers has no
// origin-address subfield. The kludge and the origin line carry it whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "msgbase/core/types.h"

enum class SenderSource { Header, MsgId, Origin };

struct SenderAddress {
  FidoAddress Address;
  SenderSource Source = SenderSource::Header;
  friend bool operator==(const SenderAddress&, const SenderAddress&) = default;
};

// "header", "msgid", "origin".
const char* SenderSourceName(SenderSource source);

// The sender of a message with this header address and these text lines
// (control lines with their ^A), the first rule that gives an address:
// 1. the address of the last MSGID control line that holds an FTN address
//    ("^AMSGID: 2:240/5.1@fidonet 1a2b3c4d" gives 2:240/5.1: only the FTN
//    part, a domain is dropped);
// 2. the header's address when it is complete (zone and net not 0);
// 3. the address in the last "(...)" of the last " * Origin:" line, or of
//    the line after it where the origin line was wrapped before it;
// 4. the header's address as it stands.
// An address without a zone takes the header's zone (none when that is 0).
SenderAddress FindSenderAddress(const FidoAddress& header, const std::vector<std::string>& lines);

// The same over a message's whole text as stored: lines end at CR, LF is
// not part of them.
SenderAddress FindSenderAddressInText(const FidoAddress& header, std::string_view text);
