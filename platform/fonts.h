// Fonts as the configuration files keep them: a face name, a size in
// points, a colour of the stored colour encoding and the effects. The face
// name stays as the user set it; only the shown QFont falls back to an
// installed font when the face is missing ("Terminal", "System" and
// "MS Sans Serif" are not installed on Linux desktops).
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

struct FontSpec {
  QString Name;
  int Size = 9;          // points
  int32_t Color = 0;     // stored colour encoding
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Points of a font whose characters are the given pixels high on a screen of
// 96 dots per inch, rounded half away from zero (12 pixels are 9 points).
int PointsFromPixels(int pixels);
// A design font: face, character height in pixels, colour.
FontSpec DesignFont(const QString& name, int pixels, int32_t colour, bool bold = false);

// True for the faces of fixed-pitch fonts of the old desktops.
bool IsFixedPitchFace(const QString& name);
// The installed family shown for a face: the face itself when installed
// (in any letter case), else an installed fixed-pitch or sans-serif font.
QString ResolveFontFamily(const QString& name);
// The font to show. The size is kept within 1 .. 500 points.
QFont ToQFont(const FontSpec& look);
// A font with the character height in pixels, for the fixed design labels.
QFont PixelFont(const QString& name, int pixels, bool bold = false, bool italic = false);
