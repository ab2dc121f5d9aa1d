/*
 * Writes small fidoconfig texts into a fresh test directory, has ReadFidoconfig read them and
 * compares what comes back. Tests of good input turn the areas into one string each through
 * Summary, so a whole result, its order included, is checked in one comparison. Tests of bad input
 * compare the exact error text, which begins with the file name and line where there is one. Most
 * tests go through ReadText, which writes a single file; those with includes write their files
 * themselves and must do so before the read.
 */
#include "config/fidoconfigreader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "msgbase/core/testdir.h"

namespace {

// The areas of a fidoconfig text, as "TAG type path aka kind" lines, and
// descriptions and skip reasons where there are any.
std::vector<std::string> Summary(const AreaImportResult& result) {
  // One string for each area, in the order of the result, so a missing, extra or misplaced area
  // fails the comparison too.
  std::vector<std::string> lines;
  for (const FoundArea& a : result.Areas) {
    std::string line = a.Tag + " " + a.BaseType + " " + a.PathFile + " " + a.Adresse + " " +
                       std::to_string(a.Kind);
    // The quotes come only with a description, so the expected line of an area without one ends at
    // the kind.
    if (!a.Description.empty()) line += " \"" + a.Description + "\"";
    if (!a.Importable()) line += " / " + a.Skipped;
    lines.push_back(line);
  }
  return lines;
}

// The file must be called "config", because the expected places, such as "config, Zeile 5", start
// with that name. A second call with the same directory would replace the text of the first.
AreaImportResult ReadText(const TestDir& dir, const std::string& text) {
  WriteWholeFile(dir.File("config"), text);
  return ReadFidoconfig(dir.File("config"));
}

// Covers each area keyword in some mix of letter cases, with -b given, given in capitals and left
// out.
TEST(Fidoconfig, AreaKindsFormatsAndAddresses) {
  TestDir dir;
  // The second address must not become the default, and 2:240/1 at the end of the DE.MSG line is a
  // link that must not be taken for the area's own address.
  AreaImportResult r = ReadText(dir,
                                "address 2:240/5.1@fidonet\n"
                                "address 21:1/100.3\n"
                                "NetmailArea NETMAIL /fido/netmail -b Squish\n"
                                "echoarea DE.MSG /fido/de.msg 2:240/1\n"
                                "ECHOAREA DE.JAM /fido/De.Jam -B JAM -a 21:1/100.3\n"
                                "localarea LOKAL /fido/lokal -b msg -d \"Eigene Notizen\"\n"
                                "BadArea BAD /fido/bad -b squish\n"
                                "dupearea DUPE /fido/dupe -b jam\n");
  ASSERT_TRUE(r.Ok()) << r.Error;
  // The default address comes back without its "@fidonet", the path /fido/De.Jam keeps its letter
  // case, and DE.MSG, which has no -b, comes out as *.MSG. Only DE.JAM has an address of its own,
  // from -a.
  EXPECT_EQ(Summary(r), (std::vector<std::string>{
                            "NETMAIL Squish /fido/netmail 2:240/5.1 0",
                            "DE.MSG *.MSG /fido/de.msg 2:240/5.1 1",
                            "DE.JAM Jam /fido/De.Jam 21:1/100.3 1",
                            "LOKAL *.MSG /fido/lokal 2:240/5.1 1 \"Eigene Notizen\"",
                            "BAD Squish /fido/bad 2:240/5.1 2",
                            "DUPE Jam /fido/dupe 2:240/5.1 2",
                        }));
  // Areas[2] is DE.JAM: two address lines and two areas stand before it, which makes it the fifth
  // line of the text.
  EXPECT_EQ(r.Areas[2].Where, "config, Zeile 5");
}

// Options that take an argument swallow it, flags do not, and links are
// left over; none of them is taken for the base type, address or name.
TEST(Fidoconfig, OtherOptionsAreSkippedWithTheirArguments) {
  // Each row is put behind "echoarea A /p -b squish", so the plain outcome is "A Squish /p 2:240/5
  // 1" and a misread word shows up as a difference. In "-$m 3 2:240/1" the 3 belongs to the option
  // and the rest is a link. In "-dupecheck -a 2:240/5.9" the first option finds no argument, so -a
  // still works and the address becomes 2:240/5.9.
  const struct {
    const char* options;
    const char* summary;
  } cases[] = {
      {"-$m 3 2:240/1", "A Squish /p 2:240/5 1"},
      {"-p 30 -g A -lr 1 -lw 1 -$s 0", "A Squish /p 2:240/5 1"},
      {"-dupeCheck move -d Beschreibung", "A Squish /p 2:240/5 1 \"Beschreibung\""},
      {"-dupecheck -a 2:240/5.9", "A Squish /p 2:240/5.9 1"},
      {"-sbadd(2:240/1 2:240/2) -d x", "A Squish /p 2:240/5 1 \"x\""},
      {"-SBIGN(1:2/3) -tinySB -killSB -keepUnread -h -mandatory -manual 2:240/1 -r",
       "A Squish /p 2:240/5 1"},
      {"-dupeHistory 7 -uid 1000 -gid 100 -perm 644 -ccoff -nopause -debug",
       "A Squish /p 2:240/5 1"},
      // An argument never starts with "-": an option without one stays alone.
      {"-p -d wichtig", "A Squish /p 2:240/5 1 \"wichtig\""},
      {"-d \"-b jam\"", "A Squish /p 2:240/5 1 \"-b jam\""},
  };
  // The cases share their check lines, so each failure message carries the options to tell which
  // row it came from.
  for (const auto& c : cases) {
    TestDir dir;
    // The address line supplies the 2:240/5 seen in the summaries of rows without a usable -a.
    AreaImportResult r =
        ReadText(dir, std::string("address 2:240/5\nechoarea A /p -b squish ") + c.options + "\n");
    ASSERT_TRUE(r.Ok()) << c.options << ": " << r.Error;
    EXPECT_EQ(Summary(r), std::vector<std::string>{c.summary}) << c.options;
  }
}

// Four ways to write it: the path word followed by a link, the base type, the flag, and the path
// word in mixed case.
TEST(Fidoconfig, PassthroughAreasAreListedAsSkipped) {
  TestDir dir;
  AreaImportResult r = ReadText(dir,
                                "echoarea P1 passthrough 2:240/1\n"
                                "echoarea P2 /fido/p2 -b Passthrough\n"
                                "echoarea P3 /fido/p3 -b squish -pass\n"
                                "echoarea P4 PassThrough\n");
  ASSERT_TRUE(r.Ok()) << r.Error;
  // Without this check an empty result would pass, as the loop below would have nothing to look
  // at.
  ASSERT_EQ(r.Areas.size(), 4u);
  for (const FoundArea& a : r.Areas) {
    EXPECT_EQ(a.Skipped, "Passthrough-Area (ohne Message-Base)") << a.Tag;
    // For P3 this shows that -pass wins over the -b squish standing before it.
    EXPECT_EQ(a.BaseType, "Passthrough");
  }
}

// Defaults go before the area's own options until the next defaults line
// of their group; OFF ends them; netmail and echo defaults are apart.
TEST(Fidoconfig, AreaDefaults) {
  TestDir dir;
  // The keywords and OFF appear in different letter cases on purpose, and the order of the lines
  // matters, as a defaults line acts only on areas below it.
  AreaImportResult r = ReadText(dir,
                                "address 2:240/5\n"
                                "EchoAreaDefaults -b Squish -a 2:240/5.1 -$m 500\n"
                                "NetmailAreaDefaults -b jam\n"
                                "echoarea E1 /e1\n"
                                "echoarea E2 /e2 -b jam -a 2:240/5.2\n"
                                "netmailarea N1 /n1\n"
                                "badarea B1 /b1\n"
                                "EchoAreaDefaults -b msg\n"
                                "echoarea E3 /e3\n"
                                "echoareadefaults OFF\n"
                                "netmailareadefaults off\n"
                                "echoarea E4 /e4\n"
                                "netmailarea N2 /n2\n");
  ASSERT_TRUE(r.Ok()) << r.Error;
  // E2 shows that an area's own options win, because they are read after the defaults. B1 shows
  // that bad areas follow the echo defaults. E3 shows that a new defaults line replaces the old
  // one instead of adding to it: the -a 2:240/5.1 is gone and the address is 2:240/5 again. N1
  // takes the Jam of its own group but not the echo group's address.
  EXPECT_EQ(Summary(r), (std::vector<std::string>{
                            "E1 Squish /e1 2:240/5.1 1",
                            "E2 Jam /e2 2:240/5.2 1",
                            "N1 Jam /n1 2:240/5 0",
                            "B1 Squish /b1 2:240/5.1 2",
                            "E3 *.MSG /e3 2:240/5 1",
                            "E4 *.MSG /e4 2:240/5 1",
                            "N2 *.MSG /n2 2:240/5 0",
                        }));
}

// set and the environment give [NAME]; includes are found beside the file
// that names them; comments, blocks, conditions and unknown keywords.
TEST(Fidoconfig, VariablesIncludesBlocksAndConditions) {
  // The environment variable has to be set before the read, since names are looked up while the
  // lines are read.
  TestDir dir;
  ::setenv("VARNEL_TEST_FIDOBASE", "/umgebung", 1);
  std::filesystem::create_directory(dir.File("etc"));
  // [BASE] is set only in etc/config, so INC1 shows that variables carry over into included files.
  // The path more/areas2 is looked for from etc, where this file lies.
  WriteWholeFile(dir.File("etc/areas"),
                 "echoarea INC1 [BASE]/inc1 -b squish\n"
                 "include more/areas2\n");
  std::filesystem::create_directory(dir.File("etc/more"));
  // No set line gives this name, so its value has to come from the environment.
  WriteWholeFile(dir.File("etc/more/areas2"), "echoarea INC2 [VARNEL_TEST_FIDOBASE]/inc2\n");
  // Several lines are traps. The odd quotes after an unknown keyword and inside the block must not
  // stop the read. The elseif compares paths that differ only in letter case and must hold, so the
  // nested != must fail, and its endif must close only the inner condition. After "commentChar ;"
  // a "#" is plain text. "EchoArea BEGIN /begin" is an area with the tag BEGIN, not the start of a
  // block.
  WriteWholeFile(dir.File("etc/config"),
                 "# comment\n"
                 "   # indented comment\n"
                 "set BASE=/home/fido/msgbase\n"
                 "Set \"QUOTED\" = \"/mit blank\"\n"
                 "address 2:240/5 # trailing comment\n"
                 "unknownkeyword with \"odd quote\n"
                 "linkdefaults begin\n"
                 "  echoarea IN.BLOCK /x -b squish\n"
                 "  odd \"quote\n"
                 "linkdefaults end\n"
                 "echoarea E1 [base]/e1 -d \"[QUOTED]\"\n"
                 "echoarea E2 [UNKNOWN_NAME_XYZ]/e2\n"
                 "ifdef BASE\n"
                 "echoarea DEF /def\n"
                 "else\n"
                 "echoarea NODEF /nodef\n"
                 "endif\n"
                 "ifndef BASE\n"
                 "echoarea NOT1 /x\n"
                 "elseif \"[BASE]\" == \"/HOME/FIDO/MSGBASE\"\n"
                 "echoarea ELSEIF /elseif\n"
                 "  if [BASE]!=/home/fido/msgbase\n"
                 "  echoarea NESTED /x\n"
                 "  endif\n"
                 "else\n"
                 "echoarea NOT2 /x\n"
                 "endif\n"
                 "commentChar ;\n"
                 "echoarea SEMI /semi#raute ; comment\n"
                 "EchoArea BEGIN /begin\n"
                 "include areas\n");
  // The variable is removed right after this read and before the first ASSERT, which could leave
  // the test early and let the variable reach other tests.
  AreaImportResult r = ReadFidoconfig(dir.File("etc/config"));
  ::unsetenv("VARNEL_TEST_FIDOBASE");
  ASSERT_TRUE(r.Ok()) << r.Error;
  // [base] finds BASE in spite of its letter case, and the blank in the value of QUOTED stays
  // inside the description. The included areas come last because the include is the last line, and
  // INC2 follows INC1 because its include stands below it.
  EXPECT_EQ(Summary(r), (std::vector<std::string>{
                            "E1 *.MSG /home/fido/msgbase/e1 2:240/5 1 \"/mit blank\"",
                            "E2 *.MSG [UNKNOWN_NAME_XYZ]/e2 2:240/5 1",
                            "DEF *.MSG /def 2:240/5 1",
                            "ELSEIF *.MSG /elseif 2:240/5 1",
                            "SEMI *.MSG /semi#raute 2:240/5 1",
                            "BEGIN *.MSG /begin 2:240/5 1",
                            "INC1 Squish /home/fido/msgbase/inc1 2:240/5 1",
                            "INC2 *.MSG /umgebung/inc2 2:240/5 1",
                        }));
  // Lines are counted anew in each file, and the place names the innermost file without its
  // directories.
  EXPECT_EQ(r.Areas[7].Where, "areas2, Zeile 1");
}

// A line that cannot be read right gives the file and line, and no areas.
TEST(Fidoconfig, ErrorsNameFileAndLine) {
  // The keyword is quoted in the spelling of the line, as "echoarea" and "EchoArea" show. An
  // unclosed ifdef or block is reported at the line that opened it, not at the end of the file.
  // "if [X]" has no comparison, and the unknown name stays in the message as written.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"echoarea", "config, Zeile 2: echoarea ohne Area-Namen"},
      {"EchoArea DE.TEST", "config, Zeile 2: EchoArea DE.TEST ohne Pfad"},
      {"echoarea DE.TEST -b squish", "config, Zeile 2: echoarea DE.TEST ohne Pfad"},
      {"echoarea A /a -b", "config, Zeile 2: Option -b ohne Wert"},
      {"echoarea A /a -b hudson",
       "config, Zeile 2: unbekannter Base-Typ hudson (Squish, Jam, Msg oder Passthrough)"},
      {"echoarea A /a -a Uplink", "config, Zeile 2: ungültige Adresse Uplink nach -a"},
      {"echoarea A /a -d \"offen", "config, Zeile 2: Anführungszeichen nicht geschlossen"},
      {"echoarea A /a -sbadd(1:2/3",
       "config, Zeile 2: Klammer nach -sbadd(1:2/3 nicht geschlossen"},
      {"EchoAreaDefaults -b ezycom",
       "config, Zeile 2: unbekannter Base-Typ ezycom (Squish, Jam, Msg oder Passthrough)"},
      {"address 2:240", "config, Zeile 2: ungültige Adresse 2:240"},
      {"include", "config, Zeile 2: include ohne Dateinamen"},
      {"set =x", "config, Zeile 2: set ohne Namen"},
      {"endif", "config, Zeile 2: endif ohne if"},
      {"else", "config, Zeile 2: else ohne if"},
      {"if [X]", "config, Zeile 2: unbekannte Bedingung: [X]"},
      {"ifdef X", "config, Zeile 2: ifdef ohne endif"},
      {"linkdefaults begin", "config, Zeile 2: Block linkdefaults begin ohne linkdefaults end"},
  };
  for (const auto& c : cases) {
    TestDir dir;
    // The good area in front puts each tested line at Zeile 2 and gives the reader an area that it
    // must drop again when the next line fails.
    AreaImportResult r = ReadText(dir, std::string("echoarea GUT /gut\n") + c.line + "\n");
    EXPECT_EQ(r.Error, c.error) << c.line;
    EXPECT_TRUE(r.Areas.empty()) << c.line;
  }
}

TEST(Fidoconfig, IncludeErrors) {
  // The steps share one directory and overwrite each other's files, so their order matters.
  TestDir dir;
  // The place gives only the short name "config", while the missing file is named with its full
  // path.
  WriteWholeFile(dir.File("config"), "address 2:240/5\ninclude missing\n");
  EXPECT_EQ(ReadFidoconfig(dir.File("config")).Error,
            "config, Zeile 2: Die Datei " + dir.File("missing") + " gibt es nicht.");

  // A loop through two files is refused at the line that closes it.
  WriteWholeFile(dir.File("config"), "include areas\n");
  // The empty line counts too, which puts the include at Zeile 3.
  WriteWholeFile(dir.File("areas"), "echoarea A /a\n\ninclude config\n");
  EXPECT_EQ(ReadFidoconfig(dir.File("config")).Error,
            "areas, Zeile 3: Include-Schleife: " + dir.File("config") + " wird schon gelesen");

  // An error inside an included file names that file.
  WriteWholeFile(dir.File("areas"), "echoarea A\n");
  EXPECT_EQ(ReadFidoconfig(dir.File("config")).Error, "areas, Zeile 1: echoarea A ohne Pfad");

  // No line led to this file, so the message has no place in front.
  EXPECT_EQ(ReadFidoconfig(dir.File("nothing")).Error,
            "Die Datei " + dir.File("nothing") + " gibt es nicht.");
}

}  // namespace
