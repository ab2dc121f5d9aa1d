// The control lines of a whole text as stored: every line that starts with
// ^A (after an LF that some writers put first), lines ending at CR.
#pragma once

#include <string_view>

// Calls visit for each control line, ^A included, in order, until it
// returns true; true when one did.
template <class Visit>
bool ForEachControlLine(std::string_view text, Visit&& visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.front() == '\n') line.remove_prefix(1);
    if (!line.empty() && line.front() == '\x01' && visit(line)) return true;
    start = end + 1;
  }
  return false;
}
