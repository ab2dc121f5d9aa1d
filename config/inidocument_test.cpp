/*
 * Exercises the INI document from outside: texts are parsed, read or changed, and then compared as
 * a whole with the expected output. Many tests parse the serialized text again, which shows that a
 * change survives being saved and not just that it is held in memory. The last test does this with
 * generated input and checks general rules where the others use fixed expectations.
 */
#include "config/inidocument.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "msgbase/core/text.h"

namespace {

// A file as a person edits it: comments, blank lines, odd spacing, names in
// any letter case, quoted values, lines that are neither key nor section.
const char kHandEdited[] =
    "; Varnel settings, edited by hand\n"
    "Stray=before any section\n"
    "\n"
    "[Allgemein]\n"
    "  fhelp =  0   \n"
    "; user block follows\n"
    "\n"
    "[ USER ]\n"
    "name=\"  J\xC3\xBCrgen M\xC3\xBCller  \"\n"
    "Quoted = \"Hallo Welt\"\n"
    "Unbalanced=\"abc\n"
    "garbage line without equals\n"
    "=novalue\n"
    "\n"
    "[editor]\n"
    "SchriftFarbe=0x1F\n"
    "Schriftgroesse = abc\n"
    "Tearline=$FF\n"
    "Origin=-6\n"
    "Empty=\n";

// Expects text with bare line feeds; an existing carriage return would be doubled.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(IniDocument, HandEditedFileReadsAsMeant) {
  IniDocument doc = IniDocument::Parse(kHandEdited);

  // The default is the opposite of the stored 0, so a failed lookup would show.
  EXPECT_FALSE(doc.ReadBool("Allgemein", "FHelp", true));
  // The blanks lie inside the quotes and so belong to the value.
  EXPECT_EQ(doc.ReadString("User", "Name", "-"), "  J\xC3\xBCrgen M\xC3\xBCller  ");
  EXPECT_EQ(doc.ReadString("user", "QUOTED", "-"), "Hallo Welt");
  // A quote at one end only is part of the value.
  EXPECT_EQ(doc.ReadString("User", "Unbalanced", "-"), "\"abc");
  // Hexadecimal with 0x: 1 * 16 + 15 = 31. The "$" form below works alike: 15 * 16 + 15 = 255.
  EXPECT_EQ(doc.ReadInteger("Editor", "Schriftfarbe", 0), 31);
  EXPECT_EQ(doc.ReadInteger("Editor", "Schriftgroesse", 12), 12);  // abc: the default
  EXPECT_EQ(doc.ReadInteger("Editor", "Tearline", 0), 255);
  EXPECT_EQ(doc.ReadInteger("Editor", "Origin", 0), -6);
  EXPECT_EQ(doc.ReadString("Editor", "Empty", "-"), "");  // present but empty: not the default
  // The empty value is found but is not a number, so here the default does apply.
  EXPECT_EQ(doc.ReadInteger("Editor", "Empty", 7), 7);
  // Keys before the first section and lines without "=" belong to nothing.
  EXPECT_FALSE(doc.ValueExists("Allgemein", "Stray"));
  // An empty section name does not reach keys that stand before the first section.
  EXPECT_FALSE(doc.ValueExists("", "Stray"));
  // Names come back as the file spells them; the line without "=" and the one without a name are
  // not listed.
  EXPECT_EQ(doc.ReadSection("User"), (std::vector<std::string>{"name", "Quoted", "Unbalanced"}));
  EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"Allgemein", "USER", "editor"}));
  EXPECT_EQ(doc.ReadString("Nowhere", "Name", "default"), "default");
}

TEST(IniDocument, RewriteKeepsCommentsOrderAndLayout) {
  // The same edits run with both line endings, because the document should differ only in the
  // ending it writes.
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF" : "LF");
    std::string input = crlf ? WithCrLf(kHandEdited) : std::string(kHandEdited);
    IniDocument doc = IniDocument::Parse(input);
    EXPECT_EQ(doc.Serialize(), input);  // untouched text comes back byte for byte

    doc.WriteString("USER", "NAME", "Hans");         // quoted before: stays quoted
    doc.WriteBool("allgemein", "FHelp", true);       // the line keeps its spacing
    doc.WriteString("Allgemein", "Extra", "ja");     // before the closing comment
    // The unknown lines count as content of the section, so the new key goes below "=novalue" and
    // above the blank line.
    doc.WriteString("User", "Neu", "x");             // after the unknown lines
    doc.WriteInteger("Letztes_Beenden", "MainX", 31);  // a new section at the end
    // The section was created by the call before, so this key joins it without another header.
    doc.WriteInteger("Letztes_Beenden", "MainY", 122);

    // Written with line feeds and converted for the CRLF round. The blanks that followed the old
    // fhelp value are gone, as they were not part of the layout before the value.
    std::string expected =
        "; Varnel settings, edited by hand\n"
        "Stray=before any section\n"
        "\n"
        "[Allgemein]\n"
        "  fhelp =  1\n"
        "Extra=ja\n"
        "; user block follows\n"
        "\n"
        "[ USER ]\n"
        "name=\"Hans\"\n"
        "Quoted = \"Hallo Welt\"\n"
        "Unbalanced=\"abc\n"
        "garbage line without equals\n"
        "=novalue\n"
        "Neu=x\n"
        "\n"
        "[editor]\n"
        "SchriftFarbe=0x1F\n"
        "Schriftgroesse = abc\n"
        "Tearline=$FF\n"
        "Origin=-6\n"
        "Empty=\n"
        "\n"
        "[Letztes_Beenden]\n"
        "MainX=31\n"
        "MainY=122\n";
    EXPECT_EQ(doc.Serialize(), crlf ? WithCrLf(expected) : expected);
  }
}

TEST(IniDocument, NewDocumentAndMissingLineEnd) {
  IniDocument doc;
  doc.WriteBool("Allgemein", "FHelp", false);
  doc.WriteString("User", "Name", "Hans");
  // A blank line separates the two sections, but none precedes the first; a new document uses
  // "\n".
  EXPECT_EQ(doc.Serialize(), "[Allgemein]\nFHelp=0\n\n[User]\nName=Hans\n");

  IniDocument cut = IniDocument::Parse("[A]\nx=1");  // no line end after the last line
  EXPECT_EQ(cut.ReadInteger("A", "x", 0), 1);
  cut.WriteString("A", "y", "2");
  // The missing ending after "x=1" is supplied, so the added key starts on its own line.
  EXPECT_EQ(cut.Serialize(), "[A]\nx=1\ny=2\n");
}

TEST(IniDocument, ValuesReadBackAsWritten) {
  const std::string values[] = {
      "plain", "",        "  leading", "trailing  ", "\"quoted\"", "\"", "a \"b\" c",
      "x=y=z", "; not a comment", "[not a section]", "C:\\FIDO\\NET", "Gr\xC3\xBC\xC3\x9F" "e",
  };
  IniDocument doc;
  for (const std::string& v : values) {
    // All values go through the same line, which keeps its quotes once it has them: "plain" and ""
    // are stored bare, and from "  leading" on the values are stored in quotes. The value "quoted"
    // with its own quotes is therefore stored with two at each end, of which reading removes one.
    doc.WriteString("S", "K", v);
    IniDocument reread = IniDocument::Parse(doc.Serialize());
    EXPECT_EQ(reread.ReadString("S", "K", "-"), v) << "value: " << v;
    // A value such as "x=y=z" or "[not a section]" must not appear as a second key.
    EXPECT_EQ(reread.ReadSection("S").size(), 1u);
  }
}

TEST(IniDocument, LineBreakInValueCannotAddKeys) {
  IniDocument doc;
  doc.WriteString("User", "Name", "Hans\n[Areas]\nAnzahl_Areas=99\r\nX");
  IniDocument reread = IniDocument::Parse(doc.Serialize());
  // Every break character becomes one blank, so "\n" leaves one and "\r\n" before the X leaves
  // two.
  EXPECT_EQ(reread.ReadString("User", "Name", ""), "Hans [Areas] Anzahl_Areas=99  X");
  EXPECT_FALSE(reread.SectionExists("Areas"));
  EXPECT_EQ(reread.Sections().size(), 1u);
}

TEST(IniDocument, ReadCutsValuesAt255Characters) {
  std::string umlauts;
  for (int i = 0; i < 300; ++i) umlauts += "\xC3\xA4";  // "ä", two bytes each
  IniDocument doc = IniDocument::Parse("[S]\nK=" + umlauts + "\n");
  std::string read = doc.ReadString("S", "K", "");
  // The limit counts characters: 255 times two bytes are 510 bytes, where a byte limit would have
  // split or shortened the text.
  EXPECT_EQ(read.size(), 255u * 2);
  EXPECT_EQ(*doc.Value("S", "K"), umlauts);  // the stored text itself is whole
}

TEST(IniDocument, Windows1252LinesAreConverted) {
  // "Name=Jürgen" and a comment in Windows-1252 beside a UTF-8 line.
  std::string bytes =
      "; Gr\xFC\xDF" "e\r\n[User]\r\nName=J\xFCrgen\r\nOrt=K\xC3\xB6ln\r\n";
  // The first literal is split after \xDF so that the following "e" is not taken as a hex digit.
  // Conversion is decided line by line, which is why "Köln", already UTF-8, is not converted a
  // second time.
  IniDocument doc = IniDocument::Parse(bytes);
  EXPECT_EQ(doc.ReadString("User", "Name", ""), "J\xC3\xBCrgen");
  EXPECT_EQ(doc.ReadString("User", "Ort", ""), "K\xC3\xB6ln");
  EXPECT_EQ(doc.Serialize(),
            "; Gr\xC3\xBC\xC3\x9F" "e\r\n[User]\r\nName=J\xC3\xBCrgen\r\nOrt=K\xC3\xB6ln\r\n");
}

TEST(IniDocument, ByteOrderMarkIsKept) {
  IniDocument doc = IniDocument::Parse("\xEF\xBB\xBF[User]\nName=Hans\n");
  EXPECT_EQ(doc.ReadString("User", "Name", ""), "Hans");
  // The mark has to be removed before the first line is classified, or that line would not begin
  // with "[".
  EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"User"}));
  doc.WriteString("User", "Name", "Otto");
  EXPECT_EQ(doc.Serialize(), "\xEF\xBB\xBF[User]\nName=Otto\n");
}

TEST(IniDocument, RepeatedSectionsCountAsOne) {
  IniDocument doc = IniDocument::Parse(
      "[Netze]\nAnzahl=1\nAdresse1=2:240/1\n[Other]\nx=1\n[netze]\nAnzahl=5\nDomain1=fidonet\n");
  // The lookup passes through both blocks in file order and meets 1 before 5.
  EXPECT_EQ(doc.ReadInteger("Netze", "Anzahl", 0), 1);  // the first occurrence wins
  EXPECT_EQ(doc.ReadString("Netze", "Domain1", ""), "fidonet");
  EXPECT_EQ(doc.ReadSection("Netze"),
            (std::vector<std::string>{"Anzahl", "Adresse1", "Domain1"}));
  // Changes the first occurrence, the one reads find; the 5 in the second block stays in the text.
  doc.WriteInteger("Netze", "Anzahl", 2);
  EXPECT_EQ(doc.ReadInteger("Netze", "Anzahl", 0), 2);
  // Both blocks go, whatever the letter case of their headers.
  doc.EraseSection("NETZE");
  EXPECT_EQ(doc.Serialize(), "[Other]\nx=1\n");
}

TEST(IniDocument, EraseSectionKeepsTheCommentThatIntroducesTheNext) {
  IniDocument doc = IniDocument::Parse(
      "[Area1]\nName=Eins\n\n"
      "[Area2]\nName=Zwei\n; ein Kommentar in Area2\nFull=x\n\n; Area3 ist die Netmail\n\n"
      "[Area3]\nName=Drei\n");
  // The comment above "Full=x" is followed by content and goes with the section. The blank line
  // after "Full=x" goes too, while the Area3 comment and the blank below it stay.
  doc.EraseSection("area2");
  EXPECT_EQ(doc.Serialize(),
            "[Area1]\nName=Eins\n\n; Area3 ist die Netmail\n\n[Area3]\nName=Drei\n");
  doc.EraseSection("Area3");  // the last section: the file ends after the comment
  EXPECT_EQ(doc.Serialize(), "[Area1]\nName=Eins\n\n; Area3 ist die Netmail\n\n");
  doc.EraseSection("Missing");
  // Erasing a missing section leaves the text as it was.
  EXPECT_EQ(doc.Serialize(), "[Area1]\nName=Eins\n\n; Area3 ist die Netmail\n\n");
  // A new section after a trailing blank line gets no second one.
  doc.WriteString("Area2", "Name", "Neu");
  EXPECT_EQ(doc.Serialize(),
            "[Area1]\nName=Eins\n\n; Area3 ist die Netmail\n\n[Area2]\nName=Neu\n");
}

TEST(IniDocument, RenameSectionKeepsItsLinesInPlace) {
  IniDocument doc = IniDocument::Parse("[Area1]\nName=A\n\n  [ area3 ] ; alt\nname = C\n");
  doc.RenameSection("AREA3", "Area2");
  // Only the name between the brackets changes: indentation, inner blanks and the text after the
  // bracket are kept.
  EXPECT_EQ(doc.Serialize(), "[Area1]\nName=A\n\n  [ Area2 ] ; alt\nname = C\n");
  // The key is found under the new name without having been touched, as it refers to its section
  // line by position.
  EXPECT_EQ(doc.ReadString("Area2", "Name", ""), "C");
  EXPECT_FALSE(doc.SectionExists("Area3"));
}

TEST(IniDocument, DeleteKeyRemovesEveryOccurrence) {
  IniDocument doc = IniDocument::Parse("[S]\nk=1\nK=2\nother=3\n[T]\nk=4\n");
  doc.DeleteKey("s", "K");
  // Both spellings in S are removed, and the k of section T stays.
  EXPECT_EQ(doc.Serialize(), "[S]\nother=3\n[T]\nk=4\n");
  doc.DeleteKey("S", "missing");
  EXPECT_EQ(doc.Serialize(), "[S]\nother=3\n[T]\nk=4\n");
}

TEST(IniDocument, ArbitraryBytesNeverBreakIt) {
  // Lines of every odd kind; the document must parse, answer and rewrite.
  const char raw[] = "[\n]\n[]\n=\n==\n[a]]\n\r\r\n\0\xFF\xFE=\x80\n[x\n\0";
  // The explicit length keeps the embedded zero bytes, where a plain const char* would end at the
  // first one; minus 1 drops the literal's own terminator.
  std::string bytes(raw, sizeof raw - 1);
  IniDocument doc = IniDocument::Parse(bytes);
  doc.WriteString("a]", "k", "v");
  // Finds the "[]" line, a section with an empty name, and adds the key below the "=" and "=="
  // lines that follow it.
  doc.WriteString("", "k", "v");
  IniDocument reread = IniDocument::Parse(doc.Serialize());
  EXPECT_EQ(reread.ReadString("", "k", "-"), "v");
}

}  // namespace

// Random files of INI-like bytes, random changes: reading must always give
// back what was written, leave every other value alone, and a rewrite must
// read the same as the text it came from.
TEST(IniDocument, RandomFilesKeepTheirValues) {
  // Single characters sit beside whole lines, so the input mixes broken brackets and quotes, stray
  // marks and invalid UTF-8 with sections and keys that really match.
  const std::vector<std::string> pieces = {
      "[", "]", "=", ";", "\"", " ", "\t", "\n", "\r\n", "\r", "A", "a", "k", "K", "Area1",
      "Path/File", "x", "1", "\xFC", "\xC3\xA4", "\xEF\xBB\xBF", "[A]\n", "[area1]\n", "k=1\n"};
  // "A" and "a" name the same section, as "k" and "K" below name the same key. No piece contains a
  // "B" or a "y", so "B b" and "x y" come into the text through writes alone.
  const std::vector<std::string> sections = {"A", "a", "Area1", "B b"};
  const std::vector<std::string> keys = {"k", "K", "Path/File", "x y"};
  // Line breaks are left out because writing turns them into blanks, and the value would not read
  // back equal.
  const std::vector<std::string> valuePieces = {"a", " ", "\"", "=", ";", "[", "]",
                                                "\xC3\xA4", "\t", "\xE2\x82\xAC"};
  // The fixed seed gives the same sequence in each run, so a failure can be repeated.
  std::mt19937 random(12345);
  auto pick = [&](const std::vector<std::string>& from) {
    return from[random() % from.size()];
  };
  // Reads all 4 * 4 = 16 pairs, sections outside and keys inside; the index arithmetic further
  // down depends on this order.
  auto snapshot = [&](const IniDocument& doc) {
    std::vector<std::optional<std::string>> values;
    for (const std::string& s : sections) {
      for (const std::string& k : keys) values.push_back(doc.Value(s, k));
    }
    return values;
  };

  for (int round = 0; round < 1000; ++round) {
    std::string bytes;
    for (int i = static_cast<int>(random() % 60); i > 0; --i) bytes += pick(pieces);
    SCOPED_TRACE("input: " + bytes);
    IniDocument doc = IniDocument::Parse(bytes);
    // The four changes build on one another, so later steps meet a document that was already
    // edited.
    for (int step = 0; step < 4; ++step) {
      std::string s = pick(sections);
      std::string k = pick(keys);
      std::vector<std::optional<std::string>> before = snapshot(doc);
      // About one step in four erases; the others write.
      if (random() % 4 == 0) {
        doc.EraseSection(s);
        EXPECT_FALSE(doc.SectionExists(s));
        EXPECT_FALSE(doc.Value(s, k).has_value());
      } else {
        std::string v;
        for (int i = static_cast<int>(random() % 8); i > 0; --i) v += pick(valuePieces);
        doc.WriteString(s, k, v);
        // Compares an optional with a string, so a missing value fails as well as a wrong one.
        EXPECT_EQ(doc.Value(s, k), v);
        // Every other pair (letter case aside) kept its value.
        std::vector<std::optional<std::string>> after = snapshot(doc);
        for (size_t i = 0; i < after.size(); ++i) {
          // Undoes the snapshot order: i = 6 gives section 6 / 4 = 1, "a", and key 6 % 4 = 2,
          // "Path/File".
          const std::string& si = sections[i / keys.size()];
          const std::string& ki = keys[i % keys.size()];
          // Pairs that differ from the written one by letter case alone change with it and are
          // left out of the comparison.
          bool same = EqualsNoCase(si, s) && EqualsNoCase(ki, k);
          if (!same) {
            EXPECT_EQ(after[i], before[i]) << si << "/" << ki;
          }
        }
      }
      std::string text = doc.Serialize();
      IniDocument reread = IniDocument::Parse(text);
      EXPECT_EQ(snapshot(reread), snapshot(doc));
      // Compared with the serialized text and not with the input, since the first parse may
      // convert bytes and unify line endings; from then on the text must no longer change.
      EXPECT_EQ(reread.Serialize(), text);
    }
  }
}
