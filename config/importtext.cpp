/*
 * Turns configuration text into pieces a reader can work with: ReadConfigLines loads a file into
 * lines, SplitConfigWords cuts a line into words, and smaller helpers search, join or convert
 * those words. Reading and splitting return false on failure and leave a German sentence in
 * *error, which LineError can prefix with file name and line. IncludeChain::Enter builds on
 * ReadConfigLines and is the one place that keeps state between calls, so a successful Enter needs
 * a matching Leave.
 */
#include "config/importtext.h"

#include <algorithm>
#include <memory>

#include "msgbase/core/address.h"
#include "msgbase/core/cp1252.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/filesystem.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CannotRead(const std::string& path, uint16_t code) {
  if (code == 2 || code == 3) return "Die Datei " + path + " gibt es nicht.";
  return "Die Datei " + path + " kann nicht gelesen werden (Code " + std::to_string(code) + ").";
}

}  // namespace

bool ReadConfigLines(const std::string& path, std::vector<std::string>* lines, std::string* error) {
  lines->clear();
  std::unique_ptr<FsFile> file;
  uint16_t code =
      Fs().Open(ResolvePathCase(path), OpenAccess::ReadOnly, OpenDisposition::Existing, &file);
  FileInfo info;
  // A path that opens but names a directory is refused with code 5 before the read loop runs.
  if (code == 0 && Fs().Stat(ResolvePathCase(path), &info) == 0 && info.IsDirectory) code = 5;
  std::string text;
  // Read to the end rather than trusting the size: a tosser may be writing.
  constexpr size_t kChunk = 64 * 1024;
  while (code == 0) {
    const size_t old = text.size();
    // The buffer grows by a full chunk and is then cut back to what arrived, so the text's size is
    // also the next read offset, even after a short read. With full reads, 70000 bytes arrive as
    // 65536, then 4464, then 0, which ends the loop.
    text.resize(old + kChunk);
    size_t done = 0;
    code = file->ReadAt(static_cast<int64_t>(old), text.data() + old, kChunk, &done);
    text.resize(old + done);
    if (done == 0) break;
  }
  if (file) file->Close();  // nothing was written: a failing close changes nothing
  if (code != 0) {
    *error = CannotRead(path, code);
    return false;
  }
  // Without a ^Z find returns npos, the largest size_t, so min keeps the whole text.
  text.resize(std::min(text.size(), text.find('\x1a')));
  size_t start = 0;
  // Text that ends in a line feed yields no extra empty line, because start then equals the size;
  // a last line without one is still taken.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

std::string LinePlace(const std::string& path, int line) {
  return FileNameOf(ResolvePathCase(path)) + ", Zeile " + std::to_string(line);
}

std::string LineError(const std::string& path, int line, const std::string& text) {
  return LinePlace(path, line) + ": " + text;
}

// A quote or commentChar counts only where a word starts: "pfad/mit#raute" stays one word. On an
// unclosed quote the words found so far remain in *words.
bool SplitConfigWords(std::string_view line, char commentChar, std::vector<ConfigWord>* words,
                      std::string* error) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    if (commentChar != 0 && line[i] == commentChar) break;
    ConfigWord word;
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        *error = "Anführungszeichen nicht geschlossen";
        return false;
      }
      word.Text = std::string(line.substr(i + 1, close - i - 1));
      word.Quoted = true;
      // Scanning resumes right behind the closing quote, so text touching it becomes a word of its
      // own.
      i = close + 1;
    } else {
      const size_t start = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      word.Text = std::string(line.substr(start, i - start));
    }
    words->push_back(std::move(word));
  }
  return true;
}

// Quotes and comment signs mean nothing here: index 1 of -d "Zwei Worte" gives "Zwei with its
// opening quote.
std::string PlainWord(std::string_view line, size_t index) {
  size_t i = 0;
  for (size_t n = 0;; ++n) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) return std::string();
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (n == index) return std::string(line.substr(start, i - start));
  }
}

// The first ")" found wins; nesting is not counted. For "(Loc" and "Pvt)" the search starts at the
// "(" in the first word and at position 0 in the second, which is returned.
size_t ClosingParenthesis(const std::vector<ConfigWord>& words, size_t first) {
  for (size_t i = first; i < words.size(); ++i) {
    // The opening one may close in its own word: "(Loc)", "-sbadd(2:5020/1)".
    const std::string& text = words[i].Text;
    const size_t from = i == first ? text.find('(') : 0;
    if (from != std::string::npos && text.find(')', from) != std::string::npos) return i;
  }
  return std::string::npos;
}

std::string JoinWords(const std::vector<ConfigWord>& words, size_t first) {
  std::string text;
  for (size_t i = first; i < words.size(); ++i) {
    if (i > first) text += ' ';
    text += words[i].Text;
  }
  return text;
}

std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string();
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool OwnAddressText(const std::string& text, std::string* address) {
  FidoAddress parsed;
  // Without an "@" the substr takes the whole text. On refusal *address keeps its old value.
  if (!TryParseNetAddress(text.substr(0, text.find('@')), &parsed) || parsed.IsZero()) return false;
  *address = AddressToText(parsed);
  return true;
}

std::string ConfigTextToUtf8(const std::string& text) {
  return IsValidUtf8(text) ? text : Cp1252ToUtf8(text);
}

std::string IncludedPath(const std::string& includingFile, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  const size_t slash = includingFile.rfind('/');
  if (slash == std::string::npos) return name;
  // The slash stays with the directory: "/etc/fido/config" and "areas" give "/etc/fido/areas".
  return includingFile.substr(0, slash + 1) + name;
}

bool IncludeChain::Enter(const std::string& path, const std::string& includedAt,
                         std::vector<std::string>* lines, std::string* error) {
  // The key is the resolved, expanded path, so different spellings that resolve alike are
  // recognised as one file.
  const std::string key = ExpandPath(ResolvePathCase(path));
  std::string problem;
  // Searching the open files before testing the depth makes a loop report itself as a loop. A file
  // that was left again may be entered a second time.
  if (std::find(open_.begin(), open_.end(), key) != open_.end()) {
    problem = "Include-Schleife: " + path + " wird schon gelesen";
  } else if (open_.size() >= kMaxDepth) {
    problem = "Include-Dateien zu tief verschachtelt (mehr als " + std::to_string(kMaxDepth) + ")";
  } else if (ReadConfigLines(path, lines, &problem)) {
    // Pushed only after a successful read, so a refused Enter must not be followed by Leave.
    open_.push_back(key);
    return true;
  }
  *error = includedAt.empty() ? problem : includedAt + ": " + problem;
  return false;
}
