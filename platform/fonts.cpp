/*
 * Turns stored font descriptions into fonts this desktop can show. ToQFont and PixelFont both pass
 * the face name through ResolveFontFamily, which prefers the installed family and otherwise picks
 * a substitute by the kind of face. The FontSpec itself is never altered by this, so a missing
 * face keeps its stored name.
 */
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

int PointsFromPixels(int pixels) {
  const int scaled = pixels * 72;
  // Adding half the divisor before the integer division rounds to nearest: 14 pixels give (1008 +
  // 48) / 96 = 11. Negative values are negated first, as integer division cuts towards zero, so
  // -14 gives -11.
  return scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96);
}

FontSpec DesignFont(const QString& name, int pixels, int32_t colour, bool bold) {
  FontSpec font;
  font.Name = name;
  font.Size = PointsFromPixels(pixels);
  font.Color = colour;
  font.Bold = bold;
  return font;
}

// Decides by name alone, since a face that is not installed cannot be asked for its pitch.
bool IsFixedPitchFace(const QString& name) {
  static const QStringList kFixed = {"Terminal",    "Fixedsys", "Courier", "Courier New",
                                     "Lucida Console", "Consolas", "OEM Fixed Font",
                                     "System Fixed", "Lucida Sans Typewriter"};
  return kFixed.contains(name.trimmed(), Qt::CaseInsensitive);
}

namespace {

// Returns the family in the database's own spelling, or an empty string when the name is blank or
// not installed.
QString InstalledFamily(const QString& name) {
  if (name.trimmed().isEmpty()) return QString();
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (family.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return family;
  }
  return QString();
}

QString FixedFamily() {
  // Worked out once, on the first call, and then kept; the application object must exist by then,
  // as the font database needs it.
  static const QString family = [] {
    QString installed = InstalledFamily("DejaVu Sans Mono");
    return installed.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family()
                               : installed;
  }();
  return family;
}

QString SansFamily() {
  static const QString family = [] {
    QString installed = InstalledFamily("DejaVu Sans");
    return installed.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                               : installed;
  }();
  return family;
}

}  // namespace

QString ResolveFontFamily(const QString& name) {
  QString installed = InstalledFamily(name);
  if (!installed.isEmpty()) return installed;
  return IsFixedPitchFace(name) ? FixedFamily() : SansFamily();
}

QFont ToQFont(const FontSpec& look) {
  QFont font(ResolveFontFamily(look.Name));
  // The hints make Qt prefer a fixed-pitch font if it has to substitute the family once more.
  if (IsFixedPitchFace(look.Name)) {
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  }
  // Size 0 means the default of 9, and a negative size counts by its magnitude, so -14 shows as 14
  // points.
  int size = look.Size == 0 ? 9 : (look.Size < 0 ? -look.Size : look.Size);
  font.setPointSize(std::clamp(size, 1, 500));
  font.setBold(look.Bold);
  font.setItalic(look.Italic);
  font.setUnderline(look.Underline);
  font.setStrikeOut(look.StrikeOut);
  return font;
}

QFont PixelFont(const QString& name, int pixels, bool bold, bool italic) {
  QFont font(ResolveFontFamily(name));
  // Qt does not accept a pixel size of zero or less, so 1 is the smallest.
  font.setPixelSize(std::max(1, pixels));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}
