/*
 * Checks the painter canvas by counting coloured pixels in an image, and the recording canvas by
 * the operations and texts it has kept.
 */
#include "platform/paintercanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/colors.h"
#include "platform/recordingcanvas.h"

TEST(PainterCanvasTest, DrawsTextInTheFontColourBelowTheGivenTop) {
  QImage image(200, 60, QImage::Format_RGB32);
  // A new QImage has undefined contents, so it is filled before anything is counted.
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PainterCanvas canvas(&painter, image.rect());
    canvas.FillRect(QRect(0, 0, 200, 60), ColorWhite);
    canvas.SetFont(DesignFont("Terminal", 16, ColorBlack));
    // Changes only the colour after the font was set in black, so red pixels prove that the later
    // colour is used.
    canvas.SetFontColor(ColorRed);
    EXPECT_GT(canvas.TextHeight(), 10);
    canvas.TextOut(3, 20, "WWWW");
    EXPECT_EQ(canvas.Font().Color, ColorRed);
  }
  int redAbove = 0, redBelow = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      QColor c = image.pixelColor(x, y);
      // The limits leave out the paler pixels of smoothed glyph edges. Row 20, the y given to
      // TextOut, counts as below.
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) (y < 20 ? redAbove : redBelow)++;
    }
  }
  // Since y is the top of the text and not its baseline, nothing may appear above it.
  EXPECT_EQ(redAbove, 0);
  EXPECT_GT(redBelow, 20);
}

TEST(RecordingCanvasTest, RecordsTextsWithTheirFontColour) {
  RecordingCanvas canvas;
  canvas.SetFont(DesignFont("Terminal", 12, ColorBlack));
  // The recording canvas reports the font's size as height until SetTextHeight gives another.
  EXPECT_EQ(canvas.TextHeight(), 12);
  canvas.SetFontColor(ColorBlue);
  canvas.TextOut(3, 2, "a");
  canvas.SetTextHeight(15);
  EXPECT_EQ(canvas.TextHeight(), 15);
  auto texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Colour, ColorBlue);
  EXPECT_EQ(texts[0].Y, 2);
  // Fewer operations than calls: asking for or setting the text height adds none.
  EXPECT_EQ(canvas.Ops().size(), 3u);
}
