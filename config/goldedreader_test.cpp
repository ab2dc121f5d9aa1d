/*
 * Writes GoldED configurations into a test directory, reads them with ReadGoldedConfig and checks
 * the areas or the error text. The first test compares field by field against a table that covers
 * taken and skipped types and formats, the second looks at includes, origins and character sets,
 * and the third runs one bad line at a time. ReadText writes and reads a single file, and AreaDef
 * builds a line of it from the fields.
 */
#include "config/goldedreader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "msgbase/core/testdir.h"

namespace {

// The name matters, as the expected places begin with "GOLDED.CFG".
AreaImportResult ReadText(const TestDir& dir, const std::string& text) {
  WriteWholeFile(dir.File("GOLDED.CFG"), text);
  return ReadGoldedConfig(dir.File("GOLDED.CFG"));
}

std::string AreaDef(const std::string& fields) { return "AREADEF " + fields + "\n"; }

TEST(Golded, TypesAndFormats) {
  TestDir dir;
  // HUD stands above the address and hudsonpath lines, so both values must be filled in
  // afterwards. The second ADDRESS and the second HudsonPath are there to be ignored. The NET
  // lines also try attributes of two words and empty ones, SQ has none, and JAM has an origin of
  // several words without quotes.
  AreaImportResult r = ReadText(
      dir, AreaDef("HUD \"Hudson 7\" A Echo Hudson 7 . (Loc)") +
               "address 2:240/5.1@fidonet\n"
               "ADDRESS 2:240/5.2\n"
               "hudsonpath /fido/hmb\n"
               "HudsonPath /fido/other\n"
               "EzycomMsgBase /fido/ezy\n" +
               AreaDef("NET \"Netmail\" N Net Opus /fido/net . (Loc Pvt)") +
               AreaDef("NET2 \"Netmail 2\" N net fts1 /fido/net2 21:1/100.3 ()") +
               AreaDef("EZY \"Ezycom\" A ECHO EZYCOM 12 . (Loc) \"Eigene Origin\"") +
               AreaDef("SQ \"Squish\" A Local Squish /fido/Sq/Area 2:240/5.9@fidonet") +
               AreaDef("JAM \"JAM\" A Echo JAM /fido/jam/de.test . (Loc) Origin ohne Anfuehrung") +
               AreaDef("MAIL \"Mail\" M EMail Opus /fido/mail . (Loc)") +
               AreaDef("NEWS \"News\" M News Squish /fido/news . (Loc)") +
               AreaDef("GOLD \"Goldbase\" A Echo Goldbase 3 . (Loc)") +
               AreaDef("PCB \"PCBoard\" A Echo PCBoard 4 . (Loc)") +
               AreaDef("WC \"Wildcat\" A Echo WildCat 4 . (Loc)") +
               "AREAFILE Fidoconfig /etc/fido/config\n");
  ASSERT_TRUE(r.Ok()) << r.Error;
  // One row for each area in file order. Skipped areas have an empty address although their lines
  // say ".", because it is filled in only for areas that are taken; their kind is the 1 that a new
  // FoundArea holds. GOLD keeps "3" as its path and has the number 0, while HUD has its number
  // apart from the directory.
  const struct {
    const char* tag;
    const char* baseType;
    int32_t kind;
    const char* path;
    int32_t number;
    const char* address;
    const char* origin;
    const char* skipped;
  } expected[] = {
      {"HUD", "Hudson", 1, "/fido/hmb", 7, "2:240/5.1", "", ""},
      {"NET", "*.MSG", 0, "/fido/net", 0, "2:240/5.1", "", ""},
      {"NET2", "*.MSG", 0, "/fido/net2", 0, "21:1/100.3", "", ""},
      {"EZY", "Ezycom", 1, "/fido/ezy", 12, "2:240/5.1", "Eigene Origin", ""},
      {"SQ", "Squish", 1, "/fido/Sq/Area", 0, "2:240/5.9", "", ""},
      {"JAM", "Jam", 1, "/fido/jam/de.test", 0, "2:240/5.1", "Origin ohne Anfuehrung", ""},
      {"MAIL", "*.MSG", 1, "/fido/mail", 0, "", "", "Typ EMail wird nicht unterstützt"},
      {"NEWS", "Squish", 1, "/fido/news", 0, "", "", "Typ News wird nicht unterstützt"},
      {"GOLD", "Goldbase", 1, "3", 0, "", "", "Format Goldbase wird nicht unterstützt"},
      {"PCB", "PCBoard", 1, "4", 0, "", "", "Format PCBoard wird nicht unterstützt"},
      {"WC", "WildCat", 1, "4", 0, "", "", "Format WildCat wird nicht unterstützt"},
      {"AREAFILE Fidoconfig /etc/fido/config", "Fidoconfig", 1, "", 0, "", "",
       "Areas eines anderen Programms (AREAFILE): dessen Konfiguration importieren"},
  };
  // Stops the test on a wrong count, as the loop would otherwise read past the end of the table.
  ASSERT_EQ(r.Areas.size(), std::size(expected));
  // The fields are compared one by one with the tag as the message, so a failure names both the
  // area and the field.
  for (size_t i = 0; i < r.Areas.size(); ++i) {
    const FoundArea& a = r.Areas[i];
    const auto& e = expected[i];
    EXPECT_EQ(a.Tag, e.tag);
    EXPECT_EQ(a.BaseType, e.baseType) << a.Tag;
    EXPECT_EQ(a.Kind, e.kind) << a.Tag;
    EXPECT_EQ(a.PathFile, e.path) << a.Tag;
    EXPECT_EQ(a.AreaNr, e.number) << a.Tag;
    EXPECT_EQ(a.Adresse, e.address) << a.Tag;
    EXPECT_EQ(a.Origin, e.origin) << a.Tag;
    EXPECT_EQ(a.Skipped, e.skipped) << a.Tag;
  }
  EXPECT_EQ(r.Areas[1].Description, "Netmail");
  // NET is the seventh line: HUD, two addresses, two Hudson paths and the Ezycom path come before
  // it.
  EXPECT_EQ(r.Areas[1].Where, "GOLDED.CFG, Zeile 7");
}

// The first ORIGIN line is the origin of the areas that give none; INCLUDE
// files are found beside the including file in any letter case of their
// name; descriptions not in UTF-8 are taken as Windows-1252.
TEST(Golded, IncludesOriginAndCharset) {
  TestDir dir;
  std::filesystem::create_directory(dir.File("cfg"));
  // The bytes fc and df are "ü" and "ß" in Windows-1252 and are not valid UTF-8 in this place. The
  // literal is broken before the "e" because "e" is a hex digit and would be read as part of the
  // escape.
  WriteWholeFile(dir.File("cfg/areas.cfg"),
                 "AREADEF INC \"Gr\xfc\xdf"
                 "e\" A Echo Squish /fido/inc . (Loc)\n");
  // INCLUDE AREAS.CFG has to find areas.cfg, which matters on a file system that tells letter
  // cases apart. The last line has an open quote after an unknown keyword and must not cause an
  // error.
  WriteWholeFile(dir.File("cfg/GOLDED.CFG"),
                 "; GoldED\n"
                 "ADDRESS 2:240/5.1\n"
                 "ORIGIN \"Erste Origin\"\n"
                 "ORIGIN \"Zweite Origin\"\n"
                 "INCLUDE AREAS.CFG\n"
                 "AREADEF OWN \"Own\" A Echo Squish /fido/own . (Loc) \"Eigene\"\n"
                 "Unbekannt \"ungeschlossen\n");
  AreaImportResult r = ReadGoldedConfig(dir.File("cfg/GOLDED.CFG"));
  ASSERT_TRUE(r.Ok()) << r.Error;
  ASSERT_EQ(r.Areas.size(), 2u);
  // Name() gives the description here, already turned into UTF-8.
  EXPECT_EQ(r.Areas[0].Name(), "Grüße");
  EXPECT_EQ(r.Areas[0].Origin, "Erste Origin");
  // The place shows the name as it is on disk, not as the INCLUDE line spells it.
  EXPECT_EQ(r.Areas[0].Where, "areas.cfg, Zeile 1");
  EXPECT_EQ(r.Areas[1].Origin, "Eigene");
}

TEST(Golded, ErrorsNameFileAndLine) {
  // The first rows add one field at a time, so each names the next one missing. A missing
  // HUDSONPATH or EZYCOMMSGBASE is noticed only after the whole file was read, yet the error must
  // point to the AREADEF line. The "@" stands for the test directory, whose path is known only at
  // run time.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"AREADEF", "GOLDED.CFG, Zeile 3: AREADEF ohne Echo-ID"},
      {"AREADEF A", "GOLDED.CFG, Zeile 3: AREADEF ohne Beschreibung"},
      {"AREADEF A \"a\"", "GOLDED.CFG, Zeile 3: AREADEF ohne Gruppe"},
      {"AREADEF A \"a\" A", "GOLDED.CFG, Zeile 3: AREADEF ohne Typ"},
      {"AREADEF A \"a\" A Echo", "GOLDED.CFG, Zeile 3: AREADEF ohne Format"},
      {"AREADEF A \"a\" A Echo Squish", "GOLDED.CFG, Zeile 3: AREADEF ohne Pfad"},
      {"AREADEF A \"a\" A Echo Squish /p", "GOLDED.CFG, Zeile 3: AREADEF ohne Adresse"},
      {"AREADEF A \"a\" A Echo Squish /p 2:240",
       "GOLDED.CFG, Zeile 3: AREADEF mit ungültiger Adresse 2:240"},
      {"AREADEF A \"a\" A Echo Squish /p . (Loc",
       "GOLDED.CFG, Zeile 3: AREADEF mit Attributen ohne schließende Klammer"},
      {"AREADEF A \"a\" A Echo Hudson 201 .",
       "GOLDED.CFG, Zeile 3: AREADEF mit ungültiger Board-Nummer 201 (1 bis 200)"},
      {"AREADEF A \"a\" A Echo Hudson x7 .",
       "GOLDED.CFG, Zeile 3: AREADEF mit ungültiger Board-Nummer x7 (1 bis 200)"},
      {"AREADEF A \"a\" A Echo Ezycom 0 .",
       "GOLDED.CFG, Zeile 3: AREADEF mit ungültiger Area-Nummer 0 (1 bis 1024)"},
      {"AREADEF A \"a\" A Echo Hudson 7 .", "GOLDED.CFG, Zeile 3: Hudson-Area ohne HUDSONPATH"},
      {"AREADEF A \"a\" A Echo Ezycom 7 .", "GOLDED.CFG, Zeile 3: Ezycom-Area ohne EZYCOMMSGBASE"},
      {"AREADEF A \"offen A Echo Squish /p .",
       "GOLDED.CFG, Zeile 3: Anführungszeichen nicht geschlossen"},
      {"ADDRESS", "GOLDED.CFG, Zeile 3: ADDRESS ohne Wert"},
      {"INCLUDE fehlt.cfg", "GOLDED.CFG, Zeile 3: Die Datei @/fehlt.cfg gibt es nicht."},
  };
  for (const auto& c : cases) {
    TestDir dir;
    // The ADDRESS line and a good area put each tested line at Zeile 3.
    AreaImportResult r =
        ReadText(dir, std::string("ADDRESS 2:240/5\nAREADEF OK \"ok\" A Echo Squish /ok . ()\n") +
                          c.line + "\n");
    std::string error = c.error;
    // Only the INCLUDE row has an "@", so the other texts are compared as they stand.
    if (size_t at = error.find('@'); at != std::string::npos) error.replace(at, 1, dir.Path());
    EXPECT_EQ(r.Error, error) << c.line;
    // The area OK was read before the error and must not be handed out.
    EXPECT_TRUE(r.Areas.empty()) << c.line;
  }
}

}  // namespace
