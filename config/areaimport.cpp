/*
 * Turns the area lists of other message programs into records for the area file. ReadAreaSource
 * picks the reader, detecting the format if none is given, then completes each usable area with
 * address and identifier. MarkExistingAreas compares these by location with the stored areas and
 * with each other, and ticks the new ones. FindAreasToImport joins both steps and writes nothing;
 * only ImportCheckedAreas changes the area file, so ticks can be altered in between.
 */
#include "config/areaimport.h"

#include <algorithm>
#include <map>

#include "config/areaid.h"
#include "config/areasbbsreader.h"
#include "config/fidoconfigreader.h"
#include "config/goldedreader.h"
#include "config/importtext.h"
#include "msgbase/core/cp1252.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/text.h"
#include "msgbase/factory.h"
#include "msgbase/squish/squishmsgbase.h"

namespace {

// Why a base path cannot be stored as it is, or "". The area file keeps
// UTF-8 text only: other bytes would come back as other characters.
std::string PathProblem(const std::string& path) {
  if (path.empty()) return "Area ohne Pfad";
  if (!IsValidUtf8(path)) return "Pfad ist kein UTF-8-Text";
  return std::string();
}

// Board or area digits of an AreaId after its letter (Hudson 3, Ezycom 4).
size_t NumberDigits(char letter) { return letter == 'H' ? 3 : letter == 'E' ? 4 : 0; }

}  // namespace

const char* AreaSourceKindName(AreaSourceKind kind) {
  switch (kind) {
    case AreaSourceKind::Fidoconfig:
      return "husky fidoconfig";
    case AreaSourceKind::AreasBbs:
      return "AREAS.BBS";
    case AreaSourceKind::Golded:
      return "GOLDED.CFG";
  }
  return "";
}

std::string FoundArea::Name() const { return Description.empty() ? Tag : Description; }

// Full comes from AreaId, which ReadAreaSource builds; take the record only after that step.
AreaRecord FoundArea::Record() const {
  AreaRecord record;
  record.Name = Name();
  record.PathFile = PathFile;
  record.AreaNr = AreaNr;
  record.BaseType = BaseType;
  record.Origin = Origin;
  record.Adresse = Adresse;
  record.Kind = Kind;
  record.Full = AreaId;
  return record;
}

std::optional<AreaSourceKind> DetectAreaSourceKind(const std::vector<std::string>& lines) {
  int fidoconfig = 0, golded = 0, areasBbs = 0;
  bool first = true;
  for (const std::string& line : lines) {
    const std::string keyword = LowerAscii(PlainWord(line, 0));
    // Blank and comment lines have no vote, and they do not use up the place of the first line
    // either.
    if (keyword.empty() || keyword.front() == ';' || keyword.front() == '#') continue;
    fidoconfig += IsFidoconfigKeyword(keyword) ? 1 : 0;
    golded += IsGoldedKeyword(keyword) ? 1 : 0;
    // The first line of an AREAS.BBS is its origin.
    if (!first && LooksLikeAreasBbsLine(line)) ++areasBbs;
    first = false;
  }
  // The format with more known keywords wins: 3 against 1 decides, 2 against 2 does not. AREAS.BBS
  // counts only when neither format has a single keyword, so after a tie above zero the kind stays
  // unknown.
  if (fidoconfig > golded) return AreaSourceKind::Fidoconfig;
  if (golded > fidoconfig) return AreaSourceKind::Golded;
  if (fidoconfig == 0 && areasBbs > 0) return AreaSourceKind::AreasBbs;
  return std::nullopt;
}

AreaImportResult ReadAreaSource(const std::string& path, std::optional<AreaSourceKind> kind,
                                const std::string& defaultAddress) {
  AreaImportResult result;
  // A kind given by the caller is taken without looking at the contents.
  if (!kind) {
    std::vector<std::string> lines;
    if (!ReadConfigLines(path, &lines, &result.Error)) return result;
    kind = DetectAreaSourceKind(lines);
    if (!kind) {
      result.Error = "Die Datei " + path +
                     " ist keine bekannte Area-Konfiguration (husky fidoconfig, AREAS.BBS oder "
                     "GOLDED.CFG).";
      return result;
    }
  }
  switch (*kind) {
    case AreaSourceKind::Fidoconfig:
      result = ReadFidoconfig(path);
      break;
    case AreaSourceKind::AreasBbs:
      result = ReadAreasBbs(path);
      break;
    case AreaSourceKind::Golded:
      result = ReadGoldedConfig(path);
      break;
  }
  // Set after the switch, because the reader's result replaces the whole object.
  result.Kind = *kind;
  for (FoundArea& area : result.Areas) {
    // An area the reader has already ruled out keeps its reason; PathProblem below would overwrite
    // it, perhaps with "".
    if (!area.Importable()) continue;
    if (area.Adresse.empty()) area.Adresse = defaultAddress;
    area.Skipped = PathProblem(area.PathFile);
    // Asked again, since the path may just have ruled the area out; such an area gets no
    // identifier.
    if (area.Importable()) area.AreaId = BuildAreaId(area.BaseType, area.AreaNr, area.PathFile);
  }
  return result;
}

// Two identifiers with the same key mean the same area, however the path is written. The key is
// the type letter, the number, a colon and the resolved path.
std::string AreaLocationKey(const std::string& areaId) {
  if (areaId.empty()) return std::string();
  const char letter = UpperText(areaId.substr(0, 1)).front();
  std::string location = AreaIdLocation(areaId);
  // For "H005/home/fido/hmb" three digits give the number 5, and the path starts after them. The
  // limit by size keeps a very short location in range; types without a number take no digits and
  // get 0.
  const size_t digits = std::min(NumberDigits(letter), location.size());
  const int32_t number = StrToIntDef0(location.substr(0, digits));
  // Slashes at the end are removed, so "/mb/" and "/mb" give one key; a lone "/" stays.
  std::string path = ExpandPath(location.substr(digits));
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The file that decides which base a path opens, in the spelling it has.
  std::string decisive = path;
  // For Squish and Jam the path is only the stem of the file names, so the comparison needs one
  // real file: the .sqd or the .jhr.
  if (letter == 'S') {
    TSquishMsgBase squish;  // cuts a typed extension as it does on opening
    squish.AssignPath(path);
    decisive = squish.GetBasePath() + ".sqd";
  } else if (letter == 'J') {
    decisive = path + ".jhr";
  }
  // The number belongs in the key because boards of one Hudson base share their path and are still
  // separate areas.
  return std::string(1, letter) + std::to_string(number) + ":" + ResolvePathCase(decisive);
}

void MarkExistingAreas(std::vector<FoundArea>& areas, const std::vector<AreaRecord>& existing) {
  std::map<std::string, int32_t> inFile;
  for (size_t i = 0; i < existing.size(); ++i) {
    if (existing[i].Full.empty()) continue;
    // Position i is area i + 1, as ReadAreas returns gaps as empty records, which are skipped
    // above. If two stored areas share a location, emplace keeps the lower number.
    inFile.emplace(AreaLocationKey(existing[i].Full), static_cast<int32_t>(i + 1));
  }
  // Points into areas, so the vector must not grow or be reordered while the loop runs.
  std::map<std::string, const FoundArea*> found;
  for (FoundArea& area : areas) {
    area.Checked = false;
    area.ExistingArea = 0;
    if (!area.Importable()) continue;
    const std::string key = AreaLocationKey(area.AreaId);
    // Stored areas are looked up first: a base listed twice in the source and already stored is
    // reported both times as existing, not as a duplicate.
    if (auto it = inFile.find(key); it != inFile.end()) {
      area.ExistingArea = it->second;
    } else if (auto earlier = found.find(key); earlier != found.end()) {
      area.Skipped = "dieselbe Base wie " + earlier->second->Tag;
    } else {
      found.emplace(key, &area);
      area.Checked = true;
    }
  }
}

AreaImportResult FindAreasToImport(const std::string& path, std::optional<AreaSourceKind> kind,
                                   const AreaFile& areaFile, const std::string& defaultAddress) {
  AreaImportResult result = ReadAreaSource(path, kind, defaultAddress);
  // After a failed read the area file is not consulted and the error is passed on as it is.
  if (result.Ok()) MarkExistingAreas(result.Areas, areaFile.ReadAreas());
  return result;
}

IniResult ImportCheckedAreas(AreaFile& areaFile, const std::vector<FoundArea>& areas,
                             int32_t* firstNumber) {
  std::vector<AreaRecord> records;
  for (const FoundArea& area : areas) {
    // The tick alone is not enough, since a caller may set it on an area that cannot be imported.
    if (area.Checked && area.Importable()) records.push_back(area.Record());
  }
  // The areas keep their order and get consecutive numbers from *firstNumber on. With nothing
  // ticked, AppendAreas returns without writing.
  return areaFile.AppendAreas(records, firstNumber);
}
