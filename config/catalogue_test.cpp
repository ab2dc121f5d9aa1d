/*
 * Drives the accessors of MainIni and AreaFile against files in a TestDir: a file is written by
 * hand or through setters, then read back through getters or compared as text. The accessors keep
 * no cache, so an object made before a file changes sees the new content at its next call.
 * Comparing whole files pins section order, key order and blank lines, so a change in the layout
 * of written files shows up here. The failure and single-write checks put a
 * FaultInjectingFileSystem in place for a scope, to make an operation fail or to count it.
 */
#include "config/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/testdir.h"

namespace {

// The bytes go into the string unconverted, so a comparison covers line ends, blank lines and
// UTF-8 sequences as well as the visible text.
std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(Catalogue, ProgramFilePath) {
  EXPECT_EQ(ProgramFilePath("/opt/varnel/", kMainIniName), "/opt/varnel/VARNEL.INI");
  EXPECT_EQ(ProgramFilePath("/opt/varnel", kAreaFileName), "/opt/varnel/AREAS.VNL");
  // No slash is added to an empty directory: "/VARNEL.INI" would name a file in the root
  // directory, not one relative to the working directory.
  EXPECT_EQ(ProgramFilePath("", kMainIniName), "VARNEL.INI");
  EXPECT_EQ(MainIni::InDirectory("/p/").Path(), "/p/VARNEL.INI");
  EXPECT_EQ(AreaFile::InDirectory("/p").Path(), "/p/AREAS.VNL");
  EXPECT_EQ(AreaFile::SectionName(1), "Area1");
  EXPECT_EQ(AreaFile::SectionName(12), "Area12");
}

// Starting without either file: every key reads its default, and reading
// creates nothing.
TEST(Catalogue, DefaultsOfMissingFiles) {
  TestDir dir;
  MainIni ini = MainIni::InDirectory(dir.Path());
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  // Four different numbers, so that a getter mixing up two of the fields could not pass.
  const WindowGeometry current{1, 2, 3, 4};
  const FontLook font{IniColor::Black, "Terminal", 9};

  EXPECT_TRUE(ini.FHelp());
  EXPECT_EQ(ini.UserName(), "");
  EXPECT_EQ(ini.NetzeAnzahl(), 0);
  EXPECT_EQ(ini.NetzAdresse(1), "");
  EXPECT_EQ(ini.NetzDomain(1), "");
  EXPECT_TRUE(ini.OwnAddresses().empty());
  EXPECT_EQ(ini.EditorFont(font), font);
  EXPECT_EQ(ini.EditorSchriftart("Terminal"), "Terminal");
  // The plain numbers on the right also pin the IniColor constants. These values are what stands
  // in the INI file, so changing a constant would change the meaning of stored settings.
  EXPECT_EQ(ini.EditorHintergrund(IniColor::WindowBackground), -6);
  EXPECT_EQ(ini.EditorTearline(IniColor::Red), 255);
  EXPECT_EQ(ini.EditorQuoting(IniColor::Blue), 16711680);
  EXPECT_EQ(ini.EditorOrigin(IniColor::Green), 32768);
  EXPECT_EQ(ini.EditorSonstige(IniColor::Gray), 8421504);
  EXPECT_EQ(ini.AreasFont(font), font);
  EXPECT_EQ(ini.AreasHintergrund(IniColor::White), IniColor::White);
  // Asked with both values, since one alone could not tell "returns current" from a fixed default.
  EXPECT_FALSE(ini.AreasVordergrund(false));
  EXPECT_TRUE(ini.AreasVordergrund(true));
  EXPECT_EQ(ini.NachrichtenFont(font), font);
  EXPECT_EQ(ini.NachrichtenHintergrund(IniColor::White), IniColor::White);
  EXPECT_FALSE(ini.NachrichtenZusaetze());
  EXPECT_EQ(ini.MainGeometry(kMainDesignGeometry), kMainDesignGeometry);
  EXPECT_EQ(ini.AreaGeometry(kAreaListDesignGeometry), kAreaListDesignGeometry);
  EXPECT_EQ(ini.NachrichtGeometry(current), current);
  EXPECT_FALSE(ini.AreaVisible());
  EXPECT_FALSE(ini.NachrichtVisible());
  EXPECT_EQ(ini.AktiveArea(), 0);

  EXPECT_EQ(areas.AnzahlAreas(), 0);
  EXPECT_TRUE(areas.AreaNames().empty());
  EXPECT_EQ(areas.ReadArea(1), AreaRecord{});
  EXPECT_EQ(areas.Full(0), "");
  EXPECT_EQ(areas.Name(0), "");
  // A missing section reads as Kind 0, which is also the value for netmail. Kind alone therefore
  // cannot tell whether an area exists; IsArea can, because it looks for a BaseType that is not
  // empty.
  EXPECT_EQ(areas.Kind(1), 0);
  EXPECT_FALSE(areas.IsArea(1));

  // Checked after the getters have run, so a getter that created its file would be noticed here.
  EXPECT_FALSE(ini.Exists());
  EXPECT_FALSE(areas.Exists());
}

TEST(Catalogue, HandWrittenNumbersAndBooleans) {
  TestDir dir;
  WriteWholeFile(dir.File("VARNEL.INI"),
                 std::string("[Allgemein]\nFHelp=0\n"
                             "[Editor]\nTearline=0x1F\nQuoting=abc\nSchriftgroesse=$0C\n"
                             "[Letztes_Beenden]\nAreaVisible=2\nNachrichtVisible=-1\n"
                             "Aktive_Area=abc\nMainX=-20\nMainY=0X10\nMainW= 811 \n"
                             "[Nachrichten]\nZusaetze=7\n"));
  MainIni ini = MainIni::InDirectory(dir.Path());
  EXPECT_FALSE(ini.FHelp());
  // Hexadecimal is read with 0x, 0X or $ in front: 0x1F is 1 * 16 + 15 = 31, $0C below is 12, and
  // 0X10 in MainY is 16.
  EXPECT_EQ(ini.EditorTearline(IniColor::Red), 31);
  // "abc" is not a number, so the caller's current value comes back. Aktive_Area=abc falls back to
  // its fixed default 0 in the same way.
  EXPECT_EQ(ini.EditorQuoting(IniColor::Blue), IniColor::Blue);
  EXPECT_EQ(ini.EditorSchriftgroesse(10), 12);
  // A stored boolean is true when it is not 0, so 2, -1 and the 7 of Zusaetze count as true just
  // like 1.
  EXPECT_TRUE(ini.AreaVisible());
  EXPECT_TRUE(ini.NachrichtVisible());
  EXPECT_EQ(ini.AktiveArea(), 0);
  EXPECT_TRUE(ini.NachrichtenZusaetze());
  // Geometry as read, off the screen or not; a missing key its current value.
  EXPECT_EQ(ini.MainGeometry(kMainDesignGeometry), (WindowGeometry{-20, 16, 811, 485}));
}

TEST(Catalogue, MainIniWritesInTheFileFormat) {
  TestDir dir;
  MainIni ini = MainIni::InDirectory(dir.Path());
  // The order of these calls decides the expected text: a new section goes to the end of the file,
  // a new key to the end of its section. Moving a call means moving its lines below.
  ASSERT_TRUE(ini.SetFHelp(false).Ok());
  ASSERT_TRUE(ini.SetUserName("J\xC3\xBCrgen M\xC3\xBCller").Ok());
  // The second domain is empty and is still written, as "Domain2=". Each entry thus has both of
  // its keys, and a shorter domain list cannot leave an older value standing.
  ASSERT_TRUE(ini.WriteOwnAddresses({{"2:240/5000.1", "fidonet"}, {"0:0/0", ""}}).Ok());
  ASSERT_TRUE(ini.SetEditorFont({IniColor::Black, "Terminal", 12}).Ok());
  ASSERT_TRUE(ini.SetEditorHintergrund(IniColor::WindowBackground).Ok());
  ASSERT_TRUE(ini.SetAreasVordergrund(true).Ok());
  ASSERT_TRUE(ini.SetNachrichtenZusaetze(true).Ok());
  ASSERT_TRUE(ini.SetMainGeometry(kMainDesignGeometry).Ok());
  ASSERT_TRUE(ini.SetAreaVisible(true).Ok());
  ASSERT_TRUE(ini.SetAktiveArea(3).Ok());
  // The second call for this key replaces the value where it stands: AreaVisible=0 stays ahead of
  // Aktive_Area, which was added after it, and there is no duplicate line.
  ASSERT_TRUE(ini.SetAreaVisible(false).Ok());
  EXPECT_EQ(ReadText(dir.File("VARNEL.INI")),
            "[Allgemein]\nFHelp=0\n\n"
            "[User]\nName=J\xC3\xBCrgen M\xC3\xBCller\n\n"
            "[Netze]\nAnzahl=2\nAdresse1=2:240/5000.1\nDomain1=fidonet\nAdresse2=0:0/0\nDomain2=\n\n"
            "[Editor]\nSchriftfarbe=0\nSchriftart=Terminal\nSchriftgroesse=12\nHintergrund=-6\n\n"
            "[Areas]\nVordergrund=1\n\n"
            "[Nachrichten]\nZusaetze=1\n\n"
            "[Letztes_Beenden]\nMainX=31\nMainY=122\nMainW=811\nMainH=485\nAreaVisible=0\n"
            "Aktive_Area=3\n");
  EXPECT_EQ(ini.OwnAddresses(),
            (std::vector<OwnAddress>{{"2:240/5000.1", "fidonet"}, {"0:0/0", ""}}));
}

TEST(Catalogue, TheNodelistDirectoryIsReadWhole) {
  TestDir dir;
  MainIni ini = MainIni::InDirectory(dir.Path());
  EXPECT_EQ(ini.Nodeliste(), "");
  // Longer than the 255 characters other values are cut to: a cut path
  // would name another directory.
  const std::string path = "/fido/" + std::string(300, 'n') + "/nodelist";
  // The path has 6 + 300 + 9 = 315 characters. The file text is compared as well as the getter, so
  // a cut on writing and a cut on reading would both be seen.
  ASSERT_TRUE(ini.SetNodeliste(path).Ok());
  EXPECT_EQ(ReadText(dir.File("VARNEL.INI")), "[Optionen]\nNodeliste=" + path + "\n");
  EXPECT_EQ(ini.Nodeliste(), path);
}

TEST(Catalogue, PersonalMailAtStartIsOnUntilSwitchedOff) {
  TestDir dir;
  MainIni ini = MainIni::InDirectory(dir.Path());
  EXPECT_TRUE(ini.PersoenlichePost());
  ASSERT_TRUE(ini.SetPersoenlichePost(false).Ok());
  // Off has to be stored as an explicit 0. With the key absent the default applies, and the option
  // would be on again at the next start.
  EXPECT_EQ(ReadText(dir.File("VARNEL.INI")), "[Optionen]\nPersoenliche_Post=0\n");
  EXPECT_FALSE(ini.PersoenlichePost());
}

TEST(Catalogue, TheFirstOwnAddressSkipsEmptyEntries) {
  TestDir dir;
  MainIni ini = MainIni::InDirectory(dir.Path());
  EXPECT_EQ(ini.FirstOwnAddress(), "");
  // Entry 1 has no address and is passed over, entry 2 is the answer, and entry 3 shows that the
  // search stops at the first hit instead of keeping the last.
  ASSERT_TRUE(ini.WriteOwnAddresses({{"", ""}, {"2:240/5.1", "fidonet"}, {"1:2/3", ""}}).Ok());
  EXPECT_EQ(ini.FirstOwnAddress(), "2:240/5.1");
}

TEST(Catalogue, AreaPathsAreReadWholeOtherValuesAreCut) {
  TestDir dir;
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  // A base deep below the home directory: longer than the 255 characters
  // other values are cut to. Cut, it would open or create another base.
  const std::string path = "/home/fido/" + std::string(300, 'p') + "/de.test.squish";
  const std::string name(300, 'n');
  AreaRecord area{name, path, 0, "Squish", "Origin", "2:240/5", 1, BuildAreaId("Squish", 0, path)};
  ASSERT_TRUE(areas.WriteArea(1, area).Ok());
  EXPECT_EQ(areas.PathFile(1), path);
  // Full is the letter S followed by the whole path, 1 + 11 + 300 + 15 = 327 characters, so it
  // needs the same exemption from the 255 limit as PathFile. A cut Full would no longer match the
  // id built from the path.
  EXPECT_EQ(areas.Full(1), "S" + path);
  // The group read is checked beside the single getters, because both must apply the same limits
  // to the same key.
  const AreaRecord read = areas.ReadArea(1);
  EXPECT_EQ(read.PathFile, path);
  EXPECT_EQ(read.Full, "S" + path);
  // The 255 stays for every other value.
  EXPECT_EQ(read.Name, name.substr(0, 255));
  EXPECT_EQ(areas.Name(1), name.substr(0, 255));
}

TEST(Catalogue, OwnAddressesStopAtTheCount) {
  TestDir dir;
  MainIni ini = MainIni::InDirectory(dir.Path());
  ASSERT_TRUE(ini.WriteOwnAddresses({{"1:1/1", "a"}, {"", "b"}, {"3:3/3", "c"}}).Ok());
  // Writing one entry sets Anzahl to 1 and replaces Adresse1 and Domain1 only; Adresse2, Domain2,
  // Adresse3 and Domain3 remain from the first write.
  ASSERT_TRUE(ini.WriteOwnAddresses({{"9:9/9", "z"}}).Ok());
  // The keys above the new count stay in the file, and nobody reads them.
  EXPECT_EQ(ini.NetzeAnzahl(), 1);
  // NetzAdresse takes the index as given and does not compare it with Anzahl, so it still finds
  // the leftover. OwnAddresses respects the count, and callers wanting the valid entries have to
  // use that.
  EXPECT_EQ(ini.NetzAdresse(3), "3:3/3");
  EXPECT_EQ(ini.OwnAddresses(), (std::vector<OwnAddress>{{"9:9/9", "z"}}));

  // A count typed far too high costs nothing: entries past the last key are
  // left out; an empty address in the middle is kept for the caller to skip.
  ASSERT_TRUE(ini.SetNetzeAnzahl(2000000000).Ok());
  // Raising the count brings the leftover entries back. The list ends at 3, the highest index with
  // a stored key, and not at two thousand million.
  EXPECT_EQ(ini.OwnAddresses(), (std::vector<OwnAddress>{
                                    {"9:9/9", "z"}, {"", "b"}, {"3:3/3", "c"}}));
  // A negative count is accepted by the setter and reads as an empty list, so callers need no
  // check of their own before looping over the result.
  ASSERT_TRUE(ini.SetNetzeAnzahl(-1).Ok());
  EXPECT_TRUE(ini.OwnAddresses().empty());
}

TEST(Catalogue, AreaRecordRoundTripInKeyOrder) {
  TestDir dir;
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  // The expected id H007/FIDO/HMB is the letter H, the area number 7 filled to three digits, and
  // the path.
  AreaRecord hudson{"Hudson-Netmail", "/FIDO/HMB",  7, "Hudson",
                    "Grüße aus Bonn",  "2:240/5000", 0, BuildAreaId("Hudson", 7, "/FIDO/HMB")};
  ASSERT_TRUE(areas.WriteArea(1, hudson).Ok());
  // WriteArea leaves Anzahl_Areas alone, so the count needs its own call. As that call comes
  // second, [Areas] lands behind [Area1] in the file; readers must not rely on [Areas] standing
  // first.
  ASSERT_TRUE(areas.SetAnzahlAreas(1).Ok());
  EXPECT_EQ(ReadText(dir.File("AREAS.VNL")),
            "[Area1]\nName=Hudson-Netmail\nPath/File=/FIDO/HMB\nAreaNr=7\nBaseType=Hudson\n"
            "Origin=Grüße aus Bonn\nAdresse=2:240/5000\nKind=0\nFull=H007/FIDO/HMB\n\n"
            "[Areas]\nAnzahl_Areas=1\n");
  EXPECT_EQ(areas.ReadArea(1), hudson);
  EXPECT_TRUE(areas.IsArea(1));
  EXPECT_EQ(areas.PathFile(1), "/FIDO/HMB");
  EXPECT_EQ(areas.Full(1), "H007/FIDO/HMB");
  EXPECT_EQ(areas.AreaKeys(1), (std::vector<std::string>{"Name", "Path/File", "AreaNr", "BaseType",
                                                         "Origin", "Adresse", "Kind", "Full"}));

  // Single keys change only themselves; -1 is "no kind chosen".
  ASSERT_TRUE(areas.SetKind(1, -1).Ok());
  ASSERT_TRUE(areas.SetName(1, "Netmail").Ok());
  EXPECT_EQ(areas.Kind(1), -1);
  // One name comes back because Anzahl_Areas is 1; without the SetAnzahlAreas call above the list
  // would be empty although the section exists.
  EXPECT_EQ(areas.AreaNames(), (std::vector<std::string>{"Netmail"}));
  EXPECT_EQ(areas.AreaNr(1), 7);
}

TEST(Catalogue, EveryStoredKindHasOneMeaning) {
  // Besides the three valid kinds this takes their direct neighbours 3 and -1 and both ends of the
  // integer range, so a plain cast of the stored number to the enum would fail.
  const std::pair<int32_t, AreaKind> cases[] = {
      {0, AreaKind::Netmail},      {1, AreaKind::Echomail},    {2, AreaKind::ReadOnly},
      {-1, AreaKind::None},        {3, AreaKind::None},        {-2, AreaKind::None},
      {INT32_MAX, AreaKind::None}, {INT32_MIN, AreaKind::None}};
  for (const auto& [stored, kind] : cases) EXPECT_EQ(AreaKindOf(stored), kind) << stored;
}

TEST(Catalogue, OriginIsAtMost80Characters) {
  TestDir dir;
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  std::string longOrigin;
  // Each "ö" takes two bytes, so the 90 characters are 180 bytes and the expected 80 are 160. A
  // limit counted in bytes would stop at 40 characters, or split one in the middle for an odd
  // limit.
  for (int i = 0; i < 90; ++i) longOrigin += "\xC3\xB6";  // "ö"
  std::string cut;
  for (int i = 0; i < 80; ++i) cut += "\xC3\xB6";
  ASSERT_TRUE(areas.SetOrigin(1, longOrigin).Ok());
  // Read through File() and not through Origin(), which cuts as well: only the raw value shows
  // that the setter had already shortened it.
  EXPECT_EQ(areas.File().Load().Value("Area1", "Origin"), cut);
  AreaRecord record;
  record.Origin = longOrigin;
  ASSERT_TRUE(areas.WriteArea(2, record).Ok());
  EXPECT_EQ(areas.Origin(2), cut);
  // Written by hand longer: read at most 80 as well.
  WriteWholeFile(dir.File("AREAS.VNL"), "[Area3]\nOrigin=" + longOrigin + "\n");
  EXPECT_EQ(areas.Origin(3), cut);
  EXPECT_EQ(areas.ReadArea(3).Origin, cut);
}

// Three areas with keys of their own, comments and a leftover section
// beyond the count.
const char kThreeAreas[] =
    "[Areas]\nAnzahl_Areas=3\n\n"
    "[Area1]\nName=Eins\nFull=F/eins\n\n"
    "[Area2]\nName=Zwei\nFull=S/zwei\n\n"
    "; die dritte\n[Area3]\nName=Drei\nFull=J/drei\nExtra=nur hier\n\n"
    "[Area5]\nName=Rest\n";

TEST(Catalogue, DeleteAreaMovesLaterAreasDown) {
  TestDir dir;
  WriteWholeFile(dir.File("AREAS.VNL"), std::string(kThreeAreas));
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  // Area2 goes, Area3 becomes Area2 and the count drops from 3 to 2. The moved section takes along
  // its unknown key Extra and the comment line above it. Area5 lies beyond the count and keeps its
  // number.
  ASSERT_TRUE(areas.DeleteArea(2).Ok());
  EXPECT_EQ(ReadText(dir.File("AREAS.VNL")),
            "[Areas]\nAnzahl_Areas=2\n\n"
            "[Area1]\nName=Eins\nFull=F/eins\n\n"
            "; die dritte\n[Area2]\nName=Drei\nFull=J/drei\nExtra=nur hier\n\n"
            "[Area5]\nName=Rest\n");
  EXPECT_FALSE(areas.File().SectionExists("Area3"));
  EXPECT_EQ(areas.AreaNames(), (std::vector<std::string>{"Eins", "Drei"}));
}

TEST(Catalogue, DeleteAreaCases) {
  struct Case {
    const char* what;
    const char* before;
    int32_t k;
    const char* after;
  };
  // The missing section shows that the count still drops, from 3 to 2, and Area3 still moves when
  // there is nothing to erase. The huge count goes down by one like any other, while only the
  // sections that exist are moved.
  const Case cases[] = {
      {"the last area", "[Areas]\nAnzahl_Areas=2\n[Area1]\nName=A\n[Area2]\nName=B\n", 2,
       "[Areas]\nAnzahl_Areas=1\n[Area1]\nName=A\n"},
      {"the first of two", "[Areas]\nAnzahl_Areas=2\n[Area1]\nName=A\n[Area2]\nName=B\nKind=1\n", 1,
       "[Areas]\nAnzahl_Areas=1\n[Area1]\nName=B\nKind=1\n"},
      // Later areas move with every key they have, even when the deleted
      // section had none, or did not exist at all.
      {"an empty section", "[Areas]\nAnzahl_Areas=2\n[Area1]\n[Area2]\nName=B\nFull=F/b\n", 1,
       "[Areas]\nAnzahl_Areas=1\n[Area1]\nName=B\nFull=F/b\n"},
      {"a missing section", "[Areas]\nAnzahl_Areas=3\n[Area1]\nName=A\n[Area3]\nName=C\n", 2,
       "[Areas]\nAnzahl_Areas=2\n[Area1]\nName=A\n[Area2]\nName=C\n"},
      {"beyond the count", "[Areas]\nAnzahl_Areas=1\n[Area1]\nName=A\n[Area2]\nName=B\n", 2,
       "[Areas]\nAnzahl_Areas=1\n[Area1]\nName=A\n[Area2]\nName=B\n"},
      {"number 0", "[Areas]\nAnzahl_Areas=1\n[Area1]\nName=A\n", 0,
       "[Areas]\nAnzahl_Areas=1\n[Area1]\nName=A\n"},
      {"a huge count", "[Areas]\nAnzahl_Areas=2000000000\n[Area1]\nName=A\n[Area2]\nName=B\n", 1,
       "[Areas]\nAnzahl_Areas=1999999999\n[Area1]\nName=B\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so that no file of the previous one is found.
    TestDir dir;
    WriteWholeFile(dir.File("AREAS.VNL"), std::string(c.before));
    AreaFile areas = AreaFile::InDirectory(dir.Path());
    // A number outside 1..Anzahl_Areas is not an error: the result is Ok and the text stays as it
    // was. A caller cannot learn from the result whether an area was deleted.
    ASSERT_TRUE(areas.DeleteArea(c.k).Ok());
    EXPECT_EQ(ReadText(dir.File("AREAS.VNL")), c.after);
  }
}

TEST(Catalogue, FailedDeleteChangesNothing) {
  TestDir dir;
  WriteWholeFile(dir.File("AREAS.VNL"), std::string(kThreeAreas));
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  FaultInjectingFileSystem fs;
  // Declared after fs and so destroyed before it, since it was given a pointer to fs. From here to
  // the end of the test, file access goes through the injected file system.
  ScopedFileSystem scoped(&fs);
  // With Replace failing, the file must still hold its old text byte for byte, and the message
  // must name its path, as it is shown to the user.
  fs.FailAt(1, 5, FsOp::Replace);
  IniResult result = areas.DeleteArea(1);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Message(), "Kann nicht nach " + dir.File("AREAS.VNL") + " schreiben");
  EXPECT_EQ(ReadText(dir.File("AREAS.VNL")), kThreeAreas);

  // Nor does a failed append, which reports no first number.
  fs.FailAt(1, 39, FsOp::Write);
  // -1 cannot be an area number, so finding it unchanged shows that a failed append leaves the
  // output argument untouched.
  int32_t first = -1;
  EXPECT_FALSE(areas.AppendAreas({AreaRecord{}}, &first).Ok());
  EXPECT_EQ(first, -1);
  EXPECT_EQ(ReadText(dir.File("AREAS.VNL")), kThreeAreas);
}

TEST(Catalogue, EraseAreaAndNames) {
  TestDir dir;
  WriteWholeFile(dir.File("AREAS.VNL"), std::string(kThreeAreas));
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  EXPECT_EQ(areas.AreaNames(), (std::vector<std::string>{"Eins", "Zwei", "Drei"}));
  // Unlike DeleteArea, this leaves a gap: Area3 keeps its number and the count stays at 3.
  ASSERT_TRUE(areas.EraseArea(2).Ok());
  EXPECT_EQ(areas.AnzahlAreas(), 3);  // the count is the caller's business
  EXPECT_TRUE(areas.AreaKeys(2).empty());
  // The gap is listed as an empty name, which keeps positions and numbers together: element i is
  // area i + 1, and "Drei" is still found as area 3.
  EXPECT_EQ(areas.AreaNames(), (std::vector<std::string>{"Eins", "", "Drei"}));
  // A count typed far too high lists the areas up to the last section.
  ASSERT_TRUE(areas.SetAnzahlAreas(2000000000).Ok());
  // The list ends at 5, the last section there is; area 4 has no section and gives "". The
  // leftover Area5 counts as an area again as soon as the count reaches it.
  EXPECT_EQ(areas.AreaNames(), (std::vector<std::string>{"Eins", "", "Drei", "", "Rest"}));
}

// Appending keeps every line the file has, takes the numbers after the
// count (a leftover section there loses its old keys) and writes once.
TEST(Catalogue, AppendAreasInOneWrite) {
  TestDir dir;
  const std::string before =
      "; meine Areas\n[Areas]\nAnzahl_Areas=2\n\n"
      "[Area1]\nName=Eins\nFull=F/eins\n\n"
      "[Area2]\nName=Zwei\nFull=S/zwei\nExtra=bleibt\n\n"
      "[Area3]\nName=Alt\nExtra=alt\n";
  WriteWholeFile(dir.File("AREAS.VNL"), before);
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  AreaRecord jam{"JAM-Echo", "/fido/jam/echo", 0, "Jam",
                 "Origin",   "2:240/5.1",      1, "J/fido/jam/echo"};
  AreaRecord bad{"BAD", "/fido/bad", 0, "Squish", "", "2:240/5", 2, "S/fido/bad"};
  // No failure is set here; the injected file system serves only to count operations.
  FaultInjectingFileSystem fs;
  {
    ScopedFileSystem scoped(&fs);
    int32_t first = 0;
    ASSERT_TRUE(areas.AppendAreas({jam, bad}, &first).Ok());
    // The file counts 2 areas, so the first new one is 2 + 1 = 3, although a section Area3 is
    // already there. That one is outside the count and is replaced, which is why Extra=alt is gone
    // below.
    EXPECT_EQ(first, 3);
  }
  // One Replace for two sections and the new count together. With several writes, a failure in
  // between could leave a count that does not fit the sections.
  EXPECT_EQ(fs.Count(FsOp::Replace), 1);
  EXPECT_EQ(ReadText(dir.File("AREAS.VNL")),
            "; meine Areas\n[Areas]\nAnzahl_Areas=4\n\n"
            "[Area1]\nName=Eins\nFull=F/eins\n\n"
            "[Area2]\nName=Zwei\nFull=S/zwei\nExtra=bleibt\n\n"
            "[Area3]\nName=JAM-Echo\nPath/File=/fido/jam/echo\nAreaNr=0\nBaseType=Jam\n"
            "Origin=Origin\nAdresse=2:240/5.1\nKind=1\nFull=J/fido/jam/echo\n\n"
            "[Area4]\nName=BAD\nPath/File=/fido/bad\nAreaNr=0\nBaseType=Squish\nOrigin=\n"
            "Adresse=2:240/5\nKind=2\nFull=S/fido/bad\n");
  const std::vector<AreaRecord> all = areas.ReadAreas();
  // Stops the test on a wrong size, since the lines below index up to all[3].
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].Full, "F/eins");
  EXPECT_EQ(all[2], jam);
  EXPECT_EQ(all[3], bad);

  // Nothing to append: nothing written, not even a missing file.
  TestDir empty;
  AreaFile none = AreaFile::InDirectory(empty.Path());
  ASSERT_TRUE(none.AppendAreas({}).Ok());
  EXPECT_FALSE(none.Exists());
  // Into a missing file: [Areas] first, then Area1.
  ASSERT_TRUE(none.AppendAreas({bad}).Ok());
  // A missing file counts as 0 areas, so the new one gets number 1 and the count becomes 1.
  EXPECT_TRUE(ReadText(none.Path()).starts_with("[Areas]\nAnzahl_Areas=1\n\n[Area1]\n"));
  EXPECT_EQ(none.ReadArea(1), bad);
}

TEST(Catalogue, FilesFoundInAnyLetterCase) {
  TestDir dir;
  // File names, sections and keys are all spelled differently here from the constants in IniKeys,
  // and still have to be found.
  WriteWholeFile(dir.File("Areas.vnl"), std::string("[areas]\nanzahl_areas=1\n[area1]\nname=A\n"));
  WriteWholeFile(dir.File("varnel.ini"), std::string("[user]\nNAME=Hans\n"));
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  MainIni ini = MainIni::InDirectory(dir.Path());
  EXPECT_TRUE(areas.Exists());
  EXPECT_EQ(areas.AreaNames(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(ini.UserName(), "Hans");
  // The setter writes to the file it found and keeps the spelling of the section and of the key
  // NAME; only the value changes.
  ASSERT_TRUE(ini.SetUserName("Otto").Ok());
  EXPECT_EQ(ReadText(dir.File("varnel.ini")), "[user]\nNAME=Otto\n");
  // A second file under the standard name would leave two sets of settings side by side, with
  // later reads depending on which one is found.
  EXPECT_FALSE(PathExists(dir.File("VARNEL.INI")));
}

}  // namespace
