// Areas from the configuration of a tosser or another reader: what the
// three readers (fidoconfigreader.h, areasbbsreader.h, goldedreader.h)
// find, the merge with the areas AREAS.VNL already has, and the append of
// the chosen ones in one write.
//
// The import dialog and `varnel-mb import-areas` are thin layers over this:
//
//   AreaImportResult found = FindAreasToImport(path, std::nullopt, areas, defaultAddress);
//   if (!found.Ok()) { show found.Error; return; }      // nothing is written
//   ... show found.Areas, let the user change Checked ...
//   IniResult r = ImportCheckedAreas(areas, found.Areas);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/catalogue.h"

enum class AreaSourceKind { Fidoconfig, AreasBbs, Golded };

// "husky fidoconfig", "AREAS.BBS", "GOLDED.CFG".
const char* AreaSourceKindName(AreaSourceKind kind);

// One area a configuration names.
struct FoundArea {
  std::string Tag;          // echo tag or GoldED echo id, as written
  std::string Description;  // "" when the configuration gives none
  int32_t Kind = kAreaKindEchomail;
  // One of kBaseTypeNames for an area that can be imported; for a skipped
  // one the format or type its configuration names ("Passthrough", "PCBoard").
  std::string BaseType;
  std::string PathFile;  // directory or base path, letter case as given
  int32_t AreaNr = 0;    // Hudson board, Ezycom area; 0 otherwise
  std::string Origin;
  std::string Adresse;  // own address for the area ("" until a default fills it)
  std::string AreaId;   // what Full will hold; "" for a skipped area
  // Why the area cannot be imported ("" when it can).
  std::string Skipped;
  // The merge found an area with the same location in AREAS.VNL: its number.
  int32_t ExistingArea = 0;
  // To be imported: set by the merge for the new areas, changed by the user.
  bool Checked = false;
  // Where the configuration names it ("fidoconfig, Zeile 31").
  std::string Where;

  bool Importable() const { return Skipped.empty(); }
  bool AlreadyThere() const { return ExistingArea != 0; }
  // The area's name in the area list: the description, else the tag.
  std::string Name() const;
  // The section AREAS.VNL gets for it.
  AreaRecord Record() const;
};

// What a configuration file gave: the areas in file order, or the German
// error that names file and line ("GOLDED.CFG, Zeile 17: AREADEF ohne Pfad").
struct AreaImportResult {
  std::string Error;
  std::vector<FoundArea> Areas;
  AreaSourceKind Kind = AreaSourceKind::Fidoconfig;  // as which kind the file was read
  bool Ok() const { return Error.empty(); }
};

// The kind of a configuration, recognised by its keywords (or, for
// AREAS.BBS, by lines of a path and a tag); nothing when none fits.
std::optional<AreaSourceKind> DetectAreaSourceKind(const std::vector<std::string>& lines);

// Reads the file as the given kind, or as the kind its content shows.
// Areas without an own address get defaultAddress; every importable area
// gets its AreaId. An area whose path the area file cannot keep as it is
// (not UTF-8) is skipped with the reason.
AreaImportResult ReadAreaSource(const std::string& path, std::optional<AreaSourceKind> kind,
                                const std::string& defaultAddress);

// The location of an AreaId as the formats open it: the type letter, the
// board or area number and the path, absolute, without a trailing "/" or
// Squish's own extension, in the letter case of the files it resolves to.
// Two AreaIds name the same base exactly when their keys are equal.
std::string AreaLocationKey(const std::string& areaId);

// Marks the areas whose location one of existing has (ExistingArea, not
// checked) and the areas that repeat a location found earlier in the same
// configuration (skipped); every other importable area is checked.
void MarkExistingAreas(std::vector<FoundArea>& areas, const std::vector<AreaRecord>& existing);

// ReadAreaSource, then MarkExistingAreas against the areas of the file.
AreaImportResult FindAreasToImport(const std::string& path, std::optional<AreaSourceKind> kind,
                                   const AreaFile& areaFile, const std::string& defaultAddress);

// Appends the checked importable areas in one write of the area file; the
// areas it has stay unchanged. *firstNumber (when given) is the number the
// first of them got. Nothing is written when none is checked.
IniResult ImportCheckedAreas(AreaFile& areaFile, const std::vector<FoundArea>& areas,
                             int32_t* firstNumber = nullptr);
