/*
 * Checks the charset settings through real files, from the keys on disk to the choice a reader
 * gets. Each test makes its own TestDir and so starts without configuration files. The steps
 * inside a test build on each other: the keys one step writes are still there for the next.
 */
#include "config/charsetchoice.h"

#include <gtest/gtest.h>

#include "msgbase/core/testdir.h"

namespace {

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(CharsetChoiceTest, TheAreasCharsetElseTheProgramsElseWindows1252) {
  TestDir dir;
  MainIni ini = MainIni::InDirectory(dir.Path());
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  // Without either file.
  EXPECT_EQ(ini.Zeichensatz(), "CP1252");
  EXPECT_EQ(areas.CharsetSetting(1), AreaCharsetSetting{});
  CharsetChoice choice = AreaCharsetChoice(ini, areas, 1);
  EXPECT_EQ(choice.Default, Charset::Cp1252);
  EXPECT_FALSE(choice.IgnoreKludges);

  // From here the program's charset differs from the built-in default, so the checks below can
  // tell the two fallbacks apart.
  ASSERT_TRUE(ini.SetZeichensatz("CP850").Ok());
  EXPECT_EQ(AreaCharsetChoice(ini, areas, 1).Default, Charset::Cp850);
  ASSERT_TRUE(areas.WriteCharsetSetting(1, {"KOI8-R", true}).Ok());
  choice = AreaCharsetChoice(ini, areas, 1);
  EXPECT_EQ(choice.Default, Charset::Koi8R);
  EXPECT_TRUE(choice.IgnoreKludges);
  // Looks at the text on disk, because reading back through the same class would also pass with a
  // misspelt key.
  EXPECT_NE(ReadText(areas.Path()).find("[Area1]\nZeichensatz=KOI8-R\nCHRS_ignorieren=1\n"),
            std::string::npos)
      << ReadText(areas.Path());
  EXPECT_NE(ReadText(ini.Path()).find("[Optionen]\nZeichensatz=CP850\n"), std::string::npos);
  // Back at the defaults, the area's section has no charset keys.
  ASSERT_TRUE(areas.WriteCharsetSetting(1, {}).Ok());
  EXPECT_EQ(areas.AreaKeys(1), std::vector<std::string>{});

  // Names this program does not know count as none.
  ASSERT_TRUE(areas.WriteCharsetSetting(1, {"MAC", false}).Ok());
  // "MAC" is stored but not resolved, so the CP850 set further up comes back.
  EXPECT_EQ(AreaCharsetChoice(ini, areas, 1).Default, Charset::Cp850);
  // With the program's name unknown too, only the built-in default is left.
  ASSERT_TRUE(ini.SetZeichensatz("EBCDIC").Ok());
  EXPECT_EQ(ProgramCharset(ini), Charset::Cp1252);
  EXPECT_EQ(AreaCharsetChoice(ini, areas, 1).Default, Charset::Cp1252);
}

TEST(CharsetChoiceTest, TheChoicesOfAllAreasAtOnceAreEachAreasOwn) {
  TestDir dir;
  MainIni ini = MainIni::InDirectory(dir.Path());
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  ASSERT_TRUE(ini.SetZeichensatz("CP850").Ok());
  // Area 2 gets a known charset, area 3 an unknown one, and areas 1 and 4 nothing, so the count of
  // 4 also reaches past the last area written.
  ASSERT_TRUE(areas.WriteCharsetSetting(2, {"KOI8-R", true}).Ok());
  ASSERT_TRUE(areas.WriteCharsetSetting(3, {"MAC", false}).Ok());
  const std::vector<CharsetChoice> choices = AreaCharsetChoices(ini, areas, 4);
  ASSERT_EQ(choices.size(), 4u);
  for (int32_t n = 1; n <= 4; ++n) {
    const CharsetChoice one = AreaCharsetChoice(ini, areas, n);
    EXPECT_EQ(choices[n - 1].Default, one.Default) << n;
    EXPECT_EQ(choices[n - 1].IgnoreKludges, one.IgnoreKludges) << n;
  }
  // Fixed values as well, since comparing the two calls would miss an error they share. Index 1 is
  // area 2.
  EXPECT_EQ(choices[1].Default, Charset::Koi8R);
  EXPECT_EQ(choices[2].Default, Charset::Cp850);
  EXPECT_TRUE(AreaCharsetChoices(ini, areas, 0).empty());
}

TEST(CharsetChoiceTest, TheKeysMoveWithTheirAreaWhenAnAreaIsDeleted) {
  TestDir dir;
  AreaFile areas = AreaFile::InDirectory(dir.Path());
  for (int32_t n = 1; n <= 3; ++n) {
    AreaRecord area;
    area.Name = "Area " + std::to_string(n);
    area.BaseType = "Jam";
    ASSERT_TRUE(areas.WriteArea(n, area).Ok());
  }
  ASSERT_TRUE(areas.SetAnzahlAreas(3).Ok());
  ASSERT_TRUE(areas.WriteCharsetSetting(3, {"CP866", true}).Ok());
  ASSERT_TRUE(areas.DeleteArea(2).Ok());
  // Area 3 has become area 2 and brought its keys along. The old place 3 must read as defaults, or
  // a new third area would inherit them.
  EXPECT_EQ(areas.CharsetSetting(2), (AreaCharsetSetting{"CP866", true}));
  EXPECT_EQ(areas.CharsetSetting(3), AreaCharsetSetting{});
}

}  // namespace
