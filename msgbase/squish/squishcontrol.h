// The control-information area of a Squish frame: a message's kludges
// (MSGID, REPLY, CHRS, INTL, FMPT, TOPT, TZUTC, PID, ...) as ^A-separated
// fields between the message header and the text, the form every other
// Squish writer uses. Readers get them as control lines before the text;
// the control lines of a composed text are moved into it on saving.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace squish {

// The control lines of a control area: each non-empty field as ^A, the
// field and a CR, in the order stored. A zero byte ends the area.
std::vector<uint8_t> ControlAreaLines(const uint8_t* area, size_t length);

// A composed text taken apart for a frame: the control area (every line
// that starts with ^A, as ^A and the line without its CR) and the rest of
// the text in its order. Trace lines (^APATH:, ^AVia) stay in the text,
// after the body where packets carry them. A zero byte ends the lines; it
// and whatever follows it stay at the end of the text.
struct SplitText {
  std::vector<uint8_t> Control;
  std::vector<uint8_t> Text;
};
SplitText SplitControlLines(const uint8_t* text, size_t length);

}  // namespace squish
