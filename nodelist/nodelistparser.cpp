/*
 * Turns the text of nodelists and point lists into NodeEntry records, and reads the date from a
 * list's first line. A caller runs StartFile, Feed with any number of pieces, then FinishFile, for
 * each file in turn. Feed cuts the pieces into lines, Line drops blanks and comments, and Entry or
 * Boss reads what is left. Each line is read in the context that earlier lines set (zone, net,
 * parent node), so lines must arrive in file order. Entries and the damaged count add up over all
 * files of one parser.
 */
#include "nodelist/nodelistparser.h"

#include <cctype>

#include "msgbase/core/address.h"
#include "msgbase/core/datetime.h"

namespace {

// The longest text field the index keeps (a 16-bit length).
constexpr size_t kMaxField = 65535;
// keyword, number, system, location, sysop, phone, speed; flags may be empty.
constexpr size_t kMinFields = 7;
// A line longer than its longest sound form is damaged; the rest of it is
// not kept (a file without line ends must not fill the memory).
constexpr size_t kMaxLine = (kMinFields + 1) * (kMaxField + 1);

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // CR is trimmed at the end only, which makes CR LF and LF lines equal after the split at LF.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, and CP437 letters above 0x7F are negative where
    // char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The fields of a line, at most `limit`; the last one holds the rest.
std::vector<std::string_view> SplitFields(std::string_view line, size_t limit) {
  std::vector<std::string_view> fields;
  // Stops one short of the limit, so commas in the last field stay: with limit 8, "CM,XA,U" after
  // the seventh comma is one field.
  while (fields.size() + 1 < limit) {
    size_t comma = line.find(',');
    if (comma == std::string_view::npos) break;
    fields.push_back(line.substr(0, comma));
    line.remove_prefix(comma + 1);
  }
  fields.push_back(line);
  return fields;
}

// 1..65535 in decimal digits only.
bool ListNumber(std::string_view text, uint16_t* value) {
  text = Trimmed(text);
  // Five digits at most keep v below 100000, so the sum cannot overflow before the range check.
  // "70000" passes here and fails below.
  if (text.empty() || text.size() > 5) return false;
  uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  if (v == 0 || v > 65535) return false;
  *value = static_cast<uint16_t>(v);
  return true;
}

std::string ListText(std::string_view field) {
  std::string text(field);
  for (char& c : text) {
    if (c == '_') c = ' ';
  }
  return text;
}

// The keyword's status: empty for a plain node, else one of the names of
// NodeStatusName in any letter case ("Node" itself is no keyword).
bool StatusOfKeyword(std::string_view keyword, NodeStatus* status) {
  if (keyword.empty()) {
    *status = NodeStatus::Node;
    return true;
  }
  // Runs until NodeStatusFromNumber gives no status, so the status numbers must be contiguous from
  // 0.
  for (uint8_t n = 0; std::optional<NodeStatus> s = NodeStatusFromNumber(n); ++n) {
    if (*s != NodeStatus::Node && EqualsNoCase(keyword, NodeStatusName(*s))) {
      *status = *s;
      return true;
    }
  }
  return false;
}

}  // namespace

// Leaves entries_ and damaged_ alone, as they span files. Without the reset of ended_, Feed would
// ignore the new file.
void NodelistParser::StartFile() {
  pending_.clear();
  overlong_ = false;
  ended_ = false;
  zone_ = net_ = 0;
  inBoss_ = hasParent_ = false;
  parent_ = FidoAddress{};
}

void NodelistParser::Feed(std::string_view bytes) {
  if (ended_) return;
  // The cut comes before the split into lines, so text after the byte is neither parsed nor
  // counted as damaged. An unfinished line before it stays in pending_ for FinishFile.
  if (size_t eof = bytes.find('\x1A'); eof != std::string_view::npos) {
    bytes = bytes.substr(0, eof);
    ended_ = true;
  }
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    std::string_view part = bytes.substr(0, lf);
    // Counts the line once, when it first passes the limit. Later pieces of it are dropped until
    // the next LF clears overlong_.
    if (!overlong_ && pending_.size() + part.size() > kMaxLine) {
      overlong_ = true;
      pending_.clear();
      ++damaged_;
    }
    if (lf == std::string_view::npos) {
      if (!overlong_) pending_.append(part);
      break;
    }
    if (overlong_) {
      overlong_ = false;
    } else if (pending_.empty()) {
      Line(part);
    } else {
      pending_.append(part);
      // Line gets a view into pending_, so the buffer may be cleared only afterwards.
      Line(pending_);
      pending_.clear();
    }
    bytes.remove_prefix(lf + 1);
  }
}

void NodelistParser::FinishFile() {
  if (!pending_.empty()) Line(pending_);
  pending_.clear();
  overlong_ = false;
  ended_ = true;
}

void NodelistParser::Line(std::string_view line) {
  line = Trimmed(line);
  if (line.empty() || line.front() == ';') return;
  if (!Entry(line)) ++damaged_;
}

bool NodelistParser::Boss(const std::vector<std::string_view>& fields) {
  // Set even when the address is bad: the plain lines that follow are then rejected as points
  // without a parent, not taken for nodes of the current net.
  inBoss_ = true;
  hasParent_ = false;  // until the address is known to be good
  FidoAddress boss;
  if (fields.size() < 2 || !TryParseNetAddress(std::string(Trimmed(fields[1])), &boss) ||
      boss.Zone == 0 || boss.Point != 0) {
    return false;
  }
  parent_ = boss;
  hasParent_ = true;
  return true;
}

bool NodelistParser::Entry(std::string_view line) {
  std::vector<std::string_view> fields = SplitFields(line, kMinFields + 1);
  const std::string_view keyword = Trimmed(fields[0]);
  // Comes before the field count check because a Boss line has just two fields.
  if (EqualsNoCase(keyword, "Boss")) return Boss(fields);

  NodeStatus status;
  uint16_t number = 0;
  if (!StatusOfKeyword(keyword, &status) || fields.size() < kMinFields ||
      !ListNumber(fields[1], &number)) {
    return false;
  }
  // Checked before the switch changes zone_ or net_, so a line rejected here leaves the context as
  // it was.
  for (size_t i = 2; i < fields.size(); ++i) {
    if (fields[i].size() > kMaxField) return false;
  }

  NodeEntry entry;
  entry.Status = status;
  bool isPoint = status == NodeStatus::Point;
  switch (status) {
    case NodeStatus::Zone:
      // The net starts equal to the zone: after "Zone,21" the line ",3" gives 21:21/3.
      zone_ = net_ = number;
      entry.Address = {number, number, 0, 0};
      break;
    case NodeStatus::Region:
    case NodeStatus::Host:
      if (zone_ == 0) return false;
      net_ = number;
      entry.Address = {zone_, number, 0, 0};
      break;
    case NodeStatus::Hub:
      if (zone_ == 0 || net_ == 0) return false;
      entry.Address = {zone_, net_, number, 0};
      break;
    case NodeStatus::Point:
      break;
    case NodeStatus::Node:
    case NodeStatus::Pvt:
    case NodeStatus::Hold:
    case NodeStatus::Down:
      if (inBoss_) {
        isPoint = true;
        // Only the empty keyword turns into Point; Pvt, Hold and Down keep their status on a
        // point.
        if (status == NodeStatus::Node) entry.Status = NodeStatus::Point;
      } else {
        if (zone_ == 0 || net_ == 0) return false;
        entry.Address = {zone_, net_, number, 0};
      }
      break;
  }
  if (isPoint) {
    // Fails for a point before any node, and for points after a bad Boss line.
    if (!hasParent_) return false;
    entry.Address = parent_;
    entry.Address.Point = number;
  } else {
    // Zone, Region, Host and Hub lines end a boss's points.
    inBoss_ = false;
    // This node is now the parent of Point lines below it. Point lines do not change parent_, so
    // several in a row share one node.
    parent_ = entry.Address;
    hasParent_ = true;
  }
  entry.System = ListText(fields[2]);
  entry.Location = ListText(fields[3]);
  entry.Sysop = ListText(fields[4]);
  // Phone, speed and flags are copied as they stand; an underscore in them is no blank.
  entry.Phone = std::string(fields[5]);
  entry.Speed = std::string(fields[6]);
  if (fields.size() > kMinFields) entry.Flags = std::string(fields[kMinFields]);
  entries_.push_back(std::move(entry));
  return true;
}

// Looks for a month name followed by a day and a year, and writes the results only on success.
bool ParseNodelistDate(std::string_view firstLine, int* year, int* month, int* day) {
  static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  if (firstLine.size() < 2 || firstLine[0] != ';' ||
      std::toupper(static_cast<unsigned char>(firstLine[1])) != 'A') {
    return false;
  }
  // The words of the line: runs of letters or of digits.
  std::vector<std::string_view> words;
  for (size_t i = 2; i < firstLine.size();) {
    const auto c = static_cast<unsigned char>(firstLine[i]);
    // Both kinds of run accept their own first character, so the loop below advances by at least
    // one.
    auto same = [&](unsigned char d) {
      return std::isdigit(c) ? std::isdigit(d) != 0 : std::isalpha(d) != 0;
    };
    if (!std::isalnum(c)) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < firstLine.size() && same(static_cast<unsigned char>(firstLine[i]))) ++i;
    words.push_back(firstLine.substr(start, i - start));
  }
  auto number = [](std::string_view w, size_t maxDigits, int* v) {
    // Testing the first character is enough, since a word holds either digits only or letters
    // only.
    if (w.empty() || w.size() > maxDigits || !std::isdigit(static_cast<unsigned char>(w[0]))) {
      return false;
    }
    *v = 0;
    for (char c : w) *v = *v * 10 + (c - '0');
    return true;
  };
  // Written as i + 2 because size() - 2 would wrap around for fewer than two words.
  for (size_t i = 0; i + 2 < words.size(); ++i) {
    for (int m = 0; m < 12; ++m) {
      if (!EqualsNoCase(words[i], kMonths[m])) continue;
      int d = 0, y = 0;
      if (!number(words[i + 1], 2, &d) || words[i + 2].size() != 4 ||
          !number(words[i + 2], 4, &y)) {
        continue;
      }
      // A day the month does not have comes back as another date.
      int cy = 0, cm = 0, cd = 0;
      // February 30 does not survive the way to a Julian day and back, so the comparison below
      // rejects it.
      JulianDayToDate(DateToJulianDay(y, m + 1, d), &cy, &cm, &cd);
      if (d < 1 || cy != y || cm != m + 1 || cd != d) return false;
      *year = y;
      *month = m + 1;
      *day = d;
      return true;
    }
  }
  return false;
}
