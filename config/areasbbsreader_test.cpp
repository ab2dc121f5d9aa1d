/*
 * Checks ReadAreasBbs on small files written to a scratch directory. ReadText stores the given
 * text as AREAS.BBS and reads it back, and both tests compare the result with tables of expected
 * values. One test covers the path forms in a single valid file, the other puts one broken line at
 * a time behind valid ones.
 */
#include "config/areasbbsreader.h"

#include <gtest/gtest.h>

#include "msgbase/core/testdir.h"

namespace {

// The file name matters: the expected places and error texts begin with "AREAS.BBS".
AreaImportResult ReadText(const TestDir& dir, const std::string& text) {
  WriteWholeFile(dir.File("AREAS.BBS"), text);
  return ReadAreasBbs(dir.File("AREAS.BBS"));
}

TEST(AreasBbs, PathFormsGiveTheFormat) {
  TestDir dir;
  AreaImportResult r = ReadText(dir,
                                "; Kommentar vor der Origin\n"
                                "\n"
                                "  Musterbox ! Max Mustermann  \n"
                                "$/fido/sq/de.talk DE.TALK 2:240/1 2:240/2\n"
                                "!/fido/jam/De.Test\tDE.TEST\n"
                                "/fido/msg/de.fido DE.FIDO ;Kommentar\n"
                                "; ganze Zeile Kommentar\n"
                                "#/fido/pass DE.PASS 2:240/1\n"
                                "P DE.PASSTOO 2:240/1\n"
                                "fido/relativ REL\n");
  ASSERT_TRUE(r.Ok()) << r.Error;
  const struct {
    const char* tag;
    const char* baseType;
    const char* path;
    bool skipped;
    const char* where;
  } expected[] = {
      {"DE.TALK", "Squish", "/fido/sq/de.talk", false, "AREAS.BBS, Zeile 4"},
      {"DE.TEST", "Jam", "/fido/jam/De.Test", false, "AREAS.BBS, Zeile 5"},
      {"DE.FIDO", "*.MSG", "/fido/msg/de.fido", false, "AREAS.BBS, Zeile 6"},
      {"DE.PASS", "Passthrough", "/fido/pass", true, "AREAS.BBS, Zeile 8"},
      {"DE.PASSTOO", "Passthrough", "", true, "AREAS.BBS, Zeile 9"},
      {"REL", "*.MSG", "fido/relativ", false, "AREAS.BBS, Zeile 10"},
  };
  // Stops the test on a size mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(r.Areas.size(), std::size(expected));
  for (size_t i = 0; i < r.Areas.size(); ++i) {
    const FoundArea& a = r.Areas[i];
    EXPECT_EQ(a.Tag, expected[i].tag);
    EXPECT_EQ(a.BaseType, expected[i].baseType) << a.Tag;
    EXPECT_EQ(a.PathFile, expected[i].path) << a.Tag;
    EXPECT_EQ(a.Importable(), !expected[i].skipped) << a.Tag;
    EXPECT_EQ(a.Where, expected[i].where) << a.Tag;
    EXPECT_EQ(a.Kind, kAreaKindEchomail) << a.Tag;
    // The first line is every area's origin; no area names an address.
    EXPECT_EQ(a.Origin, "Musterbox ! Max Mustermann") << a.Tag;
    EXPECT_EQ(a.Adresse, "") << a.Tag;
    EXPECT_EQ(a.Description, "") << a.Tag;
  }
  // Index 3 is DE.PASS, the "#" form.
  EXPECT_EQ(r.Areas[3].Skipped, "Passthrough-Area (ohne Message-Base)");
}

TEST(AreasBbs, ErrorsNameFileAndLine) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"$/fido/sq/allein", "AREAS.BBS, Zeile 3: Area $/fido/sq/allein ohne Echo-Tag"},
      {"$ DE.LEER", "AREAS.BBS, Zeile 3: Area DE.LEER ohne Pfad"},
      {"\"/fido/offen DE.X", "AREAS.BBS, Zeile 3: Anführungszeichen nicht geschlossen"},
  };
  for (const auto& c : cases) {
    TestDir dir;
    // The CRLF line ends also check that no carriage return gets into the tag or path quoted in
    // the error.
    AreaImportResult r = ReadText(dir, std::string("Origin\r\n/gut GUT\r\n") + c.line + "\r\n");
    EXPECT_EQ(r.Error, c.error) << c.line;
    EXPECT_TRUE(r.Areas.empty()) << c.line;
  }
}

}  // namespace
