/*
 * Turns a GoldED configuration into a list of areas in two steps. ReadFile hands each line to
 * Line, which acts on its keyword and calls ReadFile again for an INCLUDE, while areas, first
 * address, base directories and origin gather in members shared by all files. As these values may
 * stand below the areas that need them, AreaDef notes open ones in later_, and FillLater fills
 * them in once everything is read. The first error is kept in error_ and ends the reading through
 * a chain of false returns, and the result then holds no areas.
 */
#include "config/goldedreader.h"

#include <array>

#include "config/importtext.h"
#include "msgbase/core/text.h"
#include "msgbase/ezycom/ezycomlayout.h"
#include "msgbase/hudson/hudsonformat.h"

namespace {

// The formats of AREADEF that name a base we open (lower case).
struct GoldedFormat {
  // Compared with the lower-cased word of the line, so an entry with a capital would never match.
  const char* Name;
  // AreaDef and FillLater compare this text with "Hudson" and "Ezycom", so a change of spelling
  // here must be made there too.
  const char* BaseType;
};
constexpr std::array<GoldedFormat, 6> kFormats = {{
    {"opus", "*.MSG"},
    {"fts1", "*.MSG"},
    {"hudson", "Hudson"},
    {"squish", "Squish"},
    {"ezycom", "Ezycom"},
    {"jam", "Jam"},
}};

// Null means a format outside the table, such as Goldbase; AreaDef then lists the area as skipped
// instead of failing.
const char* BaseTypeOf(const std::string& format) {
  for (const GoldedFormat& f : kFormats) {
    if (LowerAscii(format) == f.Name) return f.BaseType;
  }
  return nullptr;
}

// Keywords of GoldED's configuration that no other configuration has.
constexpr std::array<std::string_view, 9> kOwnKeywords = {
    "areadef",  "areafile", "hudsonpath",   "ezycommsgbase", "goldpath",
    "username", "areasep",  "addressmacro", "templatepath"};

// The kind of area of an AREADEF type, or -1 for one we do not take.
int32_t KindOf(const std::string& type) {
  const std::string t = LowerAscii(type);
  if (t == "net") return kAreaKindNetmail;
  if (t == "echo" || t == "local") return kAreaKindEchomail;
  return -1;
}

// The fields of AREADEF in order, each named in the error of a line that
// ends before it.
constexpr std::array<const char*, 7> kFieldNames = {"Echo-ID", "Beschreibung", "Gruppe", "Typ",
                                                    "Format",  "Pfad",         "Adresse"};

// One object serves one read: the members are not reset and Read moves the areas out, so
// ReadGoldedConfig makes a new object for each call.
class GoldedReader {
 public:
  AreaImportResult Read(const std::string& path) {
    AreaImportResult result;
    // FillLater may run only after all files were read without error. The empty second argument
    // says that no line included this file.
    if (!ReadFile(path, "") || !FillLater()) {
      result.Error = error_;
      return result;
    }
    result.Areas = std::move(areas_);
    return result;
  }

 private:
  // An area whose base directory or address comes from a line that may
  // follow it.
  struct Later {
    // An index and not a pointer, because areas_ may move its elements as it grows.
    size_t Index;
    bool Directory;  // under HUDSONPATH or EZYCOMMSGBASE
    bool MainAka;    // "."
    // Path and line of the AREADEF are kept because an error in FillLater comes up when its file
    // is no longer being read.
    std::string Path;
    int Line;
  };

  // The result is false without exception, so that a caller can record the error and give up in
  // one return statement.
  bool Fail(const std::string& path, int line, const std::string& text) {
    error_ = LineError(path, line, text);
    return false;
  }

  // Enter fills in the lines or sets error_. Leave comes after the last line, so the file is still
  // in the chain while its includes are read, which lets a loop be noticed.
  bool ReadFile(const std::string& path, const std::string& includedAt) {
    std::vector<std::string> lines;
    if (!chain_.Enter(path, includedAt, &lines, &error_)) return false;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!Line(path, static_cast<int>(i + 1), lines[i])) return false;
    }
    chain_.Leave();
    return true;
  }

  bool Line(const std::string& path, int number, const std::string& line) {
    const std::string keyword = LowerAscii(PlainWord(line, 0));
    // Other keywords are passed over before the line is split, since splitting fails on an open
    // quote and a line that is of no use here must not stop the import.
    const bool known = keyword == "areadef" || keyword == "areafile" || keyword == "include" ||
                       keyword == "address" || keyword == "aka" || keyword == "hudsonpath" ||
                       keyword == "ezycommsgbase" || keyword == "origin";
    if (!known) return true;
    std::vector<ConfigWord> words;
    std::string error;
    if (!SplitConfigWords(line, ';', &words, &error)) return Fail(path, number, error);
    if (keyword == "areadef") return AreaDef(path, number, words);
    if (keyword == "areafile") return AreaFileLine(path, number, words);
    if (keyword == "origin") {
      // Later ORIGIN lines change nothing once a text is held.
      if (origin_.empty()) origin_ = ConfigTextToUtf8(JoinWords(words, 1));
      return true;
    }
    if (words.size() < 2) return Fail(path, number, words[0].Text + " ohne Wert");
    const std::string& value = words[1].Text;
    if (keyword == "include") {
      // The included areas land at this point of the list, and the rule that the first value
      // counts runs on across the files.
      return ReadFile(IncludedPath(path, value), LinePlace(path, number));
    }
    if (keyword == "hudsonpath" || keyword == "ezycommsgbase") {
      std::string& dir = keyword == "hudsonpath" ? hudsonPath_ : ezycomPath_;
      if (dir.empty()) dir = value;
      return true;
    }
    std::string address;
    // Each address is checked, even one that is not kept, so a malformed second ADDRESS is an
    // error as well.
    if (!OwnAddressText(value, &address)) return Fail(path, number, "ungültige Adresse " + value);
    if (mainAka_.empty()) mainAka_ = address;
    return true;
  }

  // Such a line yields an entry without a path, so that it appears among the skipped areas.
  // Without a word after the keyword the base type stays empty.
  bool AreaFileLine(const std::string& path, int number, const std::vector<ConfigWord>& words) {
    FoundArea area;
    area.Tag = "AREAFILE " + JoinWords(words, 1);
    area.BaseType = words.size() > 1 ? words[1].Text : std::string();
    area.Skipped = "Areas eines anderen Programms (AREAFILE): dessen Konfiguration importieren";
    area.Where = LinePlace(path, number);
    areas_.push_back(std::move(area));
    return true;
  }

  bool AreaDef(const std::string& path, int number, const std::vector<ConfigWord>& words) {
    // Field n is words[n + 1], so n + 2 words are needed. `AREADEF A "a" A` has four words: field
    // 2 needs four and passes, field 3 needs five, and the error names "Typ".
    for (size_t field = 0; field < kFieldNames.size(); ++field) {
      if (words.size() < field + 2) {
        return Fail(path, number, std::string("AREADEF ohne ") + kFieldNames[field]);
      }
    }
    FoundArea area;
    area.Tag = words[1].Text;
    area.Description = ConfigTextToUtf8(words[2].Text);
    area.Where = LinePlace(path, number);
    // The group, words[3], must be there but is not stored.
    const std::string& type = words[4].Text;
    const std::string& format = words[5].Text;
    const std::string& location = words[6].Text;
    const std::string& aka = words[7].Text;
    size_t next = 8;
    // The attributes may be left out or spread over several words, as in "(Loc Pvt)". A quoted
    // word that begins with "(" is already the origin.
    if (next < words.size() && !words[next].Quoted && words[next].Text.starts_with("(")) {
      const size_t close = ClosingParenthesis(words, next);
      if (close == std::string::npos) {
        return Fail(path, number, "AREADEF mit Attributen ohne schließende Klammer");
      }
      next = close + 1;
    }
    if (next < words.size()) area.Origin = ConfigTextToUtf8(JoinWords(words, next));

    const int32_t kind = KindOf(type);
    const char* baseType = BaseTypeOf(format);
    // An unknown format keeps its spelling from the line, so the list can show it.
    area.BaseType = baseType != nullptr ? baseType : format;
    area.PathFile = location;
    // This comes before the checks of address and number, so an area that is not taken cannot fail
    // on them. Its path stays as written, for Goldbase the bare number.
    if (kind < 0 || baseType == nullptr) {
      area.Skipped = kind < 0 ? "Typ " + type + " wird nicht unterstützt"
                              : "Format " + format + " wird nicht unterstützt";
      areas_.push_back(std::move(area));
      return true;
    }
    area.Kind = kind;

    // The index is the place the area gets from the push_back at the end, so nothing may be added
    // to areas_ in between.
    Later later{areas_.size(), false, aka == ".", path, number};
    if (!later.MainAka && !OwnAddressText(aka, &area.Adresse)) {
      return Fail(path, number, "AREADEF mit ungültiger Adresse " + aka);
    }
    const bool hudson = area.BaseType == "Hudson";
    if (hudson || area.BaseType == "Ezycom") {
      const int32_t highest = hudson ? hudson::kBoards : ezycom::kLastArea;
      // The location is a number here. With 200 boards, Hudson 201 is refused, and so are 0 and
      // x7.
      if (!TextToInt(location, &area.AreaNr) || area.AreaNr < 1 || area.AreaNr > highest) {
        return Fail(path, number,
                    std::string("AREADEF mit ungültiger ") + (hudson ? "Board" : "Area") +
                        "-Nummer " + location + " (1 bis " + std::to_string(highest) + ")");
      }
      later.Directory = true;
    }
    if (later.Directory || later.MainAka) later_.push_back(later);
    areas_.push_back(std::move(area));
    return true;
  }

  // The base directories, the main address and the origin of the areas
  // defined before the lines that give them.
  bool FillLater() {
    for (const Later& later : later_) {
      FoundArea& area = areas_[later.Index];
      // Without an ADDRESS or AKA line the address stays empty; only a missing base directory is
      // an error.
      if (later.MainAka) area.Adresse = mainAka_;
      if (later.Directory) {
        const bool hudson = area.BaseType == "Hudson";
        // Areas of one such base share the directory and differ by AreaNr: board 7 under /fido/hmb
        // has that path and the number 7.
        area.PathFile = hudson ? hudsonPath_ : ezycomPath_;
        if (area.PathFile.empty()) {
          return Fail(later.Path, later.Line,
                      std::string(hudson ? "Hudson-Area ohne HUDSONPATH"
                                         : "Ezycom-Area ohne EZYCOMMSGBASE"));
        }
      }
    }
    // Done last, for the same reason: the ORIGIN line may stand below the areas. Origins of their
    // own are kept.
    for (FoundArea& area : areas_) {
      if (area.Importable() && area.Origin.empty()) area.Origin = origin_;
    }
    return true;
  }

  std::vector<FoundArea> areas_;
  std::vector<Later> later_;
  std::string error_;
  std::string mainAka_;
  std::string hudsonPath_, ezycomPath_;  // the first given
  std::string origin_;                   // of the first ORIGIN line
  IncludeChain chain_;
};

}  // namespace

AreaImportResult ReadGoldedConfig(const std::string& path) { return GoldedReader().Read(path); }

// The list is wider than what the reader handles: "username" and "areasep" mark the file as
// GoldED's although Line passes over them.
bool IsGoldedKeyword(const std::string& keyword) { return KeywordIn(kOwnKeywords, keyword); }
