#include "msgbase/core/delivery.h"

#include <cctype>

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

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
  if (line.size() <= kKeyword.size() || !SameLetters(line.substr(0, kKeyword.size()), kKeyword)) {
    return request;
  }
  line.remove_prefix(kKeyword.size());
  if (line.front() != ' ' && line.front() != ':') return request;
  line.remove_prefix(1);
  while (!line.empty()) {
    while (!line.empty() && IsSeparator(line.front())) line.remove_prefix(1);
    size_t end = 0;
    while (end < line.size() && !IsSeparator(line[end]) && line[end] != '\r') ++end;
    const std::string_view flag = line.substr(0, end);
    if (SameLetters(flag, "HLD")) request.Hold = true;
    if (SameLetters(flag, "DIR")) request.Direct = true;
    if (SameLetters(flag, "IMM")) request.Immediate = true;
    line.remove_prefix(end);
    if (!line.empty() && line.front() == '\r') break;
  }
  return request;
}
