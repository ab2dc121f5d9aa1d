// The import as a whole: the sample configurations and the real fidoconfig
// read, merged with an area file that has areas, appended, and every new
// area opened through the factory.
#include "config/areaimport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "msgbase/core/fileio.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"

namespace {

std::string TextOf(const std::string& path) {
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A configuration file copied into dir with dir in place of /home/fido.
std::string CopyConfig(const std::string& from, const TestDir& dir, const std::string& name) {
  WriteWholeFile(dir.File(name), Replaced(TextOf(from), "/home/fido", dir.Path()));
  return dir.File(name);
}

std::string Sample(const std::string& name, const TestDir& dir) {
  return CopyConfig(std::string(VARNEL_AREAS_DATA) + "/" + name, dir, name);
}

// The bases written by real tossers, or "" where they are absent.
std::string RealBases() {
  if (const char* dir = std::getenv("VARNEL_REALBASES")) return dir;
  return VARNEL_REALBASES;
}

// An empty base at the location of an AreaId, with the folders it needs.
void CreateBaseAt(const std::string& areaId) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
  ASSERT_NE(base, nullptr) << areaId;
  const std::string location = AreaIdLocation(areaId);
  std::filesystem::path path;
  switch (areaId[0]) {
    case 'F':
      path = location;
      break;
    case 'H':
      path = location.substr(3);
      break;
    case 'E':
      path = std::filesystem::path(location.substr(4)) / "AREA1";
      break;
    default:
      path = std::filesystem::path(location).parent_path();
      break;
  }
  std::filesystem::create_directories(path);
  base->AssignPath(location);
  ASSERT_EQ(base->CreateBase(0, 0), 0) << areaId;
}

// What one imported area's section must hold; paths below the scratch
// directory, and the Full key's letter and number before the path.
struct Expected {
  const char* Tag;
  const char* Name;
  const char* BaseType;
  int32_t Kind;
  int32_t AreaNr;
  const char* Path;
  const char* IdStart;
  const char* Adresse;
  const char* Origin;

  std::string Full(const TestDir& dir) const { return IdStart + dir.Path() + Path; }
};

const char* const kAreaKeys[] = {"Name",   "Path/File", "AreaNr", "BaseType",
                                 "Origin", "Adresse",   "Kind",   "Full"};

// Areas first.. of the file are the expected ones, with all eight keys, and
// each opens through the factory.
void ExpectImported(const TestDir& dir, const AreaFile& areas, int32_t first,
                    const std::vector<Expected>& expected) {
  EXPECT_EQ(areas.AnzahlAreas(), first - 1 + static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    const int32_t n = first + static_cast<int32_t>(i);
    SCOPED_TRACE(e.Tag);
    const AreaRecord r = areas.ReadArea(n);
    EXPECT_EQ(r.Name, e.Name);
    EXPECT_EQ(r.BaseType, e.BaseType);
    EXPECT_EQ(r.Kind, e.Kind);
    EXPECT_EQ(r.AreaNr, e.AreaNr);
    EXPECT_EQ(r.PathFile, dir.Path() + e.Path);
    EXPECT_EQ(r.Full, e.Full(dir));
    EXPECT_EQ(r.Adresse, e.Adresse);
    EXPECT_EQ(r.Origin, e.Origin);
    EXPECT_EQ(areas.AreaKeys(n),
              std::vector<std::string>(std::begin(kAreaKeys), std::end(kAreaKeys)));
    std::unique_ptr<TMsgBase> base = CreateMsgBase(r.Full[0]);
    ASSERT_NE(base, nullptr);
    base->AssignPath(AreaIdLocation(r.Full));
    EXPECT_EQ(base->OpenBase(), 0);
    base->CloseBase();
  }
}

// The tags and reasons of the skipped areas.
std::vector<std::string> SkippedOf(const std::vector<FoundArea>& areas) {
  std::vector<std::string> skipped;
  for (const FoundArea& a : areas) {
    if (!a.Importable()) skipped.push_back(a.Tag + ": " + a.Skipped);
  }
  return skipped;
}

// "/squish/echo" as "/SQUISH/echo".
std::string UpperFirstFolder(std::string path) {
  for (size_t i = 1; i < path.size() && path[i] != '/'; ++i)
    path[i] = static_cast<char>(toupper(path[i]));
  return path;
}

// Reads the file (its kind recognised), creates the expected bases, merges
// with the area file, imports and checks; the areas the file had stay.
void ImportAndCheck(const TestDir& dir, const std::string& config, AreaSourceKind kind,
                    const std::vector<Expected>& expected,
                    const std::vector<std::string>& skipped) {
  for (const Expected& e : expected) CreateBaseAt(e.Full(dir));
  // Two areas of the user's own: one the configuration names too, written
  // with a trailing "/" and another letter case of an existing folder.
  const std::string before =
      "[Areas]\nAnzahl_Areas=2\n\n[Area1]\nName=Eigene\nBaseType=*.MSG\n"
      "Full=F" +
      dir.Path() +
      "/eigene\n\n"
      "[Area2]\nName=Schon da\nBaseType=" +
      expected[0].BaseType + "\nFull=" + expected[0].IdStart + dir.Path() + "/." +
      UpperFirstFolder(expected[0].Path) + (expected[0].IdStart[0] == 'F' ? "/" : "") +
      "\nKind=7\n";
  std::filesystem::create_directory(dir.File("profil"));
  WriteWholeFile(dir.File("profil/AREAS.VNL"), before);
  AreaFile areas = AreaFile::InDirectory(dir.File("profil"));

  AreaImportResult found = FindAreasToImport(config, std::nullopt, areas, "2:240/5.1");
  ASSERT_TRUE(found.Ok()) << found.Error;
  EXPECT_EQ(found.Kind, kind);
  EXPECT_EQ(SkippedOf(found.Areas), skipped);
  ASSERT_FALSE(found.Areas.empty());
  const FoundArea& first = found.Areas.front();
  EXPECT_EQ(first.ExistingArea, 2);
  EXPECT_FALSE(first.Checked);

  int32_t number = 0;
  ASSERT_TRUE(ImportCheckedAreas(areas, found.Areas, &number).Ok());
  EXPECT_EQ(number, 3);
  const std::string after = TextOf(dir.File("profil/AREAS.VNL"));
  EXPECT_EQ(after.substr(after.find("[Area1]"), after.find("[Area3]") - after.find("[Area1]")),
            before.substr(before.find("[Area1]")) + "\n");
  // The area already there is not imported again.
  ExpectImported(dir, areas, 3, std::vector<Expected>(expected.begin() + 1, expected.end()));
}

TEST(AreaImport, GoldedSample) {
  TestDir dir;
  const std::string config = Sample("golded.cfg", dir);
  Sample("golded-areas.cfg", dir);
  const char* origin = "Musterpunkt, Musterstadt";
  ImportAndCheck(
      dir, config, AreaSourceKind::Golded,
      {
          {"NETMAIL", "Netmail", "*.MSG", 0, 0, "/netmail", "F", "2:240/5.1", origin},
          {"FSX.NET", "fsxNet Netmail", "Squish", 0, 0, "/squish/fsxnet", "S", "21:1/100.3",
           origin},
          {"HUDSON.ECHO", "Hudson Board 7", "Hudson", 1, 7, "/hudson", "H007", "2:240/5.1", origin},
          {"EZY.ECHO", "Ezycom Area 12", "Ezycom", 1, 12, "/ezycom", "E0012", "2:240/5.1",
           "Ezycom-Origin"},
          {"JAM.ECHO", "JAM-Echo", "Jam", 1, 0, "/jam/jam.echo", "J", "2:240/5.1", origin},
          {"FTS.LOCAL", "Lokale Notizen", "*.MSG", 1, 0, "/local", "F", "2:240/5.1", origin},
          {"SQUISH.ECHO", "Squish-Echo mit Umlauten: Grüße", "Squish", 1, 0, "/squish/squish.echo",
           "S", "2:240/5.1", "Squish-Origin"},
      },
      {"MAIL.BOX: Typ EMail wird nicht unterstützt", "NEWS.GROUP: Typ News wird nicht unterstützt",
       "GOLD.BASE: Format Goldbase wird nicht unterstützt",
       "PCB.ECHO: Format PCBoard wird nicht unterstützt",
       "AREAFILE Fidoconfig " + dir.Path() +
           "/etc/fidoconfig: Areas eines anderen Programms (AREAFILE): dessen Konfiguration "
           "importieren"});
}

TEST(AreaImport, AreasBbsSample) {
  TestDir dir;
  const std::string config = Sample("areas.bbs", dir);
  const char* origin = "Musterbox, Musterstadt";
  // AREAS.BBS names no address: the caller's default.
  ImportAndCheck(
      dir, config, AreaSourceKind::AreasBbs,
      {
          {"DE.TALK", "DE.TALK", "Squish", 1, 0, "/squish/de.talk", "S", "2:240/5.1", origin},
          {"DE.TEST", "DE.TEST", "Jam", 1, 0, "/jam/de.test", "J", "2:240/5.1", origin},
          {"DE.FIDO", "DE.FIDO", "*.MSG", 1, 0, "/msg/de.fido", "F", "2:240/5.1", origin},
      },
      {"DE.PASS: Passthrough-Area (ohne Message-Base)",
       "DE.PASSTOO: Passthrough-Area (ohne Message-Base)"});
}

TEST(AreaImport, FidoconfigSample) {
  TestDir dir;
  const std::string config = Sample("fidoconfig", dir);
  Sample("fido-areas", dir);
  const char* pass = ": Passthrough-Area (ohne Message-Base)";
  ImportAndCheck(
      dir, config, AreaSourceKind::Fidoconfig,
      {
          {"FSXNET", "FSXNET", "Jam", 0, 0, "/msgbase/fsxnet", "J", "21:1/100.3", ""},
          {"NETMAIL", "NETMAIL", "Squish", 0, 0, "/msgbase/netmail", "S", "2:240/5.1", ""},
          {"DE.TALK", "Plaudereien auf Deutsch", "Squish", 1, 0, "/msgbase/de.talk", "S",
           "2:240/5.1", ""},
          {"DE.JAM", "DE.JAM", "Jam", 1, 0, "/msgbase/de.jam", "J", "2:240/5.1", ""},
          {"DE.MSG", "DE.MSG", "*.MSG", 1, 0, "/msgbase/de.msg", "F", "2:240/5.1", ""},
          {"LOCAL", "Eigene Notizen", "Squish", 1, 0, "/msgbase/local", "S", "2:240/5.1", ""},
          {"BAD", "BAD", "Squish", 2, 0, "/msgbase/bad", "S", "2:240/5.1", ""},
          {"DUPES", "DUPES", "Jam", 2, 0, "/msgbase/dupes", "J", "2:240/5.1", ""},
      },
      {std::string("DE.PASS") + pass, std::string("DE.PASS2") + pass,
       std::string("DE.PASS3") + pass});
}

// The fidoconfig hpt wrote the shared bases with: its areas and paths as
// the bases' README lists them; with the paths moved to a copy of the
// bases, every base there opens under its AreaId and holds its messages.
TEST(AreaImport, RealFidoconfigOfHpt) {
  const std::string real = RealBases();
  if (real.empty() || !std::filesystem::exists(real + "/hpt/fidoconfig")) {
    GTEST_SKIP() << "no real bases (../shared/realbases, or VARNEL_REALBASES)";
  }
  TestDir dir;
  std::filesystem::copy(real + "/hpt/msgbase", dir.File("msgbase"),
                        std::filesystem::copy_options::recursive);
  const std::string config = CopyConfig(real + "/hpt/fidoconfig", dir, "fidoconfig");
  const struct {
    const char* tag;
    int32_t kind;
    const char* baseType;
    const char* name;  // below msgbase/
    int32_t messages;  // -1: hpt made no base
  } expected[] = {
      {"NETMAIL", 0, "Squish", "netmail", 4},
      {"BAD", 2, "Squish", "bad", -1},
      {"DUPE", 2, "Squish", "dupe", -1},
      {"PERSONAL.MAIL", 1, "Jam", "personal.mail", -1},
      {"DE.TEST.SQUISH", 1, "Squish", "de.test.squish", 7},
      {"DE.TEST.JAM", 1, "Jam", "de.test.jam", 4},
      {"DE.TEST.MSG", 1, "*.MSG", "de.test.msg", 3},
      {"PURGE.SQ", 1, "Squish", "purge.sq", 3},
      {"KILLED.SQ", 1, "Squish", "killed.sq", 3},
      {"RU.KOI8", 1, "Squish", "ru.koi8", 1},
      {"fido.ger.neu", 1, "Squish", "fido.ger.neu", 1},
  };
  // The original paths, read as they stand.
  AreaImportResult asWritten = ReadAreaSource(real + "/hpt/fidoconfig", std::nullopt, "");
  ASSERT_TRUE(asWritten.Ok()) << asWritten.Error;
  ASSERT_EQ(asWritten.Areas.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(asWritten.Areas[i].PathFile, std::string("/home/fido/msgbase/") + expected[i].name);
  }

  AreaFile areas = AreaFile::InDirectory(dir.File("profil"));
  std::filesystem::create_directory(dir.File("profil"));
  AreaImportResult found = FindAreasToImport(config, std::nullopt, areas, "9:9/9");
  ASSERT_TRUE(found.Ok()) << found.Error;
  EXPECT_EQ(found.Kind, AreaSourceKind::Fidoconfig);
  ASSERT_TRUE(ImportCheckedAreas(areas, found.Areas).Ok());
  ASSERT_EQ(areas.AnzahlAreas(), static_cast<int32_t>(std::size(expected)));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(e.tag);
    const AreaRecord r = areas.ReadArea(static_cast<int32_t>(i + 1));
    const std::string path = dir.File("msgbase/") + e.name;
    EXPECT_EQ(r.Name, e.tag);
    EXPECT_EQ(r.Kind, e.kind);
    EXPECT_EQ(r.BaseType, e.baseType);
    EXPECT_EQ(r.PathFile, path);
    EXPECT_EQ(r.Full, BuildAreaId(e.baseType, 0, path));
    EXPECT_EQ(r.Adresse, "2:240/5");  // the first address line, not the default
    std::unique_ptr<TMsgBase> base = CreateMsgBase(r.Full[0]);
    base->AssignPath(AreaIdLocation(r.Full));
    EXPECT_EQ(base->BaseExists(), e.messages >= 0);
    if (e.messages < 0) continue;
    ASSERT_EQ(base->OpenBase(), 0);
    EXPECT_EQ(base->CountMessages(), e.messages);
    base->CloseBase();
  }
}

TEST(AreaImport, KindRecognisedByContent) {
  using K = AreaSourceKind;
  const struct {
    std::vector<std::string> lines;
    std::optional<AreaSourceKind> kind;
  } cases[] = {
      {{"# hpt", "address 2:240/5", "EchoArea A /a -b squish"}, K::Fidoconfig},
      {{"sysop Hans", "include /etc/fido/areas"}, K::Fidoconfig},
      {{"; GoldED", "ADDRESS 2:240/5", "AREADEF A \"a\" A Echo Squish /a ."}, K::Golded},
      {{"USERNAME Max", "AREAFILE Fidoconfig /etc/fido/config"}, K::Golded},
      {{"Musterbox", "; Kommentar", "$/sq/a A 2:240/1", "P B"}, K::AreasBbs},
      {{"Musterbox", "/msg/a A"}, K::AreasBbs},
      // An origin alone is no area line; nor is plain text.
      {{"$/sq/a A"}, std::nullopt},
      {{"Hallo Welt", "wie geht es"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectAreaSourceKind(c.lines), c.kind) << (c.lines.empty() ? "" : c.lines.back());
  }
}

TEST(AreaImport, UnknownOrMissingFiles) {
  TestDir dir;
  WriteWholeFile(dir.File("brief.txt"), std::string("Hallo Welt\n"));
  EXPECT_EQ(ReadAreaSource(dir.File("brief.txt"), std::nullopt, "").Error,
            "Die Datei " + dir.File("brief.txt") +
                " ist keine bekannte Area-Konfiguration (husky fidoconfig, AREAS.BBS oder "
                "GOLDED.CFG).");
  EXPECT_EQ(ReadAreaSource(dir.File("fehlt"), std::nullopt, "").Error,
            "Die Datei " + dir.File("fehlt") + " gibt es nicht.");
  // The kind chosen by the caller is used as it is.
  WriteWholeFile(dir.File("areas"), std::string("Origin\n$/sq/a A\n"));
  AreaImportResult r = ReadAreaSource(dir.File("areas"), AreaSourceKind::AreasBbs, "2:240/5");
  ASSERT_TRUE(r.Ok()) << r.Error;
  ASSERT_EQ(r.Areas.size(), 1u);
  EXPECT_EQ(r.Areas[0].AreaId, "S/sq/a");
  EXPECT_EQ(r.Areas[0].Adresse, "2:240/5");
  // A path the area file cannot keep as it is.
  WriteWholeFile(dir.File("areas"), std::string("Origin\n$/sq/gr\xfc\xdf"
                                                "e A\n"));
  r = ReadAreaSource(dir.File("areas"), AreaSourceKind::AreasBbs, "");
  ASSERT_EQ(r.Areas.size(), 1u);
  EXPECT_EQ(r.Areas[0].Skipped, "Pfad ist kein UTF-8-Text");
  EXPECT_EQ(r.Areas[0].AreaId, "");
}

// Two AreaIds name one base when the formats would open the same files.
TEST(AreaImport, SameLocation) {
  TestDir dir;
  const std::string d = dir.Path();
  std::filesystem::create_directories(d + "/Fido/netmail");
  WriteWholeFile(d + "/Fido/Echo.SQD", std::string());
  WriteWholeFile(d + "/Fido/de.test.jhr", std::string());
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {"F" + d + "/Fido/netmail", "F" + d + "/Fido/netmail/", true},
      {"F" + d + "/Fido/netmail", "f" + d + "/fido/NETMAIL", true},
      {"F" + d + "/Fido/netmail", "F" + d + "/Fido/../Fido/./netmail", true},
      {"S" + d + "/Fido/Echo", "S" + d + "/fido/echo", true},
      {"S" + d + "/Fido/Echo", "S" + d + "/Fido/Echo.sqd", true},
      {"J" + d + "/Fido/de.test", "J" + d + "/FIDO/DE.TEST", true},
      {"H007" + d + "/Fido", "H007" + d + "/fido/", true},
      {"E0012" + d + "/Fido", "E0012" + d + "/FIDO", true},
      // Other format, board, or a name no file has in that spelling.
      {"F" + d + "/Fido/netmail", "S" + d + "/Fido/netmail", false},
      {"H007" + d + "/Fido", "H008" + d + "/Fido", false},
      {"E0012" + d + "/Fido", "E0013" + d + "/Fido", false},
      {"S" + d + "/Fido/Neu", "S" + d + "/Fido/neu", false},
      {"J" + d + "/Fido/de.test", "J" + d + "/Fido/de", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreaLocationKey(c.a) == AreaLocationKey(c.b), c.same) << c.a << " / " << c.b;
  }
}

TEST(AreaImport, MergeMarksExistingAndRepeatedAreas) {
  std::vector<FoundArea> found(4);
  const char* ids[] = {"S/fido/a", "S/fido/b", "S/fido/a/", "J/fido/c"};
  for (size_t i = 0; i < found.size(); ++i) {
    found[i].Tag = "T" + std::to_string(i);
    found[i].AreaId = ids[i];
  }
  found[3].Skipped = "Passthrough-Area (ohne Message-Base)";
  found[3].AreaId.clear();
  std::vector<AreaRecord> existing(2);
  existing[1].Full = "S/fido/b";
  MarkExistingAreas(found, existing);
  EXPECT_TRUE(found[0].Checked);
  EXPECT_FALSE(found[0].AlreadyThere());
  EXPECT_FALSE(found[1].Checked);
  EXPECT_EQ(found[1].ExistingArea, 2);
  EXPECT_FALSE(found[2].Checked);
  EXPECT_EQ(found[2].Skipped, "dieselbe Base wie T0");
  EXPECT_FALSE(found[3].Checked);
  EXPECT_FALSE(found[3].AlreadyThere());

  // Only checked areas are appended; a user may check one that is there.
  TestDir dir;
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  found[1].Checked = true;
  found[3].Checked = true;  // skipped: never written
  ASSERT_TRUE(ImportCheckedAreas(areas, found).Ok());
  const std::vector<AreaRecord> written = areas.ReadAreas();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].Full, "S/fido/a");
  EXPECT_EQ(written[0].Name, "T0");
  EXPECT_EQ(written[1].Full, "S/fido/b");
}

}  // namespace
