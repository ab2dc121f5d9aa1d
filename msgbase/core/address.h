// Text forms of FidoNet addresses and their two parsers.
#pragma once

#include <string>

#include "msgbase/core/types.h"

// zone:net/node.point, the point left out when 0.
std::string AddressToText(const FidoAddress& address);
// zone:net/node always (the form of INTL lines).
std::string Address3DToText(const FidoAddress& address);

// Strict parse of typed input "zone:net/node[.point]". On any error shows
// "Eingabeformat Netzadresse: 9:9999/9999.9" (caption "Falsche Netzadresse")
// through the notifier hook and returns the all-zero address.
FidoAddress ParseNetAddress(const std::string& text);
// The same parse without the message box; false on error.
bool TryParseNetAddress(const std::string& text, FidoAddress* address);

// Tolerant parse of addresses found in message texts; missing parts come
// from the defaults. False when a present zone, net or node is not a number.
bool ParseAddressLenient(const std::string& text, const FidoAddress& defaults,
                         FidoAddress* address);
