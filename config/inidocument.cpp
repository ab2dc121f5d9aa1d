/*
 * Keeps an INI text as a list of classified lines and edits that list, so that untouched lines are
 * written back with their own layout. Parse splits the bytes and has ClassifyLine record the kind,
 * the name and the offsets into each line's text; Serialize joins the texts again. Lookups go
 * through FindKey, which reaches a key's section by the index in Line::Section. Those indexes are
 * positions in lines_, so any change that inserts or removes lines must end with Renumber.
 */
#include "config/inidocument.h"

#include "config/inivalue.h"
#include "msgbase/core/cp1252.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Lengths can be compared first because folding works byte by byte and changes no length. Bytes
// outside A to Z must match exactly, so "Ä" and "ä" are different names.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A name as the program hands it in: without line breaks and surrounding
// blanks, which a read would not give back.
std::string CleanName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c != '\r' && c != '\n') out += c;
  }
  // Trimming comes after the line breaks are gone, since removing them can expose blanks: "A \n"
  // becomes "A " and then "A".
  return std::string(Trim(out));
}

// The stored form of a value: blanks around the text and quotes at both
// ends would be taken off when it is read, so such a value is quoted; a
// line break would end the line, so it becomes a blank.
std::string EncodeValue(std::string_view value, bool quote) {
  std::string text;
  for (char c : value) text += (c == '\r' || c == '\n') ? ' ' : c;
  // This looks at the text after line breaks became blanks, so "Hans\n" turns into "Hans " and is
  // quoted too.
  if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back()))) quote = true;
  // A single quote character needs no quoting, as IsQuoted asks for at least two characters.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') quote = true;
  return quote ? "\"" + text + "\"" : text;
}

bool IsQuoted(std::string_view value) {
  // The length test keeps a lone quote from counting as both ends; Value would otherwise compute a
  // length of size minus 2 below zero.
  return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

}  // namespace

// The order of the tests decides odd lines: "; a=b" is a comment, "[a=b]" a section, and "[x=1",
// which has no closing bracket, a key named "[x". The result holds offsets and not views into the
// text, so it stays valid when the line is moved or copied.
IniDocument::Line IniDocument::ClassifyLine(std::string text) {
  Line line;
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  if (begin == text.size()) {
    line.Kind = LineKind::Blank;
  } else if (text[begin] == ';') {
    line.Kind = LineKind::Comment;
  } else if (text[begin] == '[' && text.find(']', begin) != std::string::npos) {
    // The first "]" ends the name, so "[a]]" is the section "a"; anything behind the bracket stays
    // in Text only.
    size_t close = text.find(']', begin);
    size_t nameBegin = begin + 1;
    size_t nameEnd = close;
    while (nameBegin < nameEnd && IsBlank(text[nameBegin])) ++nameBegin;
    while (nameEnd > nameBegin && IsBlank(text[nameEnd - 1])) --nameEnd;
    line.Kind = LineKind::Section;
    line.Name = text.substr(nameBegin, nameEnd - nameBegin);
    line.NameBegin = nameBegin;
    line.NameEnd = nameEnd;
  } else if (size_t eq = text.find('='); eq != std::string::npos &&
                                         !Trim(std::string_view(text).substr(0, eq)).empty()) {
    // The first "=" splits the line, so "x=y=z" is key x with the value "y=z". A line with nothing
    // but blanks before it, like "=novalue", is kept as Other.
    line.Kind = LineKind::Key;
    line.Name = std::string(Trim(std::string_view(text).substr(0, eq)));
    // For "Empty=" this equals the text's length, which substr accepts and answers with an empty
    // value.
    line.ValueBegin = eq + 1;
  } else {
    line.Kind = LineKind::Other;
  }
  line.Text = std::move(text);
  return line;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  if (bytes.substr(0, kBom.size()) == kBom) {
    doc.bom_ = true;
    bytes.remove_prefix(kBom.size());
  }
  size_t firstNewline = bytes.find('\n');
  // The first line feed decides for the whole document, so a text with mixed line endings is
  // written back with one kind.
  doc.crlf_ = firstNewline != std::string_view::npos && firstNewline > 0 &&
              bytes[firstNewline - 1] == '\r';
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view raw = bytes.substr(0, end);
    // npos needs its own case: npos + 1 wraps to 0, nothing would be removed, and the loop would
    // not end.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string text(raw);
    // Older tools wrote Windows-1252; such a line is not valid UTF-8.
    if (!IsValidUtf8(text)) text = Cp1252ToUtf8(text);
    doc.lines_.push_back(ClassifyLine(std::move(text)));
  }
  doc.Renumber();
  return doc;
}

std::string IniDocument::Serialize() const {
  std::string out;
  if (bom_) out += kBom;
  const char* eol = crlf_ ? "\r\n" : "\n";
  for (const Line& line : lines_) {
    out += line.Text;
    // The last line gets an ending as well, even if the parsed text had none there.
    out += eol;
  }
  return out;
}

// Lines before the first section keep -1, and a section line points to itself. Later lines carry
// the position of the nearest section line above them.
void IniDocument::Renumber() {
  int current = -1;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].Kind == LineKind::Section) current = static_cast<int>(i);
    lines_[i].Section = current;
  }
}

// The names are cleaned as they are for writing, so a caller's " User " finds "[User]". The
// pointer refers into lines_ and is good only until lines are inserted or removed. Keys before the
// first section are skipped by the index test, even when the section asked for is "".
const IniDocument::Line* IniDocument::FindKey(std::string_view section,
                                              std::string_view key) const {
  std::string s = CleanName(section);
  std::string k = CleanName(key);
  for (const Line& line : lines_) {
    if (line.Kind == LineKind::Key && line.Section >= 0 && SameName(line.Name, k) &&
        SameName(lines_[static_cast<size_t>(line.Section)].Name, s)) {
      return &line;
    }
  }
  return nullptr;
}

std::optional<std::string> IniDocument::Value(std::string_view section,
                                              std::string_view key) const {
  const Line* line = FindKey(section, key);
  if (line == nullptr) return std::nullopt;
  std::string_view value = Trim(std::string_view(line->Text).substr(line->ValueBegin));
  // Quotes come off after the trimming, so blanks inside them survive: the stored text ` "  a " `
  // reads as "  a ".
  if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
  return std::string(value);
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    const std::string& defaultValue) const {
  std::optional<std::string> value = Value(section, key);
  // Only a missing key gives the default; a key that is present but empty gives "".
  if (!value) return defaultValue;
  return CutCharacters(*value, kIniValueMaxChars);
}

int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t defaultValue) const {
  std::optional<std::string> value = Value(section, key);
  if (!value) return defaultValue;
  return ParseIniInteger(*value).value_or(defaultValue);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
  // The default travels as 1 or 0, so it comes back unchanged when the key is missing or holds no
  // number.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::vector<std::string> IniDocument::ReadSection(std::string_view section) const {
  std::string s = CleanName(section);
  std::vector<std::string> keys;
  for (const Line& line : lines_) {
    if (line.Kind != LineKind::Key || line.Section < 0 ||
        !SameName(lines_[static_cast<size_t>(line.Section)].Name, s)) {
      continue;
    }
    bool seen = false;
    // Names are compared without letter case and the earlier spelling stays, so "Anzahl" followed
    // by "anzahl" is listed once as "Anzahl".
    for (const std::string& k : keys) seen = seen || SameName(k, line.Name);
    if (!seen) keys.push_back(line.Name);
  }
  return keys;
}

std::vector<std::string> IniDocument::Sections() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (line.Kind != LineKind::Section) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || SameName(n, line.Name);
    if (!seen) names.push_back(line.Name);
  }
  return names;
}

bool IniDocument::SectionExists(std::string_view section) const {
  std::string s = CleanName(section);
  for (const Line& line : lines_) {
    if (line.Kind == LineKind::Section && SameName(line.Name, s)) return true;
  }
  return false;
}

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

// Tries three places in turn: the line that already holds the key, the first block of the section,
// and a new section at the end of the text.
void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  std::string s = CleanName(section);
  std::string k = CleanName(key);

  if (const Line* found = FindKey(s, k)) {
    // Keep the line's own layout up to the value.
    Line& line = lines_[static_cast<size_t>(found - lines_.data())];
    size_t valueStart = line.ValueBegin;
    while (valueStart < line.Text.size() && IsBlank(line.Text[valueStart])) ++valueStart;
    // Must be read before Text is overwritten, as it tests the old value.
    bool quoted = IsQuoted(Trim(std::string_view(line.Text).substr(line.ValueBegin)));
    // Everything up to the value stays, blanks behind the old value go: "  fhelp =  0   " becomes
    // "  fhelp =  1". The name and ValueBegin lie in the kept part and remain correct.
    line.Text = line.Text.substr(0, valueStart) + EncodeValue(value, quoted);
    return;
  }

  std::string text = k + "=" + EncodeValue(value, false);
  for (size_t h = 0; h < lines_.size(); ++h) {
    if (lines_[h].Kind != LineKind::Section || !SameName(lines_[h].Name, s)) continue;
    // After the last line with content, before the blank and comment lines
    // that separate the section from the next one.
    size_t last = h;
    // The search starts with last at the section line, so in a section without content the key
    // lands directly below its header. Lines of kind Other count as content.
    for (size_t j = h + 1; j < lines_.size() && lines_[j].Kind != LineKind::Section; ++j) {
      if (lines_[j].Kind != LineKind::Blank && lines_[j].Kind != LineKind::Comment) last = j;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1),
                  ClassifyLine(std::move(text)));
    Renumber();
    return;
  }

  // An empty document gets no leading blank line, and a text that already ends in a blank one gets
  // no second.
  if (!lines_.empty() && lines_.back().Kind != LineKind::Blank) lines_.push_back(ClassifyLine(""));
  lines_.push_back(ClassifyLine("[" + s + "]"));
  lines_.push_back(ClassifyLine(std::move(text)));
  Renumber();
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, FormatIniInteger(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  std::string s = CleanName(section);
  std::string k = CleanName(key);
  std::vector<Line> kept;
  kept.reserve(lines_.size());
  for (const Line& line : lines_) {
    bool drop = line.Kind == LineKind::Key && line.Section >= 0 && SameName(line.Name, k) &&
                SameName(lines_[static_cast<size_t>(line.Section)].Name, s);
    // Lines are copied, not moved: later keys still look up the name of their section line in
    // lines_, and a move would have emptied it.
    if (!drop) kept.push_back(line);
  }
  lines_ = std::move(kept);
  Renumber();
}

void IniDocument::EraseSection(std::string_view section) {
  std::string s = CleanName(section);
  std::vector<Line> kept;
  kept.reserve(lines_.size());
  size_t i = 0;
  while (i < lines_.size()) {
    if (lines_[i].Kind != LineKind::Section || !SameName(lines_[i].Name, s)) {
      // Moving is fine in this loop because it reads only lines at i or beyond, which have not
      // been moved yet.
      kept.push_back(std::move(lines_[i]));
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < lines_.size() && lines_[end].Kind != LineKind::Section) ++end;
    // The trailing run of blank and comment lines, from its first comment
    // on, stays: it describes what follows.
    size_t runBegin = end;
    // Stops at i + 1, so the section line itself can never become part of the run that is kept.
    while (runBegin > i + 1 && (lines_[runBegin - 1].Kind == LineKind::Blank ||
                                lines_[runBegin - 1].Kind == LineKind::Comment)) {
      --runBegin;
    }
    // Starting at end means nothing is kept if the run has no comment. For "Full=x", blank, ";
    // Area3", blank, the first blank goes and the comment with the blank after it stays.
    size_t keepFrom = end;
    for (size_t j = runBegin; j < end; ++j) {
      if (lines_[j].Kind == LineKind::Comment) {
        keepFrom = j;
        break;
      }
    }
    for (size_t j = keepFrom; j < end; ++j) kept.push_back(std::move(lines_[j]));
    // The next section line is examined by the outer loop, so a further block of the same name
    // directly behind is erased too.
    i = end;
  }
  lines_ = std::move(kept);
  // Kept comment lines now belong to the section above them, or to none.
  Renumber();
}

void IniDocument::RenameSection(std::string_view from, std::string_view to) {
  std::string f = CleanName(from);
  std::string t = CleanName(to);
  for (Line& line : lines_) {
    if (line.Kind != LineKind::Section || !SameName(line.Name, f)) continue;
    // Needs the old NameEnd, so the offsets are updated afterwards. In "  [ area3 ] ; alt" the
    // name spans 4 to 9; renamed to "Area10" it spans 4 to 10, and the rest of the line follows
    // unchanged. No line moves, so the keys keep their section index and need no Renumber.
    line.Text = line.Text.substr(0, line.NameBegin) + t + line.Text.substr(line.NameEnd);
    line.Name = t;
    line.NameEnd = line.NameBegin + t.size();
  }
}
