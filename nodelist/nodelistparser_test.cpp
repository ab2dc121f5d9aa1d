// The reader of the published lists, on a table of small lists: every
// keyword, points in both forms, underscores, damaged lines, line ends and
// the end-of-file byte; and the date of the first line.
#include "nodelist/nodelistparser.h"

#include <gtest/gtest.h>

#include "msgbase/core/address.h"

namespace {

// An entry in short: address, status name, system, sysop.
std::string Short(const NodeEntry& e) {
  // The address shows the point only when there is one: "2:240/5 Node Box/Hans Meier", but
  // "2:240/5.1 Point Point One/Paul Punkt".
  return AddressToText(e.Address) + " " + NodeStatusName(e.Status) + " " + e.System + "/" + e.Sysop;
}

// What one parser gathered over all files of a case, in a form that compares and prints easily.
struct Parsed {
  std::vector<std::string> entries;
  uint32_t damaged;
};

// The lists are given as separate files.
Parsed Parse(const std::vector<std::string>& files, size_t piece = std::string::npos) {
  // One parser reads all the files, so entries and the damaged count are totals, and StartFile has
  // to clear the context between files.
  NodelistParser parser;
  for (const std::string& text : files) {
    parser.StartFile();
    // With the default piece the first step takes the whole text, and at then becomes npos, which
    // ends the loop. With piece 7 the text arrives as bytes 0 to 6, 7 to 13 and so on, cutting
    // lines, CR LF pairs and keywords anywhere.
    for (size_t at = 0; at < text.size(); at += piece)
      parser.Feed(std::string_view(text).substr(at, piece));
    // Delivers a last line that has no line end; without this call the entry "Last" of the line
    // end case would be lost.
    parser.FinishFile();
  }
  Parsed p{{}, parser.DamagedLines()};
  for (const NodeEntry& e : parser.Entries()) p.entries.push_back(Short(e));
  return p;
}

// A comment line, then zone 2 and net 240. Cases that begin with it expect the same two entries
// first, 2:2/0 and 2:240/0, and a plain line ",5,..." after it is node 2:240/5.
const char* const kHead =
    ";A Friday, December 18, 2026 -- Day number 352 : 12345\n"
    "Zone,2,Europe,Europe,Zone_Coord,-Unpublished-,300,CM\n"
    "Host,240,Net_240,Muenchen,Net_Coord,49-89-0,33600,CM\n";

// One row of the table. Each string in files is a whole file, while entries and damaged are the
// totals expected after the last one.
struct Case {
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> entries;
  uint32_t damaged;
};

// GoogleTest finds this by its name and prints the case name in messages, where it would otherwise
// print the members or raw bytes of the parameter.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NodelistParserTable : public ::testing::TestWithParam<Case> {};

// Reads each case three times: whole, byte by byte, and in pieces of seven. The result must not
// depend on where the text is cut, so any state that Feed fails to carry from call to call shows
// up here.
TEST_P(NodelistParserTable, GivesTheEntriesAndCountsTheDamagedLines) {
  const Case& c = GetParam();
  Parsed whole = Parse(c.files);
  EXPECT_EQ(whole.entries, c.entries);
  EXPECT_EQ(whole.damaged, c.damaged);
  // Lines that span the pieces the text arrives in read the same.
  for (size_t piece : {1, 7}) {
    // Single bytes force nearly every line through pending_, while the whole text above takes the
    // direct path for lines that are complete in one piece.
    Parsed pieces = Parse(c.files, piece);
    EXPECT_EQ(pieces.entries, c.entries) << "pieces of " << piece;
    EXPECT_EQ(pieces.damaged, c.damaged) << "pieces of " << piece;
  }
}

// Damaged totals are worked out by hand. In EntriesBeforeTheirContextAreDamaged the first file
// gives four, and the second five: a point before any boss, a Boss without a node, its point, a
// Boss that is itself a point, and its point. In OverlongLinesAndTextsAreDamaged, 600000 bytes
// exceed the line limit of 8 * 65536 = 524288, with or without a line end, while the text of 70000
// bytes fits the line but not a field. The lambda makes each case name part of the test name, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, NodelistParserTable,
    ::testing::Values(
        Case{"EveryKeyword",
             {";A Friday, December 18, 2026 -- Day number 352 : 12345\n"
              ";S comment\n"
              "Zone,2,Europe,Europe,Zone_Coord,-Unpublished-,300,CM\n"
              "Region,24,Germany,Germany,Region_Coord,49-1,33600,CM\n"
              ",7,Region_Node,Bonn,Rn_Sysop,49-2,33600,CM\n"
              "Host,240,Net_240,Muenchen,Net_Coord,49-3,33600,CM\n"
              "Hub,100,Hub_100,Muenchen,Hub_Sysop,49-4,33600,CM\n"
              ",5,Fido_Box,Muenchen,Hans_Meier,49-5,33600,CM,XA\n"
              "Pvt,6,Private,Muenchen,Peter_Pan,-Unpublished-,300\n"
              "HOLD,7,Held,Muenchen,Hold_Sysop,49-7,300,\n"
              "down,8,Gone,Muenchen,Down_Sysop,49-8,300,CM\n"
              "Zone,21,fsxNet,World,Fsx_Coord,-Unpublished-,300,INA:fsx.example.org\n"
              ",3,Fsx_Box,Wellington,Kiwi_Sysop,-Unpublished-,300,IBN\n"},
             {"2:2/0 Zone Europe/Zone Coord", "2:24/0 Region Germany/Region Coord",
              "2:24/7 Node Region Node/Rn Sysop", "2:240/0 Host Net 240/Net Coord",
              "2:240/100 Hub Hub 100/Hub Sysop", "2:240/5 Node Fido Box/Hans Meier",
              "2:240/6 Pvt Private/Peter Pan", "2:240/7 Hold Held/Hold Sysop",
              "2:240/8 Down Gone/Down Sysop", "21:21/0 Zone fsxNet/Fsx Coord",
              "21:21/3 Node Fsx Box/Kiwi Sysop"},
             0},
        Case{"PointsBelowABoss",
             {std::string(kHead) + ",5,Box,Muenchen,Hans_Meier,49-5,33600,CM\n",
              ";A Point list\n"
              "Boss,2:240/5\n"
              ",1,Point_One,Muenchen,Paul_Punkt,-Unpublished-,300,\n"
              "Pvt,2,Point_Two,Muenchen,Petra_Punkt,-Unpublished-,300,MO\n"
              "Point,3,Point_Three,Muenchen,Pia_Punkt,-Unpublished-,300,MO\n"
              "Boss,2:240/6\n"
              ",1,Other,Muenchen,Otto_Punkt,-Unpublished-,300,MO\n"},
             {"2:2/0 Zone Europe/Zone Coord", "2:240/0 Host Net 240/Net Coord",
              "2:240/5 Node Box/Hans Meier", "2:240/5.1 Point Point One/Paul Punkt",
              "2:240/5.2 Pvt Point Two/Petra Punkt", "2:240/5.3 Point Point Three/Pia Punkt",
              "2:240/6.1 Point Other/Otto Punkt"},
             0},
        Case{"PointsBelowTheirNode",
             {std::string(kHead) + ",5,Box,Muenchen,Hans_Meier,49-5,33600,CM\n"
                                   "Point,1,P1,Muenchen,Paul_Punkt,-Unpublished-,300,\n"
                                   "Point,2,P2,Muenchen,Petra_Punkt,-Unpublished-,300,\n"
                                   "Pvt,6,Other_Box,Muenchen,Otto,-Unpublished-,300\n"
                                   "Point,1,P3,Muenchen,Pia_Punkt,-Unpublished-,300,\n"
                                   "Host,241,Net_241,Augsburg,Coord_241,49-6,300,CM\n"
                                   "Point,9,P4,Augsburg,Host_Point,-Unpublished-,300,\n"},
             {"2:2/0 Zone Europe/Zone Coord", "2:240/0 Host Net 240/Net Coord",
              "2:240/5 Node Box/Hans Meier", "2:240/5.1 Point P1/Paul Punkt",
              "2:240/5.2 Point P2/Petra Punkt", "2:240/6 Pvt Other Box/Otto",
              "2:240/6.1 Point P3/Pia Punkt", "2:241/0 Host Net 241/Coord 241",
              "2:241/0.9 Point P4/Host Point"},
             0},
        Case{"DamagedLinesAreSkipped",
             {std::string(kHead) + ",9,Box,Loc,Too_Few_Fields,49-9\n"
                                   "Node,9,Box,Loc,Unknown_Keyword,49-9,300,CM\n"
                                   ",70000,Box,Loc,Too_Large,49-9,300,CM\n"
                                   ",0,Box,Loc,Zero,49-9,300,CM\n"
                                   ",-5,Box,Loc,Negative,49-9,300,CM\n"
                                   ",abc,Box,Loc,Not_A_Number,49-9,300,CM\n"
                                   ",,Box,Loc,No_Number,49-9,300,CM\n"
                                   "Zone,0,Box,Loc,Zone_Zero,49-9,300,CM\n"
                                   "just text without commas\n"
                                   ",5,Box,Muenchen,Good_One,49-5,33600,CM\n"},
             {"2:2/0 Zone Europe/Zone Coord", "2:240/0 Host Net 240/Net Coord",
              "2:240/5 Node Box/Good One"},
             9},
        Case{"OverlongLinesAndTextsAreDamaged",
             {std::string(kHead) + std::string(600000, 'x') + "\n" + ",9,Box," +
              std::string(70000, 'a') + ",Sysop,49-9,300,CM\n" +
              ",5,Box,Muenchen,After_Them,49-5,33600,CM\n" + std::string(600000, ',')},
             {"2:2/0 Zone Europe/Zone Coord", "2:240/0 Host Net 240/Net Coord",
              "2:240/5 Node Box/After Them"},
             3},
        Case{"EntriesBeforeTheirContextAreDamaged",
             {",5,Box,Loc,No_Zone_Yet,49-5,300,CM\n"
              "Host,240,Net,Loc,No_Zone_Either,49-5,300,CM\n"
              "Hub,10,Hub,Loc,No_Net,49-5,300,CM\n"
              "Point,1,P,Loc,No_Node,-Unpublished-,300,\n",
              ";A points before any boss\n"
              ",1,P,Loc,No_Boss,-Unpublished-,300,\n"
              "Boss,2:240\n"
              ",2,P,Loc,Bad_Boss,-Unpublished-,300,\n"
              "Boss,2:240/5.1\n"
              ",3,P,Loc,Point_Boss,-Unpublished-,300,\n"
              "Boss,2:240/5\n"
              ",4,P,Loc,Good_Point,-Unpublished-,300,\n"},
             {"2:240/5.4 Point P/Good Point"},
             9},
        Case{"ANewFileForgetsZoneNetAndBoss",
             {std::string(kHead) + "Boss,2:240/5\n",
              ",5,Box,Loc,No_Zone_In_This_File,49-5,300,CM\n"
              ",1,P,Loc,No_Boss_In_This_File,-Unpublished-,300,\n"},
             {"2:2/0 Zone Europe/Zone Coord", "2:240/0 Host Net 240/Net Coord"},
             2},
        Case{"CrLfAndLfAndALastLineWithoutEnd",
             {";A x\r\nZone,2,Europe,Europe,Zone_Coord,-Unpublished-,300,CM\r\n"
              "Host,240,Net_240,Muenchen,Net_Coord,49-89-0,33600,CM\n"
              "\r\n"
              ",5,Crlf,Muenchen,Hans_Meier,49-5,33600,CM\r\n"
              ",6,Last,Muenchen,No_Line_End,49-6,33600,CM"},
             {"2:2/0 Zone Europe/Zone Coord", "2:240/0 Host Net 240/Net Coord",
              "2:240/5 Node Crlf/Hans Meier", "2:240/6 Node Last/No Line End"},
             0},
        Case{"TheEndOfFileByteEndsTheText",
             {std::string(kHead) + ",5,Box,Muenchen,Before,49-5,33600,CM\r\n\x1A" +
                  ",6,Box,Muenchen,After_The_End,49-6,33600,CM\r\nbroken line\r\n",
              std::string(kHead) + ",7,Box,Muenchen,Next_File,49-7,33600,CM\x1A"},
             {"2:2/0 Zone Europe/Zone Coord", "2:240/0 Host Net 240/Net Coord",
              "2:240/5 Node Box/Before", "2:2/0 Zone Europe/Zone Coord",
              "2:240/0 Host Net 240/Net Coord", "2:240/7 Node Box/Next File"},
             0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The table compares only address, status, system and sysop; this test covers location, phone,
// speed and flags as well.
TEST(NodelistParser, KeepsEveryFieldOfALine) {
  NodelistParser parser;
  parser.StartFile();
  // The \x escapes take in as many hex digits as follow, so a CP437 byte must stand before a
  // letter outside a to f, as in "\x84rger", or the literal must be split there.
  parser.Feed(std::string(kHead) +
              ",5,Fido_\x84rger_Box,M\x81nchen_Ost,J\x94rg_M\x81ller,49-89-555_1,V34,CM,XA,"
              "IBN:box.example.org,U,ENC\r\n");
  parser.FinishFile();
  // ASSERT rather than EXPECT, because the index 2 below would be out of range if the line had
  // been rejected. The first two entries come from kHead.
  ASSERT_EQ(parser.Entries().size(), 3u);
  // A reference into the parser's own vector, so the parser must outlive it and read nothing more
  // while it is in use.
  const NodeEntry& e = parser.Entries()[2];
  EXPECT_EQ(AddressToText(e.Address), "2:240/5");
  EXPECT_EQ(e.Status, NodeStatus::Node);
  // Underscores are blanks in the three texts; the bytes stay CP437.
  EXPECT_EQ(e.System, "Fido \x84rger Box");
  EXPECT_EQ(e.Location, "M\x81nchen Ost");
  EXPECT_EQ(e.Sysop, "J\x94rg M\x81ller");
  // The underscore stays, since a phone number is not one of the texts.
  EXPECT_EQ(e.Phone, "49-89-555_1");
  EXPECT_EQ(e.Speed, "V34");
  // Everything after the seventh comma is one string with its commas kept; FlagList splits it
  // later.
  EXPECT_EQ(e.Flags, "CM,XA,IBN:box.example.org,U,ENC");
  EXPECT_EQ(e.FlagList(),
            (std::vector<std::string>{"CM", "XA", "IBN:box.example.org", "U", "ENC"}));
  // The bytes 0x94 and 0x81 become the UTF-8 letters of the literal, so this file has to be stored
  // as UTF-8.
  EXPECT_EQ(EntryInUtf8(e).Sysop, "Jörg Müller");
  // No flags must give an empty list, not a list with one empty flag.
  EXPECT_TRUE(NodeEntry{}.FlagList().empty());
}

// Names typed by users and names from lists must meet in one form, so folding trims outer blanks,
// turns underscores into blanks and lowers the letters.
TEST(NodelistParser, SysopNamesFoldBlanksUnderscoresAndLetterCase) {
  EXPECT_EQ(FoldSysopName("  Hans_MEIER "), "hans meier");
  // Lowering has to know CP437: 0x99 becomes 0x94 and 0x9A becomes 0x81, which ASCII rules would
  // leave unchanged.
  EXPECT_EQ(FoldSysopName("J\x99RG_M\x9ALLER"), "j\x94rg m\x81ller");  // CP437 Ö, Ü
  EXPECT_EQ(CompareSysopNames("hans_meier", "HANS MEIER"), 0);
  // A name that is the beginning of another sorts before it.
  EXPECT_LT(CompareSysopNames("Hans", "Hans Meier"), 0);
  // Both fold to "hans " plus one letter, so z against a decides.
  EXPECT_GT(CompareSysopNames("hans z", "HANS A"), 0);
}

// Covers the words before the date, the letter case, and the ways in which a line fails to hold a
// date.
TEST(NodelistDate, IsReadFromTheFirstLine) {
  struct DateCase {
    const char* line;
    bool ok;
    int y, m, d;
  };
  // In the second row the words before "January" are passed over. "march 07" shows that case is
  // ignored and that a leading zero gives day 7. ";S" fails at the second character, February 30
  // at the check of the calendar, and "Day number 352" has no month name. "December 2026" leaves
  // just two words where three are needed.
  const DateCase cases[] = {
      {";A Friday, December 18, 2026 -- Day number 352 : 12345", true, 2026, 12, 18},
      {";A fsxNet Nodelist for Friday, January 1, 2027 -- Day number 001 : 4711", true, 2027, 1, 1},
      {";a friday, march 07, 1997 -- Day number 066 : 0", true, 1997, 3, 7},
      {";S Friday, December 18, 2026", false, 0, 0, 0},
      {";A Monday, February 30, 2026 -- Day number 061", false, 0, 0, 0},
      {";A Day number 352 : 12345", false, 0, 0, 0},
      {";A December 2026", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const DateCase& c : cases) {
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(ParseNodelistDate(c.line, &y, &m, &d), c.ok) << c.line;
    // The results are compared only on success, as ParseNodelistDate leaves its outputs untouched
    // when it returns false.
    if (c.ok) {
      // Comparing vectors shows year, month and day together when one of them is wrong.
      EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({c.y, c.m, c.d})) << c.line;
    }
  }
}

}  // namespace
