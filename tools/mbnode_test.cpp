// varnel-mb node end to end: by address and by name, the list directory
// from the option or the profile, and the errors with their exit statuses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "config/catalogue.h"
#include "msgbase/core/testdir.h"
#include "tools/varnelmb.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

// Runs the tool in this process on empty input, with output and errors caught separately.
Result Tool(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  int status = RunVarnelMb(args, in, out, err);
  return {status, out.str(), err.str()};
}

// The bytes are CP437: \x81 is ü and \x94 is ö, so the expected UTF-8 output also proves the
// conversion. The line ",7,Broken" has too few fields and is the one damaged line the tests count.
// "Jörg Müller Junior" is there to show that a longer name is not a match for "Jörg Müller".
const char* const kNodelist =
    ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 12345\r\n"
    "Zone,2,Europe,Europe,Zone_Coord,-Unpublished-,300,CM\r\n"
    "Host,240,Net_240,M\x81nchen,Net_Coord,49-89-0,33600,CM\r\n"
    ",5,Fido_\"Box\",M\x81nchen,J\x94rg_M\x81ller,49-89-5,33600,CM,XA,IBN:box.example.org\r\n"
    "Pvt,6,Private,Augsburg,J\x94rg_M\x81ller_Junior,-Unpublished-,300\r\n"
    ",7,Broken\r\n"
    "\x1A";
// The Boss line names the node that the points below it belong to, so point 1 is 2:240/5.1. Its
// sysop is in capitals, with \x99 and \x9A for Ö and Ü, which makes the name search fold umlauts
// too. The comma at the end leaves an empty flag field.
const char* const kPoints =
    "Boss,2:240/5\r\n"
    ",1,Punkt,M\x81nchen,J\x99RG_M\x9ALLER,-Unpublished-,300,\r\n";

// Each test gets its own lists and its own empty cache, so its first successful lookup has to
// build the index.
class NodeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lists = dir.File("nodelist");
    std::filesystem::create_directory(lists);
    WriteWholeFile(lists + "/NODELIST.352", std::string(kNodelist));
    WriteWholeFile(lists + "/POINTS24.352", std::string(kPoints));
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    // hadCache tells a variable that was unset from one that was set but empty, so that TearDown
    // can restore either state.
    const char* old = std::getenv("XDG_CACHE_HOME");
    if (old != nullptr) oldCache = old;
    hadCache = old != nullptr;
    setenv("XDG_CACHE_HOME", dir.File("cache").c_str(), 1);
  }
  void TearDown() override {
    if (hadCache) {
      setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
  }
  TestDir dir;
  std::string lists, oldCache;
  bool hadCache = false;
};

// The keyword field of this line is empty in the list, which comes out as status "Node".
// Underscores have become blanks, and the quotes in the system name are escaped.
const char* const kNodeLine =
    "{\"address\":\"2:240/5\",\"status\":\"Node\",\"system\":\"Fido \\\"Box\\\"\","
    "\"location\":\"München\",\"sysop\":\"Jörg Müller\",\"phone\":\"49-89-5\","
    "\"speed\":\"33600\",\"flags\":[\"CM\",\"XA\",\"IBN:box.example.org\"]}\n";
const char* const kPointLine =
    "{\"address\":\"2:240/5.1\",\"status\":\"Point\",\"system\":\"Punkt\","
    "\"location\":\"München\",\"sysop\":\"JÖRG MÜLLER\",\"phone\":\"-Unpublished-\","
    "\"speed\":\"300\",\"flags\":[]}\n";

TEST_F(NodeCommandTest, PrintsTheEntriesOfAnAddressOrAName) {
  Result byAddress = Tool({"node", "2:240/5", "--nodelist", lists});
  EXPECT_EQ(byAddress.status, 0) << byAddress.err;
  EXPECT_EQ(byAddress.out, kNodeLine);
  // The first run built the index and says what it skipped.
  EXPECT_EQ(byAddress.err, "varnel-mb: 1 beschädigte Zeilen der Nodeliste übersprungen\n");
  // The build left exactly one file in the cache directory, which the tool had to create itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("cache/varnel")),
                          std::filesystem::directory_iterator()),
            1);

  // Every address of the name, any letter case, underscores as blanks.
  Result byName = Tool({"node", "--name", "jörg_MÜLLER", "--nodelist", lists});
  EXPECT_EQ(byName.status, 0) << byName.err;
  // The node comes before its point, and the entry of 2:240/6 with the longer name is absent.
  EXPECT_EQ(byName.out, std::string(kNodeLine) + kPointLine);
  // No word of the damaged line this time: the index of the first run was reused.
  EXPECT_EQ(byName.err, "");

  Result point = Tool({"node", "2:240/5.1", "--nodelist", lists});
  EXPECT_EQ(point.out, kPointLine);
  Result pvt = Tool({"node", "2:240/6", "--nodelist", lists});
  // This line ends after the speed field, so it also covers an entry with no flag field at all.
  EXPECT_NE(pvt.out.find("\"status\":\"Pvt\""), std::string::npos);
  EXPECT_NE(pvt.out.find("\"flags\":[]"), std::string::npos);
}

TEST_F(NodeCommandTest, TakesTheDirectoryFromTheProfile) {
  const std::string profile = dir.File("profile");
  std::filesystem::create_directory(profile);
  // A relative setting is a directory of the profile.
  std::filesystem::rename(lists, profile + "/lists");
  // The setting is stored in the profile's own VARNEL.INI, which the tool then reads through
  // --profile. The lists were moved above, so the path in the member lists no longer exists here.
  ASSERT_TRUE(MainIni::InDirectory(profile).SetNodeliste("lists").Ok());
  Result r = Tool({"node", "2:240/5", "--profile", profile});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kNodeLine);

  // The same directory as an absolute path, which must be used without the profile in front.
  ASSERT_TRUE(MainIni::InDirectory(profile).SetNodeliste(profile + "/lists").Ok());
  EXPECT_EQ(Tool({"node", "--name", "Jörg Müller", "--profile", profile}).out,
            std::string(kNodeLine) + kPointLine);
}

TEST_F(NodeCommandTest, ErrorsHaveTheirExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string empty = dir.File("profile-without");
  std::filesystem::create_directory(empty);
  std::filesystem::create_directory(dir.File("no-lists"));
  // The messages are compared in full. The Japanese name has no form in CP437 and must still end
  // as a plain "not found". "2:240" lacks the node number and fails in CmdNode, while the call
  // with no query at all is refused with the usage line.
  const Case cases[] = {
      {{"node", "2:240/9", "--nodelist", lists}, 3, "varnel-mb: Nicht in der Nodeliste: 2:240/9\n"},
      {{"node", "--name", "Niemand", "--nodelist", lists},
       3,
       "varnel-mb: Nicht in der Nodeliste: Niemand\n"},
      {{"node", "--name", "名前", "--nodelist", lists},
       3,
       "varnel-mb: Nicht in der Nodeliste: 名前\n"},
      {{"node", "2:240", "--nodelist", lists},
       1,
       "varnel-mb: Eingabeformat Netzadresse: 9:9999/9999.9 (2:240)\n"},
      {{"node", "--nodelist", lists},
       1,
       "varnel-mb: falsche Anzahl von Argumenten\nAufruf: varnel-mb node ADRESSE | node --name "
       "NAME   [--nodelist VERZEICHNIS] [--profile VERZEICHNIS]\n"},
      {{"node", "2:240/5", "--nodelist", dir.File("missing")},
       2,
       "varnel-mb: Verzeichnis der Nodeliste nicht gefunden: " + dir.File("missing") + "\n"},
      {{"node", "2:240/5", "--nodelist", dir.File("no-lists")},
       2,
       "varnel-mb: Keine Nodeliste in " + dir.File("no-lists") + "\n"},
      {{"node", "2:240/5", "--profile", empty},
       2,
       "varnel-mb: Keine Nodeliste eingestellt ([Optionen] Nodeliste in " + empty +
           "/VARNEL.INI); das Verzeichnis mit --nodelist angeben\n"},
  };
  for (const Case& c : cases) {
    Result r = Tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    // The first run also reports the skipped line.
    std::string err = r.err;
    const std::string skipped = "varnel-mb: 1 beschädigte Zeilen der Nodeliste übersprungen\n";
    // rfind with position 0 tests for a prefix only. Which case builds the index depends on the
    // order of the table, so the report is cut off wherever it comes first.
    if (err.rfind(skipped, 0) == 0) err = err.substr(skipped.size());
    EXPECT_EQ(err, c.err) << c.args[1];
    // A failed lookup leaves the output empty, so a reader of the JSON lines never meets an error
    // text there.
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
