/*
 * Chooses a message's sender address from its header and text by trying sources in a fixed order.
 * Both public functions end in FindSender, the text version after cutting the text into lines. The
 * header takes part twice, as a candidate and as the source of a missing zone.
 */
#include "msgbase/core/senderaddress.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "msgbase/core/address.h"
#include "msgbase/core/text.h"

namespace {

constexpr std::string_view kMsgIdStart = "\x01MSGID:";
constexpr std::string_view kOriginStart = " * Origin:";

// Node and point may be 0: 2:240/0 is complete, 2:0/5 is not.
bool IsComplete(const FidoAddress& a) { return a.Zone != 0 && a.Net != 0; }

// An FTN address "zone:net/node[.point]" with an optional "@domain" after
// it; a missing zone is the default zone.
std::optional<FidoAddress> FtnAddress(std::string_view text, uint16_t defaultZone) {
  // The domain goes first, so "2:240/5.1@fidonet" is parsed as "2:240/5.1"; without an "@" the
  // whole text stays.
  std::string s = TrimChar(std::string(text.substr(0, text.find('@'))), ' ');
  if (s.find(':') == std::string::npos) {
    if (defaultZone == 0) return std::nullopt;
    // With default zone 2, "240/9" becomes "2:240/9".
    s = std::to_string(defaultZone) + ":" + s;
  }
  FidoAddress a;
  if (!TryParseNetAddress(s, &a) || !IsComplete(a)) return std::nullopt;
  return a;
}

// The address word of a MSGID line: the first word after "MSGID:".
std::optional<FidoAddress> MsgIdAddress(std::string_view line, uint16_t defaultZone) {
  if (line.substr(0, kMsgIdStart.size()) != kMsgIdStart) return std::nullopt;
  const size_t start = line.find_first_not_of(' ', kMsgIdStart.size());
  if (start == std::string_view::npos) return std::nullopt;
  // When no blank follows the address, find gives npos and substr stops at the end of the line.
  return FtnAddress(line.substr(start, line.find(' ', start) - start), defaultZone);
}

// Letter case is ignored, but the leading blank must be there.
bool IsOriginLine(std::string_view line) {
  if (line.size() < kOriginStart.size()) return false;
  for (size_t i = 0; i < kOriginStart.size(); ++i) {
    if (LowerChar(line[i]) != LowerChar(kOriginStart[i])) return false;
  }
  return true;
}

// The address in the last "(...)" of a line.
std::optional<FidoAddress> LastBracketAddress(std::string_view line, uint16_t defaultZone) {
  // Searching from the end passes over brackets in the system's name: "Bonn (Rhein)
  // (2:2448/300.7)" gives 2:2448/300.7. A ")" at 0 has nothing before it, and close - 1 would wrap
  // around.
  const size_t close = line.rfind(')');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  const size_t open = line.rfind('(', close - 1);
  if (open == std::string_view::npos) return std::nullopt;
  return FtnAddress(line.substr(open + 1, close - open - 1), defaultZone);
}

template <typename Line>
SenderAddress FindSender(const FidoAddress& header, const std::vector<Line>& lines) {
  const uint16_t zone = header.Zone;
  std::optional<FidoAddress> found;
  // Runs through all lines so that a later MSGID replaces an earlier one; one without an FTN
  // address leaves found as it is.
  for (const Line& line : lines) {
    if (std::optional<FidoAddress> a = MsgIdAddress(line, zone)) found = a;
  }
  if (found) return {*found, SenderSource::MsgId};
  if (IsComplete(header)) return {header, SenderSource::Header};

  const auto origin =
      std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) { return IsOriginLine(l); });
  if (origin != lines.rend()) {
    // The search ran backwards, so std::prev(origin) is the line after the origin line; at rbegin
    // there is none.
    found = LastBracketAddress(*origin, zone);
    // A display line wrapped before the address: it starts the next line.
    if (!found && origin != lines.rbegin()) found = LastBracketAddress(*std::prev(origin), zone);
    if (found) return {*found, SenderSource::Origin};
  }
  return {header, SenderSource::Header};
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
  return FindSender(header, lines);
}

SenderAddress FindSenderAddressInText(const FidoAddress& header, std::string_view text) {
  // The lines as views of the text; the few that hold an LF are copied
  // without it.
  std::vector<std::string_view> lines;
  // A deque, because lines holds views into these strings: emplace_back leaves existing elements
  // in place, while a growing vector would move them.
  std::deque<std::string> withoutLf;
  size_t start = 0;
  for (;;) {
    const size_t cr = text.find('\r', start);
    std::string_view line = text.substr(start, cr == std::string_view::npos ? cr : cr - start);
    if (line.find('\n') != std::string_view::npos) {
      std::string& copy = withoutLf.emplace_back(line);
      copy.erase(std::remove(copy.begin(), copy.end(), '\n'), copy.end());
      line = copy;
    }
    // The piece after the last CR is added too, so an empty text gives one empty line.
    lines.push_back(line);
    if (cr == std::string_view::npos) break;
    start = cr + 1;
  }
  return FindSender(header, lines);
}
