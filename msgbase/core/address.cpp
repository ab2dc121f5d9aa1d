/*
 * Turns address structures into text and text back into address structures. Both parsers cut the
 * text at the separators and turn each piece into a 16-bit number. The strict one locates the
 * separators first, needs zone, net and node, and yields either a whole address or an all-zero
 * one. The lenient one eats the text from the left, fills gaps from the defaults and still stores
 * what it could read when it reports an error.
 */
#include "msgbase/core/address.h"

#include "msgbase/core/hooks.h"
#include "msgbase/core/text.h"

std::string AddressToText(const FidoAddress& a) {
  std::string text = Address3DToText(a);
  if (a.Point != 0) text += "." + std::to_string(a.Point);
  return text;
}

std::string Address3DToText(const FidoAddress& a) {
  return std::to_string(a.Zone) + ":" + std::to_string(a.Net) + "/" + std::to_string(a.Node);
}

namespace {

// Leading blanks skipped, then digits only, 0..65535.
bool ParseAddressPart(const std::string& part, uint16_t* value) {
  size_t i = 0;
  while (i < part.size() && part[i] == ' ') ++i;
  // Between gives an empty string for a missing separator, so this test is also what rejects
  // "240/5".
  if (i == part.size()) return false;
  uint32_t v = 0;
  for (; i < part.size(); ++i) {
    char c = part[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
    // Checked after each digit, so v is at most 65535 * 10 + 9 = 655359 and cannot overflow,
    // however long the digit string is.
    if (v > 65535) return false;
  }
  *value = static_cast<uint16_t>(v);
  return true;
}

// The text between two positions (0-based, exclusive); empty when the
// separators are missing or out of order.
std::string Between(const std::string& text, size_t from, size_t to) {
  if (from == std::string::npos || to == std::string::npos || to < from) return std::string();
  return text.substr(from, to - from);
}

}  // namespace

bool TryParseNetAddress(const std::string& text, FidoAddress* address) {
  size_t colon = text.find(':');
  size_t slash = text.find('/');
  size_t dot = text.find('.');
  FidoAddress a;
  bool ok = ParseAddressPart(Between(text, 0, colon), &a.Zone);
  ok = ok && colon != std::string::npos &&
       ParseAddressPart(Between(text, colon + 1, slash), &a.Net);
  if (ok) {
    if (dot == std::string::npos) {
      ok = slash != std::string::npos &&
           ParseAddressPart(Between(text, slash + 1, text.size()), &a.Node);
    } else {
      ok = slash != std::string::npos &&
           ParseAddressPart(Between(text, slash + 1, dot), &a.Node) &&
           ParseAddressPart(Between(text, dot + 1, text.size()), &a.Point);
    }
  }
  *address = ok ? a : FidoAddress{};
  return ok;
}

FidoAddress ParseNetAddress(const std::string& text) {
  FidoAddress a;
  if (!TryParseNetAddress(text, &a)) {
    NotifyUser("Eingabeformat Netzadresse: 9:9999/9999.9", "Falsche Netzadresse");
  }
  return a;
}

namespace {

// A number of the lenient parser: 0 and false when not a number.
bool LenientNumber(const std::string& text, uint16_t* value) {
  int32_t v = 0;
  // The range is tested before the cast, which would turn 65536 into 0.
  if (!TextToInt(TrimChar(text, ' '), &v) || v < 0 || v > 65535) {
    *value = 0;
    return false;
  }
  *value = static_cast<uint16_t>(v);
  return true;
}

}  // namespace

bool ParseAddressLenient(const std::string& text, const FidoAddress& defaults,
                         FidoAddress* address) {
  std::string rest = TrimChar(UpperText(text), ' ');
  size_t at = rest.find('@');
  if (at != std::string::npos) rest = rest.substr(0, at);
  bool ok = true;
  FidoAddress a;
  size_t colon = rest.find(':');
  if (colon != std::string::npos) {
    ok = LenientNumber(rest.substr(0, colon), &a.Zone) && ok;
    rest = rest.substr(colon + 1);
  } else {
    a.Zone = defaults.Zone;
  }
  size_t slash = rest.find('/');
  if (slash != std::string::npos) {
    ok = LenientNumber(rest.substr(0, slash), &a.Net) && ok;
    rest = rest.substr(slash + 1);
  } else {
    a.Net = defaults.Net;
  }
  // The point is cut off before the node is read, so that rest then holds the node alone.
  size_t dot = rest.find('.');
  if (dot != std::string::npos) {
    LenientNumber(rest.substr(dot + 1), &a.Point);  // not a number: 0, no error
    rest = rest.substr(0, dot);
  } else {
    // defaults.Point is not used: "5" with the defaults 1:1/1.7 gives 1:1/5.
    a.Point = 0;
  }
  rest = TrimChar(rest, ' ');
  if (!rest.empty()) {
    // The call stands before "&& ok" so that it runs, and writes its field, even after an earlier
    // error: "2:abc/5" gives 2:0/5 and false.
    ok = LenientNumber(rest, &a.Node) && ok;
  } else {
    a.Node = defaults.Node;
  }
  *address = a;
  return ok;
}
