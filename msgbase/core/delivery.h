// How a netmail asks to be delivered beyond its attributes: hold it for
// pick-up, send it directly, send it at once. FTS-0001 has no bits for
// these; they travel in one ^AFLAGS control line ("^AFLAGS HLD DIR IMM"),
// except where a format has bits of its own for them (JAM).
#pragma once

#include <string>
#include <string_view>

struct DeliveryRequest {
  bool Hold = false;
  bool Direct = false;
  bool Immediate = false;

  bool Any() const { return Hold || Direct || Immediate; }
  friend bool operator==(const DeliveryRequest&, const DeliveryRequest&) = default;
};

// The one FLAGS control line that names the requests, with its ^A, in the
// order HLD, DIR, IMM; empty when nothing is asked.
std::string FlagsKludge(const DeliveryRequest& request);

// The requests a control line names when it is a FLAGS line (^A optional,
// "FLAGS" followed by a blank or a colon, the flags separated by blanks, any
// letter case); none for any other line. Flags of other meanings are passed
// over.
DeliveryRequest DeliveryFromFlagsLine(std::string_view line);
