/*
 * Prepares the CP437 bytes of nodelist entries for display and for comparing names. FoldSysopName
 * and CompareSysopNames share the same trimming and the same folding of single bytes, so a folded
 * key and a direct comparison agree; a change to the folding belongs in those shared helpers.
 * Conversion to UTF-8 works on a copy and comes last, because the name functions expect CP437.
 */
#include "nodelist/nodeentry.h"

#include <algorithm>

#include "nodelist/cp437.h"

namespace {

// Upper-case CP437 letters with a lower-case partner, and that partner.
constexpr unsigned char kCp437Pairs[][2] = {
    {0x80, 0x87},  // Ç ç
    {0x8E, 0x84},  // Ä ä
    {0x8F, 0x86},  // Å å
    {0x90, 0x82},  // É é
    {0x92, 0x91},  // Æ æ
    {0x99, 0x94},  // Ö ö
    {0x9A, 0x81},  // Ü ü
    {0xA5, 0xA4},  // Ñ ñ
};

bool IsNameBlank(char c) { return c == ' ' || c == '_' || c == '\t'; }

std::string_view TrimNameBlanks(std::string_view s) {
  while (!s.empty() && IsNameBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsNameBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Works byte by byte without the locale: 'A' becomes 'a' by arithmetic, 0x8E becomes 0x84 through
// the table, and other bytes stay.
unsigned char FoldByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b == '_') return ' ';
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b - 'A' + 'a');
  for (const auto& pair : kCp437Pairs) {
    if (b == pair[0]) return pair[1];
  }
  return b;
}

}  // namespace

const char* NodeStatusName(NodeStatus status) {
  switch (status) {
    case NodeStatus::Node:
      return "Node";
    case NodeStatus::Zone:
      return "Zone";
    case NodeStatus::Region:
      return "Region";
    case NodeStatus::Host:
      return "Host";
    case NodeStatus::Hub:
      return "Hub";
    case NodeStatus::Pvt:
      return "Pvt";
    case NodeStatus::Hold:
      return "Hold";
    case NodeStatus::Down:
      return "Down";
    case NodeStatus::Point:
      return "Point";
  }
  return "Node";
}

std::optional<NodeStatus> NodeStatusFromNumber(uint8_t number) {
  // Point must remain the last status for this bound to hold: 8 is accepted, 9 is not.
  if (number > static_cast<uint8_t>(NodeStatus::Point)) return std::nullopt;
  return static_cast<NodeStatus>(number);
}

std::vector<std::string> NodeEntry::FlagList() const {
  std::vector<std::string> flags;
  // Without this, the loop would give one empty flag for an empty text.
  if (Flags.empty()) return flags;
  size_t start = 0;
  for (;;) {
    size_t comma = Flags.find(',', start);
    flags.push_back(
        Flags.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    // Empty fields are kept: "CM,,XA" gives CM, "" and XA.
    start = comma + 1;
  }
  return flags;
}

NodeEntry EntryInUtf8(const NodeEntry& entry) {
  NodeEntry utf8 = entry;
  for (std::string* text :
       {&utf8.System, &utf8.Location, &utf8.Sysop, &utf8.Phone, &utf8.Speed, &utf8.Flags}) {
    *text = Cp437ToUtf8(*text);
  }
  return utf8;
}

std::string FoldSysopName(std::string_view cp437) {
  std::string folded;
  for (char c : TrimNameBlanks(cp437)) folded += static_cast<char>(FoldByte(c));
  return folded;
}

int CompareSysopNames(std::string_view a, std::string_view b) {
  a = TrimNameBlanks(a);
  b = TrimNameBlanks(b);
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = FoldByte(a[i]), y = FoldByte(b[i]);
    // The bytes are compared unsigned, so accented letters (0x81) sort after 'z' (0x7A).
    if (x != y) return x < y ? -1 : 1;
  }
  // With an equal beginning the shorter name comes first: "Jan" before "Jan Maier".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
