// The control lines of a whole text as stored: every line that starts with
// ^A (after an LF that some writers put first), lines ending at CR.
#pragma once

#include <string_view>

// Calls visit for each control line, ^A included, in order, until it
// returns true; true when one did. Only the ^A bytes are looked for, so a
// long text with few control lines costs little more than one pass.
template <class Visit>
bool ForEachControlLine(std::string_view text, Visit&& visit) {
  size_t at = text.find('\x01');
  while (at != std::string_view::npos) {
    const bool lineStart = at == 0 || text[at - 1] == '\r' ||
                           (text[at - 1] == '\n' && (at == 1 || text[at - 2] == '\r'));
    size_t end = text.find('\r', at);
    if (end == std::string_view::npos) end = text.size();
    if (lineStart && visit(text.substr(at, end - at))) return true;
    at = text.find('\x01', lineStart ? end : at + 1);
  }
  return false;
}
