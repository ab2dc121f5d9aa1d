// varnel-mb import-areas end to end: a dry run, the import, a second run,
// the profile from VARNEL_HOME, and errors that write nothing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "config/catalogue.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/testdir.h"
#include "tools/varnelmb.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

// Runs a command inside the test process with empty input, keeping both output streams apart for
// comparison.
Result Tool(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  int status = RunVarnelMb(args, in, out, err);
  return {status, out.str(), err.str()};
}

std::string TextOf(const std::string& path) {
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// A profile that already holds one area, and a source whose four areas cover each outcome:
// present, new and skipped.
class ImportAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = dir.File("profil");
    std::filesystem::create_directory(profile);
    // Adresse1 is empty on purpose: the first own address is then the second entry, 2:240/5.1,
    // which the imported areas must carry.
    WriteWholeFile(profile + "/VARNEL.INI",
                   std::string("[Netze]\nAnzahl=2\nAdresse1=\nAdresse2=2:240/5.1\n"));
    // Kept as a member so that tests can compare the file byte for byte after a run that must not
    // write.
    areasVnl =
        "[Areas]\nAnzahl_Areas=1\n\n[Area1]\nName=Meine Squish-Area\nBaseType=Squish\n"
        "Full=S" +
        dir.Path() + "/sq/de.talk\n";
    WriteWholeFile(profile + "/AREAS.VNL", areasVnl);
    config = dir.File("AREAS.BBS");
    // The mark before the path gives the type: $ is Squish, ! is Jam, P has no base, and no mark
    // means *.MSG. DE.TALK names the path of the existing area under another name, so it can only
    // be recognised by its base.
    WriteWholeFile(config, "Musterbox\n$" + dir.Path() + "/sq/de.talk DE.TALK 2:240/1\n!" +
                               dir.Path() + "/jam/de.test DE.TEST\nP DE.PASS 2:240/1\n" +
                               dir.Path() + "/msg/de.fido DE.FIDO\n");
  }

  // The lines, each ended, "@" standing for the scratch directory.
  std::string Listing(const std::vector<std::string>& lines) const {
    // The scratch path is only known at run time, so the expected lines write @ for it.
    std::string text;
    for (const std::string& line : lines) {
      for (char c : line) text += c == '@' ? dir.Path() : std::string(1, c);
      text += '\n';
    }
    return text;
  }

  TestDir dir;
  std::string profile, areasVnl, config;
};

TEST_F(ImportAreasTest, DryRunThenImportThenNothingNew) {
  const std::string d = dir.Path();
  Result dry = Tool({"import-areas", config, "--dry-run", "--profile", profile});
  ASSERT_EQ(dry.status, 0) << dry.err;
  // The profile was given without a closing slash; the output shows the directory with one.
  EXPECT_EQ(dry.out, Listing({"Profil: @/profil/", "Datei: @/AREAS.BBS (AREAS.BBS)",
                              "schon vorhanden als Area 1: DE.TALK (Squish, @/sq/de.talk)",
                              "wird importiert: DE.TEST (Jam, @/jam/de.test)",
                              "übersprungen: DE.PASS: Passthrough-Area (ohne Message-Base)",
                              "wird importiert: DE.FIDO (*.MSG, @/msg/de.fido)",
                              "Probelauf, nichts geschrieben: 2 würden importiert, 1 schon "
                              "vorhanden, 1 übersprungen."}));
  EXPECT_EQ(dry.err, "");
  EXPECT_EQ(TextOf(profile + "/AREAS.VNL"), areasVnl);

  Result run = Tool({"import-areas", config, "--profile", profile});
  ASSERT_EQ(run.status, 0) << run.err;
  // Numbers go on after the existing area 1, and the skipped DE.PASS uses none up: DE.TEST gets 2
  // and DE.FIDO 3.
  EXPECT_EQ(run.out, Listing({"Profil: @/profil/", "Datei: @/AREAS.BBS (AREAS.BBS)",
                              "schon vorhanden als Area 1: DE.TALK (Squish, @/sq/de.talk)",
                              "importiert als Area 2: DE.TEST (Jam, @/jam/de.test)",
                              "übersprungen: DE.PASS: Passthrough-Area (ohne Message-Base)",
                              "importiert als Area 3: DE.FIDO (*.MSG, @/msg/de.fido)",
                              "2 importiert, 1 schon vorhanden, 1 übersprungen."}));
  AreaFile areas = AreaFile::InDirectory(profile);
  // The first line of the source, Musterbox, is stored with the area, and Full is the path with
  // the type's letter in front, here J.
  EXPECT_EQ(areas.ReadArea(2), (AreaRecord{"DE.TEST", d + "/jam/de.test", 0, "Jam", "Musterbox",
                                           "2:240/5.1", 1, "J" + d + "/jam/de.test"}));
  EXPECT_EQ(areas.ReadArea(3).Full, "F" + d + "/msg/de.fido");
  // An area that is already there keeps its own name; the tag DE.TALK doesn't replace it.
  EXPECT_EQ(areas.ReadArea(1).Name, "Meine Squish-Area");
  EXPECT_EQ(areas.AnzahlAreas(), 3);

  // Naming the kind must give the same result as leaving it out, and the areas imported above now
  // count as present.
  Result again = Tool({"import-areas", config, "--profile", profile, "--kind", "areasbbs"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("schon vorhanden als Area 3: DE.FIDO"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("0 importiert, 3 schon vorhanden, 1 übersprungen."), std::string::npos);
  EXPECT_EQ(areas.AnzahlAreas(), 3);
}

// The program itself, on the profile VARNEL_HOME names; a profile folder
// that does not exist yet is made by the import, not by the dry run.
TEST_F(ImportAreasTest, TheProgramTakesTheProfileOfVarnelHome) {
  const std::string fresh = dir.File("neu/profil");
  const std::string out = dir.File("out.txt");
  // Run through the shell as a separate process, so VARNEL_HOME is set for this one call and the
  // test's own environment stays unchanged.
  const std::string command = "VARNEL_HOME='" + fresh + "' " + VARNEL_MB_PATH + " import-areas '" +
                              config + "' --dry-run > '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The 9 covers the eight characters of "Profil: " and the closing slash.
  EXPECT_EQ(TextOf(out).substr(0, fresh.size() + 9), "Profil: " + fresh + "/");
  // Three instead of two: this profile has no areas yet, so DE.TALK is new as well, while DE.PASS
  // is still skipped.
  EXPECT_NE(TextOf(out).find("3 würden importiert"), std::string::npos) << TextOf(out);
  EXPECT_FALSE(std::filesystem::exists(fresh));

  const std::string import = "VARNEL_HOME='" + fresh + "' " + VARNEL_MB_PATH + " import-areas '" +
                             config + "' > /dev/null";
  ASSERT_EQ(std::system(import.c_str()), 0);
  AreaFile areas = AreaFile::InDirectory(fresh);
  EXPECT_EQ(areas.AnzahlAreas(), 3);
  // No own address in the new profile: the areas have none either.
  EXPECT_EQ(areas.ReadArea(1).Adresse, "");
  // The program then starts on the first area instead of asking whether to
  // delete an area file without VARNEL.INI.
  EXPECT_TRUE(MainIni::InDirectory(fresh).Exists());
  EXPECT_EQ(MainIni::InDirectory(fresh).AktiveArea(), 1);
}

TEST_F(ImportAreasTest, ErrorsWriteNothing) {
  WriteWholeFile(config, "Musterbox\n/gut GUT\n$ DE.LEER\n");
  Result bad = Tool({"import-areas", config, "--profile", profile});
  EXPECT_EQ(bad.status, kExitFailed);
  EXPECT_EQ(bad.err, "varnel-mb: AREAS.BBS, Zeile 3: Area DE.LEER ohne Pfad\n");
  // The search fails before the profile and file lines are printed, so the output stays empty.
  EXPECT_EQ(bad.out, "");

  Result missing = Tool({"import-areas", dir.File("fehlt"), "--profile", profile});
  EXPECT_EQ(missing.status, kExitFailed);
  EXPECT_EQ(missing.err, "varnel-mb: Die Datei " + dir.File("fehlt") + " gibt es nicht.\n");

  // The name of a base type is not a kind of source.
  Result kind = Tool({"import-areas", config, "--profile", profile, "--kind", "squish"});
  EXPECT_EQ(kind.status, kExitUsage);
  EXPECT_EQ(kind.err,
            "varnel-mb: Unbekannte Art für --kind: squish (fidoconfig, areasbbs oder golded)\n");
  // Without FILE the call must end as a usage error, since CmdImportAreas itself reads the first
  // argument unchecked by any test of its own.
  EXPECT_EQ(Tool({"import-areas", "--profile", profile}).status, kExitUsage);

  // The source is valid again, so the failure below can only come from writing.
  WriteWholeFile(config, "Musterbox\n/gut GUT\n");
  FaultInjectingFileSystem fs;
  // Declared after fs, so it is destroyed first and fs outlives the scope that was given its
  // address.
  ScopedFileSystem scoped(&fs);
  fs.FailAt(1, 5, FsOp::Replace);
  // Only the status and the error text are checked: the profile and file lines are already out
  // when storing fails.
  Result unwritable = Tool({"import-areas", config, "--profile", profile});
  EXPECT_EQ(unwritable.status, kExitFailed);
  EXPECT_EQ(unwritable.err,
            "varnel-mb: Kann nicht nach " + profile + "/AREAS.VNL schreiben; nichts importiert.\n");
  // The failed replacement must leave the old area file complete, with no trace of GUT.
  EXPECT_EQ(TextOf(profile + "/AREAS.VNL"), areasVnl);
}

}  // namespace
