/*
 * Turns a delivery request into a FLAGS control line and back. The writer uses one fixed form; the
 * reader takes looser ones, so what the writer emits reads back as the same request.
 */
#include "msgbase/core/delivery.h"

#include "msgbase/core/text.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

std::string FlagsKludge(const DeliveryRequest& request) {
  if (!request.Any()) return std::string();
  std::string line = "\001FLAGS";
  if (request.Hold) line += " HLD";
  if (request.Direct) line += " DIR";
  if (request.Immediate) line += " IMM";
  return line;
}

DeliveryRequest DeliveryFromFlagsLine(std::string_view line) {
  DeliveryRequest request;
  if (!line.empty() && line.front() == '\x01') line.remove_prefix(1);
  constexpr std::string_view kKeyword = "FLAGS";
  // Also turns away a bare FLAGS, so front() below has a character to look at.
  if (line.size() <= kKeyword.size() ||
      UpperText(std::string(line.substr(0, kKeyword.size()))) != kKeyword) {
    return request;
  }
  line.remove_prefix(kKeyword.size());
  if (line.front() != ' ' && line.front() != ':') return request;
  line.remove_prefix(1);
  while (!line.empty()) {
    while (!line.empty() && IsSeparator(line.front())) line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && !IsSeparator(line[end]) && line[end] != '\r') ++end;
    const std::string flag = UpperText(std::string(line.substr(0, end)));
    if (flag == "HLD") request.Hold = true;
    if (flag == "DIR") request.Direct = true;
    if (flag == "IMM") request.Immediate = true;
    line.remove_prefix(end);
    // The flag scan stops before a CR without consuming it; without this break the outer loop
    // would spin there for ever.
    if (!line.empty() && line.front() == '\r') break;
  }
  return request;
}
