/*
 * Checks the conversion from pixels to points, the substitution of missing faces, and the way
 * sizes and effects reach the QFont. The substitution test needs DejaVu Sans to be installed on
 * the machine.
 */
#include "platform/fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

TEST(FontsTest, PixelHeightsToPoints) {
  struct Case {
    int pixels, points;
  } cases[] = {{12, 9}, {13, 10}, {14, 11}, {16, 12}, {18, 14}, {19, 14}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(PointsFromPixels(c.pixels), c.points) << c.pixels;
  FontSpec terminal = DesignFont("Terminal", 12, 0);
  EXPECT_EQ(terminal.Size, 9);
  EXPECT_EQ(terminal.Name, "Terminal");
}

TEST(FontsTest, MissingFacesFallBackButKeepTheirName) {
  FontSpec terminal = DesignFont("Terminal", 12, 0);
  QFont shown = ToQFont(terminal);
  // QFontInfo describes the font really matched, whereas QFont would only repeat the pitch that
  // was requested.
  EXPECT_TRUE(QFontInfo(shown).fixedPitch());
  EXPECT_EQ(terminal.Name, "Terminal");

  QFont system = ToQFont(DesignFont("MS Sans Serif", 12, 0));
  EXPECT_FALSE(system.family().isEmpty());
  EXPECT_FALSE(QFontInfo(system).fixedPitch());

  // An installed face is used as it is, in its own spelling.
  EXPECT_EQ(ResolveFontFamily("dejavu sans"), "DejaVu Sans");
}

TEST(FontsTest, SizesAndEffectsReachTheFont) {
  FontSpec look = DesignFont("Courier New", 16, 255);
  look.Underline = true;
  look.StrikeOut = true;
  QFont font = ToQFont(look);
  EXPECT_EQ(font.pointSize(), 12);
  EXPECT_TRUE(font.underline());
  EXPECT_TRUE(font.strikeOut());
  // Sizes beyond the limit are cut to 500, and a negative size loses only its sign.
  look.Size = 100000;
  EXPECT_EQ(ToQFont(look).pointSize(), 500);
  look.Size = -14;
  EXPECT_EQ(ToQFont(look).pointSize(), 14);
}
