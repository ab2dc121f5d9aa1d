/*
 * Finds the charset of a message by noting its control lines one at a time and then weighing them
 * against the area's setting. TextCharset does this for a whole text; other callers can feed Take
 * line by line and read Named or Resolve once the last line is in. Names are looked up through
 * CharsetByName, and an unknown name counts as no charset.
 */
#include "msgbase/core/charsetkludge.h"

#include <string>

#include "msgbase/core/controllines.h"

namespace {

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    // Only text is folded to upper case, so prefix has to be given in capitals.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// "866" and "CP866" name the same code page.
std::optional<Charset> CodePageCharset(std::string_view number) {
  if (number.empty()) return std::nullopt;
  for (char c : number) {
    if (c < '0' || c > '9') return CharsetByName(number);
  }
  return CharsetByName("CP" + std::string(number));
}

// The first word after "KEYWORD:" (or "KEYWORD " where a writer left out
// the colon); none for a line of another kind.
std::optional<std::string_view> FirstWord(std::string_view line, std::string_view keyword) {
  if (!line.empty() && line.front() == '\x01') line.remove_prefix(1);
  if (!StartsNoCase(line, keyword)) return std::nullopt;
  line.remove_prefix(keyword.size());
  // The colon or blank must follow at once, so "CHRSX: 1" is not taken for a CHRS line.
  if (line.empty() || (line.front() != ':' && line.front() != ' ')) return std::nullopt;
  line = TrimBlanks(line.front() == ':' ? line.substr(1) : line);
  const size_t end = line.find_first_of(" \t");
  return line.substr(0, end);
}

}  // namespace

void CharsetKludges::Take(std::string_view line) {
  std::optional<std::string_view> word = FirstWord(line, "CHRS");
  if (!word) word = FirstWord(line, "CHARSET");
  if (word) {
    // The flag, not chrs_, closes this kind: a first line with an unknown name still shuts out
    // later ones.
    if (chrsSeen_) return;
    chrsSeen_ = true;
    chrsIsIbmPc_ = StartsNoCase(*word, "IBMPC") && word->size() == 5;
    chrs_ = CharsetByName(*word);
    return;
  }
  word = FirstWord(line, "CODEPAGE");
  if (word && !codepageSeen_) {
    codepageSeen_ = true;
    codepage_ = CodePageCharset(*word);
  }
}

std::optional<Charset> CharsetKludges::Named() const {
  // IBMPC leaves the code page open, so the CODEPAGE line decides, whichever of the two came
  // first.
  if (chrsIsIbmPc_ && codepage_) return codepage_;
  if (chrs_) return chrs_;
  return codepage_;
}

Charset CharsetKludges::Resolve(const CharsetChoice& choice) const {
  if (choice.IgnoreKludges) return choice.Default;
  return Named().value_or(choice.Default);
}

Charset TextCharset(std::string_view text, const CharsetChoice& choice) {
  CharsetKludges kludges;
  // Returning false keeps the walk going, as a CODEPAGE line may follow CHRS.
  ForEachControlLine(text, [&](std::string_view line) {
    kludges.Take(line);
    return false;
  });
  return kludges.Resolve(choice);
}
