#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

int PointsFromPixels(int pixels) {
  const int scaled = pixels * 72;
  return scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96);
}

FontSpec DesignFont(const QString& name, int pixels, int32_t colour, bool bold) {
  FontSpec spec;
  spec.Name = name;
  spec.Size = PointsFromPixels(pixels);
  spec.Color = colour;
  spec.Bold = bold;
  return spec;
}

bool IsFixedPitchFace(const QString& name) {
  static const QStringList kFixed = {"Terminal",    "Fixedsys", "Courier", "Courier New",
                                     "Lucida Console", "Consolas", "OEM Fixed Font",
                                     "System Fixed", "Lucida Sans Typewriter"};
  return kFixed.contains(name.trimmed(), Qt::CaseInsensitive);
}

namespace {

QString InstalledFamily(const QString& name) {
  if (name.trimmed().isEmpty()) return QString();
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (family.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return family;
  }
  return QString();
}

QString FixedFamily() {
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

QFont ToQFont(const FontSpec& spec) {
  QFont font(ResolveFontFamily(spec.Name));
  if (IsFixedPitchFace(spec.Name)) {
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  }
  int size = spec.Size == 0 ? 9 : (spec.Size < 0 ? -spec.Size : spec.Size);
  font.setPointSize(std::clamp(size, 1, 500));
  font.setBold(spec.Bold);
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  font.setStrikeOut(spec.StrikeOut);
  return font;
}

QFont PixelFont(const QString& name, int pixels, bool bold, bool italic) {
  QFont font(ResolveFontFamily(name));
  font.setPixelSize(std::max(1, pixels));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}
