/*
 * Takes over the areas of another program's configuration in three steps: find them, store the new
 * ones, report on each. The list from FindAreasToImport drives both the storing and the output
 * lines, so a dry run shows the same choice without writing. Storing comes before the lines about
 * it, and the INI is written last, once the number of the first new area is known.
 */
#include "tools/mbimport.h"

#include <ostream>

#include "config/areaimport.h"
#include "config/catalogue.h"
#include "config/profile.h"
#include "tools/varnelmb.h"

namespace {

// The kind named by --kind; false for an unknown name.
bool KindOption(const std::string& name, std::optional<AreaSourceKind>* kind) {
  // Without --kind, *kind stays empty and the call goes on; the kind shown in the output is
  // found.Kind, not this option.
  if (name.empty()) return true;
  if (name == "fidoconfig") {
    *kind = AreaSourceKind::Fidoconfig;
  } else if (name == "areasbbs") {
    *kind = AreaSourceKind::AreasBbs;
  } else if (name == "golded") {
    *kind = AreaSourceKind::Golded;
  } else {
    return false;
  }
  return true;
}

// "TAG" or "TAG "Beschreibung"", then the format and the path.
std::string Described(const FoundArea& area) {
  std::string text = area.Tag;
  if (!area.Description.empty()) text += " \"" + area.Description + "\"";
  return text + " (" + area.BaseType + ", " + area.PathFile + ")";
}

}  // namespace

int CmdImportAreas(CommandContext& c) {
  const std::string& file = c.Args.Positional.at(0);
  const bool dryRun = c.Args.Flags.count("--dry-run") != 0;
  std::optional<AreaSourceKind> kind;
  if (!KindOption(c.Args.Get("--kind"), &kind)) {
    ReportError(c.Err, "Unbekannte Art für --kind: " + c.Args.Get("--kind") +
                           " (fidoconfig, areasbbs oder golded)");
    return kExitUsage;
  }
  const ProfileLocation profile = CommandProfile(c);
  MainIni ini = MainIni::InDirectory(profile.Dir);
  AreaFile areas = AreaFile::InDirectory(profile.Dir);

  // Nothing is written up to here, so a source that can't be used leaves the profile as it was.
  AreaImportResult found = FindAreasToImport(file, kind, areas, ini.FirstOwnAddress());
  if (!found.Ok()) {
    ReportError(c.Err, found.Error);
    return kExitFailed;
  }
  c.Out << "Profil: " << profile.Dir << "\n"
        << "Datei: " << file << " (" << AreaSourceKindName(found.Kind) << ")\n";

  int32_t number = 0;
  if (!dryRun) {
    if (!EnsureProfileDir(profile)) {
      ReportError(c.Err, "Verzeichnis kann nicht angelegt werden: " + profile.Dir);
      return kExitFailed;
    }
    // Sets number to the first new area's number: with one area present and two imported it is 2,
    // and the loop below counts on to 4.
    if (IniResult r = ImportCheckedAreas(areas, found.Areas, &number); !r.Ok()) {
      ReportError(c.Err, r.Message() + "; nichts importiert.");
      return kExitFailed;
    }
  }
  int imported = 0, present = 0, skipped = 0;
  for (const FoundArea& area : found.Areas) {
    if (area.Checked) {
      ++imported;
      if (dryRun) {
        c.Out << "wird importiert: " << Described(area) << "\n";
      } else {
        c.Out << "importiert als Area " << number++ << ": " << Described(area) << "\n";
      }
    } else if (area.AlreadyThere()) {
      ++present;
      c.Out << "schon vorhanden als Area " << area.ExistingArea << ": " << Described(area) << "\n";
    } else {
      ++skipped;
      c.Out << "übersprungen: " << area.Tag << ": " << area.Skipped << "\n";
    }
  }
  // An area file without VARNEL.INI is taken for a left-over at the
  // program's start, and its deletion recommended: a new profile gets
  // VARNEL.INI with the first imported area as the open one.
  if (!dryRun && imported > 0 && !ini.Exists()) {
    // The loop has moved number past the last import, so subtracting gives the first: three areas
    // in an empty profile leave 4, and 4 - 3 = 1.
    if (IniResult r = ini.SetAktiveArea(number - imported); !r.Ok()) {
      ReportError(c.Err, r.Message());
      return kExitFailed;
    }
    c.Out << "VARNEL.INI angelegt, geöffnet wird Area " << number - imported << ".\n";
  }
  c.Out << (dryRun ? "Probelauf, nichts geschrieben: " : "") << imported
        << (dryRun ? " würden importiert, " : " importiert, ") << present << " schon vorhanden, "
        << skipped << " übersprungen.\n";
  return kExitOk;
}
