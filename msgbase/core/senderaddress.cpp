#include "msgbase/core/senderaddress.h"

#include <algorithm>
#include <optional>

#include "msgbase/core/address.h"
#include "msgbase/core/text.h"

namespace {

constexpr char kMsgIdStart[] = "\x01MSGID:";
constexpr char kOriginStart[] = " * Origin:";

bool IsComplete(const FidoAddress& a) { return a.Zone != 0 && a.Net != 0; }

// An FTN address "zone:net/node[.point]" with an optional "@domain" after
// it; a missing zone is the default zone.
std::optional<FidoAddress> FtnAddress(const std::string& text, uint16_t defaultZone) {
  std::string s = TrimChar(text.substr(0, text.find('@')), ' ');
  if (s.find(':') == std::string::npos) {
    if (defaultZone == 0) return std::nullopt;
    s = std::to_string(defaultZone) + ":" + s;
  }
  FidoAddress a;
  if (!TryParseNetAddress(s, &a) || !IsComplete(a)) return std::nullopt;
  return a;
}

// The address word of a MSGID line: the first word after "MSGID:".
std::optional<FidoAddress> MsgIdAddress(const std::string& line, uint16_t defaultZone) {
  if (line.compare(0, sizeof kMsgIdStart - 1, kMsgIdStart) != 0) return std::nullopt;
  const size_t start = line.find_first_not_of(' ', sizeof kMsgIdStart - 1);
  if (start == std::string::npos) return std::nullopt;
  return FtnAddress(line.substr(start, line.find(' ', start) - start), defaultZone);
}

bool IsOriginLine(const std::string& line) {
  return EqualsNoCase(line.substr(0, sizeof kOriginStart - 1), kOriginStart);
}

// The address in the last "(...)" of a line.
std::optional<FidoAddress> LastBracketAddress(const std::string& line, uint16_t defaultZone) {
  const size_t close = line.rfind(')');
  if (close == std::string::npos || close == 0) return std::nullopt;
  const size_t open = line.rfind('(', close - 1);
  if (open == std::string::npos) return std::nullopt;
  return FtnAddress(line.substr(open + 1, close - open - 1), defaultZone);
}

}  // namespace

const char* SenderSourceName(SenderSource source) {
  switch (source) {
    case SenderSource::MsgId:
      return "msgid";
    case SenderSource::Origin:
      return "origin";
    case SenderSource::Header:
      break;
  }
  return "header";
}

SenderAddress FindSenderAddress(const FidoAddress& header, const std::vector<std::string>& lines) {
  const uint16_t zone = header.Zone;
  std::optional<FidoAddress> found;
  for (const std::string& line : lines) {
    if (std::optional<FidoAddress> a = MsgIdAddress(line, zone)) found = a;
  }
  if (found) return {*found, SenderSource::MsgId};
  if (IsComplete(header)) return {header, SenderSource::Header};

  const auto origin = std::find_if(lines.rbegin(), lines.rend(), IsOriginLine);
  if (origin != lines.rend()) {
    found = LastBracketAddress(*origin, zone);
    // A display line wrapped before the address: it starts the next line.
    if (!found && origin != lines.rbegin()) found = LastBracketAddress(*std::prev(origin), zone);
    if (found) return {*found, SenderSource::Origin};
  }
  return {header, SenderSource::Header};
}

SenderAddress FindSenderAddressInText(const FidoAddress& header, const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\r') {
      lines.emplace_back();
    } else if (c != '\n') {
      lines.back() += c;
    }
  }
  return FindSenderAddress(header, lines);
}
