/*
 * Checks the configuration text helpers against small inputs with known results: files written to
 * a test directory, then single lines, then words, addresses and include paths. The German error
 * texts are compared in full, so changing their wording breaks these tests.
 */
#include "config/importtext.h"

#include <gtest/gtest.h>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/testdir.h"

namespace {

// Marks quoted words with angle brackets, so one comparison covers both Text and Quoted; an empty
// quoted word shows as "<>" .
std::vector<std::string> Texts(const std::vector<ConfigWord>& words) {
  std::vector<std::string> texts;
  for (const ConfigWord& w : words) texts.push_back(w.Quoted ? "<" + w.Text + ">" : w.Text);
  return texts;
}

TEST(ImportText, LinesOfAFile) {
  // The literal below is split after \x1a because the "A" of "Abfall" would otherwise be read as
  // part of the hex escape.
  TestDir dir;
  // CR LF and LF lines, the last without an end; ^Z ends a DOS text.
  WriteWholeFile(dir.File("GOLDED.CFG"), std::string("eins\r\nzwei\n\ndrei\x1a"
                                                     "Abfall\n"));
  std::vector<std::string> lines;
  std::string error;
  // Found in another letter case of the name.
  ASSERT_TRUE(ReadConfigLines(dir.File("golded.cfg"), &lines, &error)) << error;
  // The empty third line is kept, and "drei" counts although ^Z and not a line feed ends it.
  EXPECT_EQ(lines, (std::vector<std::string>{"eins", "zwei", "", "drei"}));

  EXPECT_FALSE(ReadConfigLines(dir.File("fehlt.cfg"), &lines, &error));
  EXPECT_EQ(error, "Die Datei " + dir.File("fehlt.cfg") + " gibt es nicht.");
  // A directory exists, so it gets the message with a code and not the one for a missing file.
  EXPECT_FALSE(ReadConfigLines(dir.Path(), &lines, &error));
  EXPECT_EQ(error, "Die Datei " + dir.Path() + " kann nicht gelesen werden (Code 5).");

  FaultInjectingFileSystem fs;
  // Replaces the file system until the end of the test; declared after fs, it is destroyed before
  // the object it points to.
  ScopedFileSystem scoped(&fs);
  fs.FailAt(1, 30, FsOp::Read);
  EXPECT_FALSE(ReadConfigLines(dir.File("GOLDED.CFG"), &lines, &error));
  EXPECT_EQ(error, "Die Datei " + dir.File("GOLDED.CFG") + " kann nicht gelesen werden (Code 30).");
  // The list is cleared before the file is opened, so a failed read cannot leave lines of an
  // earlier file behind.
  EXPECT_TRUE(lines.empty());
}

TEST(ImportText, WordsOfALine) {
  const struct {
    const char* line;
    char comment;
    std::vector<std::string> words;
  } cases[] = {
      {"  echoarea\tDE.TEST  /x  ", '#', {"echoarea", "DE.TEST", "/x"}},
      {"-d \"Zwei Worte\" 2:240/1", '#', {"-d", "<Zwei Worte>", "2:240/1"}},
      {"a \"\" b", '#', {"a", "<>", "b"}},
      {"address 2:240/5 # Kommentar", '#', {"address", "2:240/5"}},
      {"pfad/mit#raute tag", '#', {"pfad/mit#raute", "tag"}},
      {"-d \"# kein Kommentar\"", '#', {"-d", "<# kein Kommentar>"}},
      {"$/sq/a A ;Kommentar", ';', {"$/sq/a", "A"}},
      {"# ganz", 0, {"#", "ganz"}},
  };
  // The table covers a comment sign at a word's start, inside a word and inside quotes, and 0,
  // which switches comments off.
  for (const auto& c : cases) {
    std::vector<ConfigWord> words;
    std::string error;
    ASSERT_TRUE(SplitConfigWords(c.line, c.comment, &words, &error)) << c.line;
    EXPECT_EQ(Texts(words), c.words) << c.line;
  }
  std::vector<ConfigWord> words;
  std::string error;
  EXPECT_FALSE(SplitConfigWords("-d \"offen", '#', &words, &error));
  EXPECT_EQ(error, "Anführungszeichen nicht geschlossen");
}

TEST(ImportText, ParenthesesAddressesAndIncludes) {
  std::vector<ConfigWord> words;
  std::string error;
  // The words are x, (Loc, Pvt), -sbadd(1:2/3) and (offen, at indexes 0 to 4.
  ASSERT_TRUE(SplitConfigWords("x (Loc Pvt) -sbadd(1:2/3) (offen", 0, &words, &error));
  EXPECT_EQ(ClosingParenthesis(words, 1), 2u);
  EXPECT_EQ(ClosingParenthesis(words, 3), 3u);
  // Nothing follows "(offen", so the search runs off the end.
  EXPECT_EQ(ClosingParenthesis(words, 4), std::string::npos);

  const struct {
    const char* text;
    const char* address;  // nullptr: refused
  } addresses[] = {
      {"2:240/5", "2:240/5"}, {"2:240/5.0", "2:240/5"}, {"2:240/5.1@fidonet", "2:240/5.1"},
      {"240/5", nullptr},     {"2:240", nullptr},       {"0:0/0", nullptr},
      {"Uplink", nullptr},
  };
  // A point of 0 disappears and the domain is cut off, while texts without zone or node and the
  // all-zero address are refused.
  for (const auto& a : addresses) {
    std::string address;
    EXPECT_EQ(OwnAddressText(a.text, &address), a.address != nullptr) << a.text;
    if (a.address) {
      EXPECT_EQ(address, a.address);
    }
  }

  // A relative name replaces the last component of the including path; an absolute one ignores
  // that path.
  EXPECT_EQ(IncludedPath("/etc/fido/config", "areas"), "/etc/fido/areas");
  EXPECT_EQ(IncludedPath("/etc/fido/config", "/srv/areas"), "/srv/areas");
  EXPECT_EQ(IncludedPath("config", "areas"), "areas");
  // The bytes FC and DF are not valid UTF-8 here, so the whole text is converted from
  // Windows-1252.
  EXPECT_EQ(ConfigTextToUtf8("Gr\xfc\xdf"
                             "e"),
            "Grüße");
  EXPECT_EQ(ConfigTextToUtf8("Grüße"), "Grüße");
}

}  // namespace
