/*
 * Turns the text of an AREAS.BBS into FoundArea entries in file order. ReadAreasBbs takes the
 * first meaningful line as the origin, then has each later line split into words and passed to
 * AreaOfLine, which derives tag, format and path from the first two. Passthrough areas stay in the
 * result with a reason in Skipped, while a malformed line ends the reading with an error.
 */
#include "config/areasbbsreader.h"

#include "config/importtext.h"

namespace {

// The area of one line's path and tag; false with the error text.
bool AreaOfLine(const std::vector<ConfigWord>& words, FoundArea* area, std::string* error) {
  const std::string& path = words[0].Text;
  if (words.size() < 2) {
    *error = "Area " + path + " ohne Echo-Tag";
    return false;
  }
  area->Tag = words[1].Text;
  area->Kind = kAreaKindEchomail;
  const char mark = path.front();
  // Decided before the path check below, since a passthrough area may have no path: "P" leaves
  // PathFile empty.
  if (path == "P" || path == "p" || mark == '#') {
    area->BaseType = "Passthrough";
    area->PathFile = mark == '#' ? path.substr(1) : std::string();
    area->Skipped = "Passthrough-Area (ohne Message-Base)";
    return true;
  }
  const bool squish = mark == '$';
  const bool jam = mark == '!';
  area->BaseType = squish ? "Squish" : jam ? "Jam" : "*.MSG";
  area->PathFile = squish || jam ? path.substr(1) : path;
  // Reached by a lone mark: "$ DE.LEER" leaves nothing after the "$" is cut off.
  if (area->PathFile.empty()) {
    *error = "Area " + area->Tag + " ohne Pfad";
    return false;
  }
  return true;
}

}  // namespace

AreaImportResult ReadAreasBbs(const std::string& path) {
  AreaImportResult result;
  std::vector<std::string> lines;
  if (!ReadConfigLines(path, &lines, &result.Error)) return result;
  std::string origin;
  bool originRead = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Counts blank and comment lines too, so messages give the line's real place in the file.
    const int number = static_cast<int>(i + 1);
    std::vector<ConfigWord> words;
    std::string error;
    // The origin is taken whole, not split into words, so quotes or a "!" in it have no special
    // meaning.
    if (!originRead) {
      // The first line that is neither empty nor a comment.
      const std::string text = TrimBlanks(lines[i]);
      if (text.empty() || text.front() == ';') continue;
      origin = ConfigTextToUtf8(text);
      originRead = true;
      continue;
    }
    FoundArea area;
    // AreaOfLine reads words[0], so a line without words must not reach it.
    if (!SplitConfigWords(lines[i], ';', &words, &error) ||
        (!words.empty() && !AreaOfLine(words, &area, &error))) {
      result.Error = LineError(path, number, error);
      // Drops the areas read so far: a failed read gives an error and no partial list.
      result.Areas.clear();
      return result;
    }
    if (words.empty()) continue;
    area.Origin = origin;
    area.Where = LinePlace(path, number);
    result.Areas.push_back(std::move(area));
  }
  return result;
}

bool LooksLikeAreasBbsLine(const std::string& line) {
  const std::string path = PlainWord(line, 0);
  if (path.empty() || PlainWord(line, 1).empty() || path.front() == ';') return false;
  return path == "P" || path.find_first_of("$!#") == 0 || path.find('/') != std::string::npos ||
         path.find('\\') != std::string::npos;
}
