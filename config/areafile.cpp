// The accessors of the area file "AREAS.VNL".
#include <algorithm>

#include "config/catalogue.h"
#include "config/inivalue.h"

namespace k = IniKeys;

namespace {

// The highest n for which a section Area n exists.
int32_t HighestAreaSection(const IniDocument& doc) {
  // Stays 0 when there is no area section; the smaller of this and the stored count then gives an
  // empty list.
  int32_t highest = 0;
  for (const std::string& name : doc.Sections()) {
    if (std::optional<int32_t> n = NumberAfterPrefix(name, k::AreaSectionPrefix)) {
      highest = std::max(highest, *n);
    }
  }
  return highest;
}

// A path is read whole, however long: cut at the length of other values it
// would name another base.
std::string ReadPath(const IniDocument& doc, const std::string& section, const char* key) {
  return doc.Value(section, key).value_or(std::string());
}

// Applied on reading as well as on writing, so a longer origin typed into the file by hand comes
// back cut too.
std::string CutOrigin(const std::string& origin) {
  return CutCharacters(origin, AreaFile::kOriginMaxChars);
}

// The number of areas the file says it has; never below 0.
int32_t AreaCount(const IniDocument& doc) {
  // A hand-typed -3 counts as 0, so AppendAreas starts at area 1 and not at a negative number.
  return std::max(0, doc.ReadInteger(k::Areas, k::AnzahlAreas, 0));
}

// Missing keys read as "" or 0, and a section that does not exist gives an empty record instead of
// an error. ReadAreas relies on this to keep its positions.
AreaRecord ReadAreaKeys(const IniDocument& doc, const std::string& s) {
  AreaRecord area;
  area.Name = doc.ReadString(s, k::Name, "");
  area.PathFile = ReadPath(doc, s, k::PathFile);
  area.AreaNr = doc.ReadInteger(s, k::AreaNr, 0);
  area.BaseType = doc.ReadString(s, k::BaseType, "");
  area.Origin = CutOrigin(doc.ReadString(s, k::Origin, ""));
  area.Adresse = doc.ReadString(s, k::Adresse, "");
  area.Kind = doc.ReadInteger(s, k::Kind, 0);
  // Full contains the path of the base and is therefore read uncut, like PathFile.
  area.Full = ReadPath(doc, s, k::Full);
  return area;
}

// Writes all the keys of the record, empty values included. Other keys in the section stay as they
// are, which is why AppendAreas erases the section first.
void WriteAreaKeys(IniDocument& doc, const std::string& s, const AreaRecord& area) {
  doc.WriteString(s, k::Name, area.Name);
  doc.WriteString(s, k::PathFile, area.PathFile);
  doc.WriteInteger(s, k::AreaNr, area.AreaNr);
  doc.WriteString(s, k::BaseType, area.BaseType);
  doc.WriteString(s, k::Origin, CutOrigin(area.Origin));
  doc.WriteString(s, k::Adresse, area.Adresse);
  doc.WriteInteger(s, k::Kind, area.Kind);
  doc.WriteString(s, k::Full, area.Full);
}

}  // namespace

// A missing Kind key is read as 0 and so counts as Netmail; numbers outside 0 to 2 give None.
AreaKind AreaKindOf(int32_t storedKind) {
  switch (storedKind) {
    case 0:
      return AreaKind::Netmail;
    case 1:
      return AreaKind::Echomail;
    case 2:
      return AreaKind::ReadOnly;
    default:
      return AreaKind::None;
  }
}

AreaFile::AreaFile(std::string path) : file_(std::move(path)) {}

AreaFile AreaFile::InDirectory(const std::string& programDir) {
  return AreaFile(ProgramFilePath(programDir, kAreaFileName));
}

std::string AreaFile::SectionName(int32_t n) { return k::AreaSectionPrefix + FormatIniInteger(n); }

// The number as stored, possibly negative or larger than the sections that exist; ReadAreas and
// AreaNames limit it themselves.
int32_t AreaFile::AnzahlAreas() const { return file_.ReadInteger(k::Areas, k::AnzahlAreas, 0); }
// Changes the number only; no section is added or removed with it.
IniResult AreaFile::SetAnzahlAreas(int32_t count) {
  return file_.WriteInteger(k::Areas, k::AnzahlAreas, count);
}

// This and the accessors below each go to the file for a single key. Use ReadArea or WriteArea for
// several keys of one area, so that they belong to one state of the file.
std::string AreaFile::Name(int32_t n) const { return file_.ReadString(SectionName(n), k::Name, ""); }
IniResult AreaFile::SetName(int32_t n, const std::string& name) {
  return file_.WriteString(SectionName(n), k::Name, name);
}
std::string AreaFile::PathFile(int32_t n) const {
  // By way of the loaded document, since ReadPath returns the value uncut.
  return ReadPath(file_.Load(), SectionName(n), k::PathFile);
}
IniResult AreaFile::SetPathFile(int32_t n, const std::string& path) {
  return file_.WriteString(SectionName(n), k::PathFile, path);
}
int32_t AreaFile::AreaNr(int32_t n) const { return file_.ReadInteger(SectionName(n), k::AreaNr, 0); }
IniResult AreaFile::SetAreaNr(int32_t n, int32_t number) {
  return file_.WriteInteger(SectionName(n), k::AreaNr, number);
}
std::string AreaFile::BaseType(int32_t n) const {
  return file_.ReadString(SectionName(n), k::BaseType, "");
}
IniResult AreaFile::SetBaseType(int32_t n, const std::string& type) {
  return file_.WriteString(SectionName(n), k::BaseType, type);
}
std::string AreaFile::Origin(int32_t n) const {
  return CutOrigin(file_.ReadString(SectionName(n), k::Origin, ""));
}
// Cut before storing, so the file holds the same text that Origin() returns.
IniResult AreaFile::SetOrigin(int32_t n, const std::string& origin) {
  return file_.WriteString(SectionName(n), k::Origin, CutOrigin(origin));
}
std::string AreaFile::Adresse(int32_t n) const {
  return file_.ReadString(SectionName(n), k::Adresse, "");
}
IniResult AreaFile::SetAdresse(int32_t n, const std::string& address) {
  return file_.WriteString(SectionName(n), k::Adresse, address);
}
int32_t AreaFile::Kind(int32_t n) const { return file_.ReadInteger(SectionName(n), k::Kind, 0); }
IniResult AreaFile::SetKind(int32_t n, int32_t kind) {
  return file_.WriteInteger(SectionName(n), k::Kind, kind);
}
std::string AreaFile::Full(int32_t n) const {
  return ReadPath(file_.Load(), SectionName(n), k::Full);
}
IniResult AreaFile::SetFull(int32_t n, const std::string& areaId) {
  return file_.WriteString(SectionName(n), k::Full, areaId);
}

// The storage format decides: a section without BaseType, or no section at all, is not an area.
bool AreaFile::IsArea(int32_t n) const { return !BaseType(n).empty(); }

AreaRecord AreaFile::ReadArea(int32_t n) const {
  return ReadAreaKeys(file_.Load(), SectionName(n));
}

// One update for all keys. The count is not adjusted, so an area numbered past it stays out of
// ReadAreas.
IniResult AreaFile::WriteArea(int32_t n, const AreaRecord& area) {
  return file_.Update([&](IniDocument& doc) { WriteAreaKeys(doc, SectionName(n), area); });
}

std::vector<AreaRecord> AreaFile::ReadAreas() const {
  IniDocument doc = file_.Load();
  // A count of 1000000 with Area 12 as the highest section reads 12 records.
  const int32_t count = std::min(AreaCount(doc), HighestAreaSection(doc));
  std::vector<AreaRecord> areas;
  // A number without a section still gets its empty record, so that index i always stands for area
  // i + 1. MarkExistingAreas depends on this.
  for (int32_t n = 1; n <= count; ++n) areas.push_back(ReadAreaKeys(doc, SectionName(n)));
  return areas;
}

IniResult AreaFile::AppendAreas(const std::vector<AreaRecord>& areas, int32_t* firstNumber) {
  // Nothing to add: the file is not written and *firstNumber keeps its value.
  if (areas.empty()) return IniResult();
  int32_t first = 0;
  IniResult result = file_.Update([&](IniDocument& doc) {
    // New areas follow the stored count, not the highest section: with a count of 5, three areas
    // become 6, 7 and 8 and the count becomes 8. A section 6 left over from before is replaced.
    const int32_t count = AreaCount(doc);
    first = count + 1;
    // The count first: a new file starts with [Areas].
    doc.WriteInteger(k::Areas, k::AnzahlAreas, count + static_cast<int32_t>(areas.size()));
    for (size_t i = 0; i < areas.size(); ++i) {
      const std::string s = SectionName(first + static_cast<int32_t>(i));
      // Keys left over from earlier contents would join the new area.
      doc.EraseSection(s);
      WriteAreaKeys(doc, s, areas[i]);
    }
  });
  // Handed out only after a successful write, so the caller never gets the number of an area that
  // was not stored.
  if (result.Ok() && firstNumber != nullptr) *firstNumber = first;
  return result;
}

std::vector<std::string> AreaFile::AreaNames() const {
  IniDocument doc = file_.Load();
  // Areas past the last section that exists would all be empty; leaving
  // them out keeps a hand-typed huge count from costing memory.
  int32_t count = std::min(doc.ReadInteger(k::Areas, k::AnzahlAreas, 0), HighestAreaSection(doc));
  std::vector<std::string> names;
  // Index i is area i + 1 here too; a missing section gives an empty name. A negative count ends
  // the loop at once.
  for (int32_t n = 1; n <= count; ++n) names.push_back(doc.ReadString(SectionName(n), k::Name, ""));
  return names;
}

std::vector<std::string> AreaFile::AreaKeys(int32_t n) const {
  return file_.ReadSection(SectionName(n));
}

// Leaves a gap: the count and the numbers of later areas stay. DeleteArea is the one that closes
// up.
IniResult AreaFile::EraseArea(int32_t n) { return file_.EraseSection(SectionName(n)); }

IniResult AreaFile::DeleteArea(int32_t deleted) {
  return file_.Update([&](IniDocument& doc) {
    int32_t count = doc.ReadInteger(k::Areas, k::AnzahlAreas, 0);
    // A number outside 1 to the count changes nothing in the document and is not reported as an
    // error.
    if (deleted < 1 || deleted > count) return;
    // Must come before the renaming, to free the number for the next area. Deleting 2 of 5 turns 3
    // into 2, 4 into 3 and 5 into 4.
    doc.EraseSection(SectionName(deleted));
    // Each later area takes the next lower number with every line it has;
    // renaming in place keeps its keys, values and comments whole.
    int32_t last = std::min(count, HighestAreaSection(doc));
    // Upwards only: each step moves into the number the step before has just left. Downwards, a
    // section would be renamed to one still in use.
    for (int32_t i = deleted + 1; i <= last; ++i) doc.RenameSection(SectionName(i), SectionName(i - 1));
    // Lowers the stored count, not the limit used for the loop, so a count above the last section
    // drops by just one.
    doc.WriteInteger(k::Areas, k::AnzahlAreas, count - 1);
  });
}
