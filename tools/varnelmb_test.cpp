// varnel-mb end to end: every subcommand on every format, then the *.MSG specifics and the errors.
#include "tools/varnelmb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "config/catalogue.h"
#include "msgbase/core/bytes.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "tools/mbtesting.h"

namespace {

// The area identifier of a format in a scratch directory.
struct Format {
  // Becomes the suffix of the generated test names, so it must be unique and made of letters and
  // digits.
  const char* name;
  char letter;
  // SetUp joins the parts as letter, prefix, directory, suffix: Squish gives "S" + directory +
  // "/base", Hudson "H005" + directory.
  const char* prefix;  // after the letter, before the directory
  const char* suffix;  // after the directory
  const char* subdir;  // a directory the format expects to exist, or ""
  const char* cwdFile;  // a file the format only writes when it exists, or ""
};

// googletest finds this through argument-dependent lookup and prints the name instead of a byte
// dump of the struct.
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

// Each row runs through all TEST_P cases of VarnelMbFormatTest, so a further format needs only a
// row here.
const Format kFormats[] = {
    {"Fido", 'F', "", "", "", ""},         {"Hudson", 'H', "005", "", "", ""},
    {"Squish", 'S', "", "/base", "", ""},  {"Jam", 'J', "", "/base", "", ""},
    // Ezycom keeps areas 1 to 100 in AREA1, which it does not create, and its
    // last-read file in the current directory, which it does not create either.
    {"Ezycom", 'E', "0012", "", "AREA1", "LastComb.Bbs"},
};

// Gives each test a fresh directory, with the format's prerequisites in place before the first
// Tool call. The current directory is process-wide, so TearDown must put it back: later tests
// share it, and dir is destroyed only after TearDown.
class VarnelMbFormatTest : public ::testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    area = std::string(1, GetParam().letter) + GetParam().prefix + dir.Path() + GetParam().suffix;
    // An empty string has '\0' as its first character, so formats without a subdirectory skip
    // this.
    if (*GetParam().subdir) std::filesystem::create_directory(dir.File(GetParam().subdir));
    // Files a format keeps in the current directory land in the scratch one.
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Creates an empty file, which is enough for the format to find it and write to it later.
    if (*GetParam().cwdFile) WriteWholeFile(dir.File(GetParam().cwdFile), std::string());
  }
  void TearDown() override {
    // Still empty if SetUp stopped before saving the directory; changing to an empty path would
    // throw.
    if (!previousDir.empty()) std::filesystem::current_path(previousDir);
  }
  std::filesystem::path previousDir;
  // Only builds the arguments; the caller hands them to Tool together with the text as standard
  // input. The date is month-day-year, so 03-07-96 is 7 March 1996. Date and time are fixed to
  // keep runs comparable.
  std::vector<std::string> Post(const std::string& to, const std::string& subject,
                                const std::string& type) {
    return {"post",      area,      "--from", "Hans Meier", "--to",   to,
            "--subject", subject,   "--orig", "2:240/5",    "--type", type,
            "--date",    "03-07-96", "--time", "09:05"};
  }
  TestDir dir;
  std::string area;
};

// The steps share one base and build on each other: the numbers printed by the two posts are used
// by show, export, personal, lastread and delete. Delete comes last because it changes what the
// walk returns.
TEST_P(VarnelMbFormatTest, EverySubcommandRoundTrips) {
  ASSERT_EQ(Tool({"create", area, "--max-msgs", "100", "--keep-days", "0"}).status, 0);
  Result count = Tool({"count", area});
  ASSERT_EQ(count.status, 0) << count.err;
  EXPECT_EQ(count.out, "count=0 high=0\n");

  Result first = Tool(Post("Erika Muster", "Grüße", "echo"), "Zeile eins\nGrüße aus Köln\n");
  ASSERT_EQ(first.status, 0) << first.err;
  // This text has no final newline; the export below must still end it with a carriage return.
  Result second = Tool(Post("Sysop", "Zweite", "local"), "nur eine Zeile");
  ASSERT_EQ(second.status, 0) << second.err;
  // The numbers are read from the output rather than assumed to be 1 and 2, so the test does not
  // depend on how a format numbers. at(0) throws on empty output, which fails the test.
  const std::string n1 = Lines(first.out).at(0), n2 = Lines(second.out).at(0);
  EXPECT_NE(n1, n2);

  count = Tool({"count", area});
  // The eight characters include the space, so "count=20" would not pass. The high number is left
  // out of the comparison.
  EXPECT_EQ(count.out.substr(0, 8), "count=2 ");

  Result list = Tool({"list", area});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(Lines(list.out), (std::vector<std::string>{n1 + "\tHans Meier\tErika Muster\tGrüße",
                                                       n2 + "\tHans Meier\tSysop\tZweite"}));

  Result show = Tool({"show", area, n1});
  ASSERT_EQ(show.status, 0) << show.err;
  std::vector<std::string> shown = Lines(show.out);
  // Ten header lines at 0 to 9, the blank line at 10 and at least the two text lines make 13; the
  // check also guards the indexing below.
  ASSERT_GE(shown.size(), 13u);
  EXPECT_EQ(shown[0], "From: Hans Meier");
  EXPECT_EQ(shown[1], "To: Erika Muster");
  EXPECT_EQ(shown[2], "Subject: Grüße");
  // Only the label is compared: a *.MSG header holds no zone, so the address need not come back as
  // 2:240/5.
  EXPECT_EQ(shown[3].substr(0, 6), "Orig: ");
  EXPECT_EQ(shown[10], "");
  // Searched for instead of indexed, because control lines may stand between the blank line and
  // the text.
  EXPECT_NE(show.out.find("\nZeile eins\nGrüße aus Köln\n"), std::string::npos) << show.out;

  Result exported = Tool({"export", area});
  ASSERT_EQ(exported.status, 0) << exported.err;
  std::vector<std::string> objects = Lines(exported.out);
  ASSERT_EQ(objects.size(), 2u);
  // 11 is the ten characters of {"number": plus the comma after the number.
  EXPECT_EQ(objects[0].substr(0, 11 + n1.size()), "{\"number\":" + n1 + ",");
  EXPECT_NE(objects[0].find("\"to\":\"Erika Muster\""), std::string::npos);
  // Lines fed in with newlines are kept with carriage returns, which JSON shows as the two
  // characters \r.
  EXPECT_NE(objects[0].find("Zeile eins\\rGrüße aus Köln\\r"), std::string::npos) << objects[0];
  EXPECT_NE(objects[1].find("nur eine Zeile\\r"), std::string::npos) << objects[1];
  // For export, --from is the message number to start at, not a sender as in post; starting at the
  // second message leaves one object.
  Result from = Tool({"export", area, "--from", n2});
  EXPECT_EQ(Lines(from.out).size(), 1u);

  // The name is given in lower case to show that the comparison ignores case.
  Result personal = Tool({"personal", area, "erika muster"});
  ASSERT_EQ(personal.status, 0) << personal.err;
  EXPECT_EQ(personal.out, n1 + "\n");

  // With a number lastread sets the pointer, without one it prints it.
  EXPECT_EQ(Tool({"lastread", area, n2}).status, 0);
  EXPECT_EQ(Tool({"lastread", area}).out, n2 + "\n");

  // A deleted message is gone from the walk, or still walked and marked
  // deleted (formats that only mark it).
  Result deleted = Tool({"delete", area, n1});
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  exported = Tool({"export", area});
  int remaining = 0;
  for (const std::string& object : Lines(exported.out)) {
    // The comma belongs to the match: without it, number 1 would also match 10. Comparing with 0
    // demands the match at the start of the line.
    if (object.find("{\"number\":" + n1 + ",") == 0) {
      EXPECT_NE(object.find("\"deleted\""), std::string::npos) << object;
    } else {
      ++remaining;
    }
  }
  // Counts what is left apart from the deleted message, so the second one must survive whichever
  // way the format deletes.
  EXPECT_EQ(remaining, 1);
}

// check: a clean base gives 0, a last-read pointer past the messages is a
// warning that keeps 0.
TEST_P(VarnelMbFormatTest, CheckOfAGoodBaseGivesZeroAlsoWithAWarning) {
  ASSERT_EQ(Tool({"create", area}).status, 0);
  ASSERT_EQ(Tool(Post("Erika Muster", "Eins", "local"), "Hallo\n").status, 0);
  ASSERT_EQ(Tool(Post("Alle", "Zwei", "local"), "Hallo\n").status, 0);
  Result clean = Tool({"check", area});
  EXPECT_EQ(clean.status, kExitOk) << clean.out << clean.err;
  EXPECT_EQ(clean.out, "Keine Fehler gefunden.\n");
  // 99 lies past the two messages. Setting it must succeed, as the pointer is not checked against
  // the base until check runs.
  ASSERT_EQ(Tool({"lastread", area, "99"}).status, 0);
  Result warned = Tool({"check", area});
  EXPECT_EQ(warned.status, kExitOk) << warned.out << warned.err;
  const std::vector<std::string> lines = Lines(warned.out);
  ASSERT_EQ(lines.size(), 2u) << warned.out;
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(lines[0].rfind("Warnung: Zuletzt gelesen", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "Keine Fehler gefunden, 1 Warnung.");
}

INSTANTIATE_TEST_SUITE_P(AllFormats, VarnelMbFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// The scratch directory itself is the base, so the tests here can post without a create, and the
// first message is 1.msg.
class VarnelMbFidoTest : public ::testing::Test {
 protected:
  std::string Area() const { return "F" + dir.Path(); }
  TestDir dir;
};

// The control lines post writes before the text ("^A" as the byte or as
// shown), the serial of the MSGID and the offset of the TZUTC masked
// where they have their form: eight hex digits, [-]hhmm.
std::string Masked(const std::string& text) {
  static const std::regex serial(R"((MSGID: \S+ )[0-9a-f]{8})");
  static const std::regex offset("TZUTC: -?[0-9]{4}");
  return std::regex_replace(std::regex_replace(text, serial, "$1########"), offset, "TZUTC: ####");
}
// The second control byte is octal because a hex escape takes all hex digits that follow: "\x01C"
// would be read as one number. M and T are not hex digits, so the other two can stay hexadecimal.
const std::string kPosted = "\x01MSGID: 2:240/5.1 ########\r\001CHRS: CP1252 2\r\x01TZUTC: ####\r";

TEST_F(VarnelMbFidoTest, NetmailBetweenPointsCarriesItsControlLines) {
  Result post = Tool({"post", Area(), "--type", "net", "--from", "Hans Meier", "--to",
                     "Erika Muster", "--subject", "Treffen", "--orig", "2:240/5.1", "--dest",
                     "1:105/42.3", "--date", "03-07-96", "--time", "09:05", "--reply-to", "7",
                     "--attr", "private,crash,killsent"},
                    "Hallo Erika,\r\nbis bald.\n");
  ASSERT_EQ(post.status, 0) << post.err;
  EXPECT_EQ(post.out, "1\n");
  std::vector<uint8_t> f = ReadWholeFile(dir.File("1.msg"));
  // Guards the reads at 184 and 186 and the text, which starts at 190 after the header.
  ASSERT_GT(f.size(), 190u);
  // Private, crash and killsent add up to 0x0083. Equality also rules out other bits, such as the
  // 0x0100 expected below of a post without --attr.
  EXPECT_EQ(GetU16(&f[186]), 0x0001 | 0x0002 | 0x0080);
  EXPECT_EQ(GetU16(&f[184]), 7);
  // FMPT and TOPT carry the points 1 and 3; INTL names the destination first, both addresses
  // without points. The literal is split after "\x01" because F is a hex digit. CR LF and LF both
  // become one CR, and a null byte ends the text.
  EXPECT_EQ(Masked(std::string(f.begin() + 190, f.end())),
            std::string("\x01"
                        "FMPT 1\r\x01TOPT 3\r\x01INTL 1:105/42 2:240/5\r") +
                kPosted + "Hallo Erika,\rbis bald.\r" + '\0');

  Result show = Tool({"show", Area(), "1"});
  ASSERT_EQ(show.status, 0) << show.err;
  // Carriage returns come out as newlines and the control byte as "^A". The attributes appear
  // alphabetically, not in the order given to --attr, and include echoed, which was not given.
  EXPECT_EQ(Masked(show.out),
            "From: Hans Meier\nTo: Erika Muster\nSubject: Treffen\nOrig: 2:240/5.1\n"
            "Dest: 1:105/42.3\nDate: 03-07-96\nTime: 09:05\n"
            "Attributes: crash echoed killsent private\nReply-To: 7\nReply-Next: 0\n\n"
            "^AFMPT 1\n^ATOPT 3\n^AINTL 1:105/42 2:240/5\n^AMSGID: 2:240/5.1 ########\n"
            "^ACHRS: CP1252 2\n^ATZUTC: ####\nHallo Erika,\nbis bald.\n\n");

  // The written date with the offset of the TZUTC line.
  Result exported = Tool({"export", Area()});
  // "1996-03-07T09:05:00" has 19 characters, so the rest is the offset. It is spliced into the
  // expected text below because Masked covers only the TZUTC form, which has no colon.
  const std::string offset = JsonValue(exported.out, "written").substr(19);
  EXPECT_TRUE(std::regex_match(offset, std::regex("[-+][0-9]{2}:[0-9]{2}"))) << exported.out;
  EXPECT_EQ(Masked(exported.out),
            "{\"number\":1,\"display\":1,\"from\":\"Hans Meier\",\"to\":\"Erika Muster\","
            "\"subject\":\"Treffen\",\"orig\":\"2:240/5.1\",\"sender\":\"2:240/5.1\","
            "\"sender_source\":\"msgid\",\"dest\":\"1:105/42.3\","
            "\"date\":\"03-07-96\",\"time\":\"09:05\",\"written\":\"1996-03-07T09:05:00" +
                offset +
                "\",\"replyto\":7,\"replynext\":0,"
                "\"attrs\":[\"crash\",\"echoed\",\"killsent\",\"private\"],\"charset\":\"CP1252\","
                "\"text\":\"\\u0001FMPT 1\\r\\u0001TOPT 3\\r\\u0001INTL 1:105/42 2:240/5\\r"
                "\\u0001MSGID: 2:240/5.1 ########\\r\\u0001CHRS: CP1252 2\\r\\u0001TZUTC: ####\\r"
                "Hallo Erika,\\rbis bald.\\r\"}\n");
}

TEST_F(VarnelMbFidoTest, ExportGivesTheSenderByTheDisplaysRule) {
  // Stored as other programs store them (varnel-mb post gives a MSGID).
  auto post = [&](const FidoAddress& orig, const std::string& text) {
    auto base = CreateMsgBase('F');
    base->AssignPath(dir.Path());
    // An ASSERT inside a lambda leaves only the lambda; the test itself runs on.
    ASSERT_EQ(base->OpenBase(), 0);
    TestMessage m;
    m.MailType = MailTypeEcho;
    m.From = "A";
    m.To = "All";
    m.Subject = "s";
    m.Orig = orig;
    m.Dest = {};
    m.Text = text;
    ASSERT_EQ(Post(*base, m), 0);
    // Closed before the next call opens the base again and before Tool reads it.
    base->CloseBase();
  };
  post({2, 240, 1, 0}, "Hallo\r");                                        // a header, no zone
  post({2, 240, 1, 0}, "\x01MSGID: 2:2448/300.7@fidonet 1234\rHallo\r");  // a MSGID
  post({2, 0, 0, 0}, "Hallo\r * Origin: Demo (2:240/7)\r");               // zeros, an origin line

  // The profile's area of the same base (typed with a trailing "/") gives
  // the zone the *.MSG header lacks.
  TestDir profile;
  AreaFile areas = AreaFile::InDirectory(profile.Path());
  ASSERT_TRUE(
      areas.WriteArea(1, AreaRecord{"Echo", dir.Path(), 0, "*.MSG", "", "2:240/5", 1, Area() + "/"})
          .Ok());
  ASSERT_TRUE(areas.SetAnzahlAreas(1).Ok());

  struct Case {
    std::vector<std::string> options;
    // The header address expected for the first two messages; its first digit also serves as the
    // zone of the third.
    const char* orig1;
  } cases[] = {{{"--profile", profile.Path()}, "2:240/1"}, {{}, "1:240/1"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"export", Area()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result exported = Tool(args);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::vector<std::string> objects = Lines(exported.out);
    ASSERT_EQ(objects.size(), 3u);
    // Columns are orig, sender and sender_source. orig stays the header's address throughout;
    // sender takes the MSGID if there is one, and the origin line where the header holds zeros.
    // The third orig is built from the zone digit, giving 2:0/0 or 1:0/0.
    const std::vector<std::vector<std::string>> expected = {
        {c.orig1, c.orig1, "header"},
        {c.orig1, "2:2448/300.7", "msgid"},
        {std::string(c.orig1, 1) + ":0/0", "2:240/7", "origin"}};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(JsonValue(objects[i], "orig"), expected[i][0]) << objects[i];
      EXPECT_EQ(JsonValue(objects[i], "sender"), expected[i][1]) << objects[i];
      EXPECT_EQ(JsonValue(objects[i], "sender_source"), expected[i][2]) << objects[i];
    }
  }
  // show gives the header's address as well, with the profile's zone.
  const Result shown = Tool({"show", Area(), "1", "--profile", profile.Path()});
  EXPECT_NE(shown.out.find("Orig: 2:240/1\n"), std::string::npos) << shown.out;
}

// The sender has a point here too, yet no FMPT line may appear, since the type is echo.
TEST_F(VarnelMbFidoTest, EchomailHasNoAddressingLinesAndTakesTheCurrentDate) {
  Result post = Tool({"post", Area(), "--type", "echo", "--from", "Hans", "--to", "Alle",
                     "--subject", "Hallo", "--orig", "2:240/5.1", "--echo"},
                    "Text\n");
  ASSERT_EQ(post.status, 0) << post.err;
  std::vector<uint8_t> f = ReadWholeFile(dir.File("1.msg"));
  EXPECT_EQ(Masked(std::string(f.begin() + 190, f.end())), kPosted + "Text\r" + '\0');
  EXPECT_NE(f[144], 0);  // a date was written
  // The date field starts at 144. In "07 Mar 96  09:05:00" the first colon is at position 13, and
  // 144 + 13 = 157.
  EXPECT_EQ(f[157], ':');
}

// A character the charset cannot hold is never dropped: nothing is written.
TEST_F(VarnelMbFidoTest, NamesWithoutAWindows1252FormAreNotWritten) {
  const std::vector<std::string> post = {"post",  Area(),      "--from", "Łukasz", "--to",
                                         "Grüße", "--subject", "€ 5",    "--orig", "2:240/5"};
  const Result refused = Tool(post, "Привет\n");
  EXPECT_EQ(refused.status, 3);
  // The characters are listed in the order sender, then text. The euro sign and the umlaut are
  // absent because CP1252 has them.
  EXPECT_EQ(refused.err,
            "varnel-mb: Diese Zeichen passen nicht in den Zeichensatz CP1252: Ł П р и в е т\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("1.msg")));

  std::vector<std::string> inUtf8 = post;
  inUtf8.insert(inUtf8.end(), {"--charset", "utf-8"});
  ASSERT_EQ(Tool(inUtf8, "Привет\n").status, 0);
  std::vector<uint8_t> f = ReadWholeFile(dir.File("1.msg"));
  // The first letter takes two bytes in UTF-8 and the other five one each; with the null byte that
  // makes 8.
  EXPECT_EQ(std::string(f.begin(), f.begin() + 8), std::string("Łukasz") + '\0');
  EXPECT_EQ(Lines(Tool({"list", Area()}).out)[0], "1\tŁukasz\tGrüße\t€ 5");
  EXPECT_NE(Tool({"show", Area(), "1"}).out.find("\n^ACHRS: UTF-8 4\n"), std::string::npos);
  // Local: tossers send only what was written here.
  EXPECT_EQ(GetU16(&f[186]) & 0x0100, 0x0100);
  // A charset the tool does not offer is a usage error, not a failed write.
  EXPECT_EQ(Tool({"post", Area(), "--from", "a", "--to", "b", "--subject", "c", "--orig", "2:240/5",
                  "--charset", "CP1253"})
                .status,
            1);
}

TEST_F(VarnelMbFidoTest, ErrorsGiveTheirExitStatusAndCode) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // part of the message
  };
  // An existing but empty directory counts as a base, so delete reports a missing message with 3,
  // while the absent directory below gives 2.
  const std::string area = Area();
  const std::string missing = "F" + dir.File("fehlt");
  const Case cases[] = {
      {{}, 1, "Aufruf"},
      {{"frobnicate", area}, 1, "Unbekannter Befehl"},
      {{"count"}, 1, "Anzahl"},
      {{"show", area}, 1, "Anzahl"},
      {{"show", area, "x"}, 1, "Zahl"},
      {{"list", area, "--from", "-3"}, 1, "Zahl"},
      {{"post", area, "--from", "a", "--to", "b", "--subject", "c"}, 1, "--orig"},
      {{"post", area, "--from", "a", "--to", "b", "--subject", "c", "--orig", "2:240"}, 1,
       "Netzadresse"},
      {{"post", area, "--from", "a", "--to", "b", "--subject", "c", "--orig", "2:240/5",
        "--date", "13-01-96"},
       1, "Datum"},
      {{"post", area, "--from", "a", "--to", "b", "--subject", "c", "--orig", "2:240/5",
        "--attr", "deleted"},
       1, "Attribut"},
      {{"count", "X/irgendwo"}, 2, "Message Base unbekannt: X"},
      {{"count", missing}, 2, "(Code 500)"},
      {{"delete", area, "5"}, 3, "nicht gefunden"},
      {{"create", "F" + dir.File("datei") + "/sub"}, 3, "(Code 1)"},
  };
  // Must exist before the loop: a plain file where a directory is needed makes the create case
  // fail.
  WriteWholeFile(dir.File("datei"), std::string("x"));
  for (const Case& c : cases) {
    Result r = Tool(c.args);
    std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << label << ": " << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << label << ": " << r.err;
    EXPECT_EQ(r.out, "") << label;
  }
  EXPECT_EQ(Tool({"--help"}).status, 0);
}

// check: findings give 4 with one line each and their count; a base that
// is not there gives 2; a Hudson base OpenBase refuses (5000) gives 4 too.
TEST_F(VarnelMbFidoTest, CheckWithErrorsGivesFourAndAMissingBaseTwo) {
  // Both files are shorter than the 190-byte header; the message numbers in the findings come from
  // the file names.
  WriteWholeFile(dir.File("3.msg"), std::string(100, 'x'));
  WriteWholeFile(dir.File("4.msg"), std::string(150, 'x'));
  Result r = Tool({"check", Area()});
  EXPECT_EQ(r.status, kExitFindings);
  EXPECT_EQ(r.out,
            "Fehler: Die Nachricht 3 (3.msg) ist kürzer als ihr Kopf (100 von 190 Bytes).\n"
            "Fehler: Die Nachricht 4 (4.msg) ist kürzer als ihr Kopf (150 von 190 Bytes).\n"
            "2 Fehler.\n");
  // Nothing was examined, so the message goes to the error stream; findings go to standard output.
  Result missing = Tool({"check", "S" + dir.File("nirgends/base")});
  EXPECT_EQ(missing.status, kExitNoBase);
  EXPECT_EQ(missing.err,
            "varnel-mb: Keine Message Base unter S" + dir.File("nirgends/base") + "\n");

  TestDir hudson;
  const std::string board = "H001" + hudson.Path();
  ASSERT_EQ(Tool({"create", board}).status, 0);
  // Written after create, so that check meets these 374 zero bytes.
  WriteWholeFile(hudson.File("msghdr.bbs"), std::string(2 * 187, '\0'));
  Result refused = Tool({"check", board});
  EXPECT_EQ(refused.status, kExitFindings);
  EXPECT_NE(refused.out.find("OpenBase verweigert die Base (5000)"), std::string::npos)
      << refused.out;
}

// Runs the built program through the shell, which covers main and its streams; the other tests
// shown use Tool. The quoted 'EOF' keeps the shell from expanding the text.
TEST_F(VarnelMbFidoTest, ProgramReadsStandardInputAndSetsItsExitStatus) {
  const std::string base = std::string(VARNEL_MB_PATH) + " ";
  const std::string out = dir.File("out.txt");
  const std::string post = base + "post 'F" + dir.Path() +
                           "' --from A --to B --subject C --orig 2:240/5 > '" + out +
                           "' <<'EOF'\nvon der Eingabe\nEOF\n";
  ASSERT_EQ(std::system(post.c_str()), 0);
  std::vector<uint8_t> printed = ReadWholeFile(out);
  EXPECT_EQ(std::string(printed.begin(), printed.end()), "1\n");
  std::vector<uint8_t> f = ReadWholeFile(dir.File("1.msg"));
  // The MSGID carries point 0 although --orig named none. The null byte is added as a
  // one-character string because appending the literal "\0" would add nothing.
  EXPECT_EQ(Masked(std::string(f.begin() + 190, f.end())),
            "\x01MSGID: 2:240/5.0 ########\r\001CHRS: CP1252 2\r\x01TZUTC: ####\r"
            "von der Eingabe\r" +
                std::string(1, '\0'));
  const std::string missing = base + "count F" + dir.File("fehlt") + " 2>/dev/null";
  int status = std::system(missing.c_str());
  // std::system returns a wait status, from which the exit status must be extracted.
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace

// Standing after the instantiation does no harm: googletest combines tests and parameters when the
// run starts.
TEST_P(VarnelMbFormatTest, PersonalWithOneNameSkipsMessagesWithoutRecipient) {
  ASSERT_EQ(Tool({"create", area}).status, 0);
  // The message without a recipient comes first, so personal has to pass over it to reach the
  // match.
  Result anonymous = Tool(Post("", "Ohne Empfänger", "local"), "x\n");
  ASSERT_EQ(anonymous.status, 0) << anonymous.err;
  Result mine = Tool(Post("Erika Muster", "Für Erika", "local"), "y\n");
  ASSERT_EQ(mine.status, 0) << mine.err;
  Result personal = Tool({"personal", area, "Erika Muster"});
  ASSERT_EQ(personal.status, 0) << personal.err;
  // Comparing the whole output also proves that the first message's number was not printed.
  EXPECT_EQ(personal.out, Lines(mine.out).at(0) + "\n");
}
