/*
 * Checks the colour encoding in its three ranges: RGB values in both directions, system colours
 * against the live application palette, and values outside both, which must give the fallback.
 */
#include "platform/colors.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(ColorsTest, StoredValuesToColours) {
  struct Case {
    int32_t value;
    QColor colour;
  } cases[] = {
      {ColorBlack, QColor(0, 0, 0)},        {ColorWhite, QColor(255, 255, 255)},
      {ColorRed, QColor(255, 0, 0)},        {ColorGreen, QColor(0, 128, 0)},
      {ColorBlue, QColor(0, 0, 255)},       {ColorGray, QColor(128, 128, 128)},
      {ColorSilver, QColor(192, 192, 192)}, {0x563412, QColor(0x12, 0x34, 0x56)},
      // Palette-relative forms show their RGB part.
      {0x020000FF, QColor(255, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorFromValue(c.value), c.colour) << c.value;
    // Only plain RGB values survive the round trip. ColorToValue leaves the top byte zero, so
    // 0x020000FF would come back as 0x000000FF.
    if (c.value <= 0xFFFFFF) {
      EXPECT_EQ(ColorToValue(c.colour), c.value);
    }
  }
}

TEST(ColorsTest, SystemColoursComeFromThePalette) {
  EXPECT_TRUE(IsSystemColor(-1));
  EXPECT_TRUE(IsSystemColor(-21));
  EXPECT_FALSE(IsSystemColor(-22));
  EXPECT_EQ(ColorFromValue(ColorWindow), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(ColorFromValue(ColorWindowText), QApplication::palette().color(QPalette::Text));
  // An index without its own case in the table would give an invalid colour and fail here.
  for (int v = -21; v <= -1; ++v) EXPECT_TRUE(ColorFromValue(v).isValid()) << v;
}

TEST(ColorsTest, OutOfRangeValuesShowTheFallback) {
  // The first values past each limit, -22 and 0x3000000, together with values far outside.
  for (int32_t v : {-22, -1000000, 0x3000000, 0x7FFFFFFF}) {
    EXPECT_FALSE(IsColorInRange(v)) << v;
    EXPECT_EQ(ColorFromValue(v, QColor(1, 2, 3)), QColor(1, 2, 3)) << v;
  }
}
