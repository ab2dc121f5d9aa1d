/*
 * Converts kludges between the ^A-separated fields of a control area and control lines that end in
 * CR. Reading goes from ^A to ^A and makes a line of each field; saving goes from CR to CR and
 * sends each line to the control area or back to the text. Both are single passes up to the first
 * zero byte and return new vectors.
 */
#include "msgbase/squish/squishcontrol.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "msgbase/core/bytes.h"

namespace squish {

namespace {

constexpr uint8_t kCtrlA = 1;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;

bool StartsWith(const uint8_t* p, size_t n, const char* prefix) {
  const size_t k = std::strlen(prefix);
  return n >= k && std::equal(prefix, prefix + k, reinterpret_cast<const char*>(p));
}

// A control line that belongs into the control area rather than the text.
bool IsControlField(const uint8_t* line, size_t n) {
  if (n == 0 || line[0] != kCtrlA) return false;
  return !StartsWith(line + 1, n - 1, "PATH:") && !StartsWith(line + 1, n - 1, "Via ");
}

}  // namespace

std::vector<uint8_t> ControlAreaLines(const uint8_t* area, size_t length) {
  const uint8_t* end = FindZero(area, length);
  std::vector<uint8_t> lines;
  const uint8_t* p = area;
  while (p < end) {
    const uint8_t* next = std::find(p, end, kCtrlA);
    // Two ^A in a row, or one at the very end, leave nothing between them and give no line.
    if (next > p) {
      lines.push_back(kCtrlA);
      lines.insert(lines.end(), p, next);
      lines.push_back(kCr);
    }
    p = next == end ? end : next + 1;
  }
  return lines;
}

SplitText SplitControlLines(const uint8_t* text, size_t length) {
  SplitText split;
  const uint8_t* end = FindZero(text, length);
  const uint8_t* p = text;
  while (p < end) {
    const uint8_t* cr = std::find(p, end, kCr);
    const uint8_t* next = cr == end ? end : cr + 1;
    const size_t n = static_cast<size_t>(cr - p);
    if (IsControlField(p, n)) {
      std::vector<uint8_t> field;
      // A ^A inside the line would start another field when read back, so it is dropped: ^APID:
      // a^Ab is stored as PID: ab.
      std::copy_if(p + 1, cr, std::back_inserter(field),
                   [](uint8_t c) { return c != kLf && c != kCtrlA; });
      if (!field.empty()) {
        split.Control.push_back(kCtrlA);
        split.Control.insert(split.Control.end(), field.begin(), field.end());
      }
    } else {
      split.Text.insert(split.Text.end(), p, next);
    }
    p = next;
  }
  split.Text.insert(split.Text.end(), end, text + length);
  return split;
}

}  // namespace squish
