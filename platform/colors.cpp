/*
 * Translates between stored colour numbers and QColor. ColorFromValue sorts a value into one of
 * three cases: negative system colours go through SystemColor to the desktop palette, RGB values
 * are unpacked byte by byte, and the rest give the caller's fallback. ColorToValue packs only RGB,
 * so a system colour that has been turned into a QColor does not come back as its negative number.
 */
#include "platform/colors.h"

#include <QApplication>
#include <QPalette>

namespace {

// The classic system colour table, by index, as the palette of this desktop
// offers it.
QColor SystemColor(int index) {
  // Read afresh on each call, so a changed desktop palette shows the next time a colour is looked
  // up.
  const QPalette palette = QApplication::palette();
  switch (index) {
    case 0: return palette.color(QPalette::Button);           // scroll bar
    case 1: return palette.color(QPalette::Dark);             // desktop
    case 2: return palette.color(QPalette::Highlight);        // active caption
    case 3: return palette.color(QPalette::Mid);              // inactive caption
    case 4: return palette.color(QPalette::Window);           // menu
    case 5: return palette.color(QPalette::Base);             // window background
    case 6: return palette.color(QPalette::Shadow);           // window frame
    case 7: return palette.color(QPalette::WindowText);       // menu text
    case 8: return palette.color(QPalette::Text);             // window text
    case 9: return palette.color(QPalette::HighlightedText);  // caption text
    case 10: return palette.color(QPalette::Window);          // active border
    case 11: return palette.color(QPalette::Window);          // inactive border
    case 12: return palette.color(QPalette::Dark);            // application work space
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);          // button face
    case 16: return palette.color(QPalette::Dark);            // button shadow
    // Disabled text differs from case 8 only by its colour group, so the group is named here; case
    // 19 does the same for inactive windows.
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);  // gray text
    case 18: return palette.color(QPalette::ButtonText);
    case 19: return palette.color(QPalette::Inactive, QPalette::WindowText);
    case 20: return palette.color(QPalette::Light);           // button highlight
    // An invalid QColor; ColorFromValue does not get here, because IsSystemColor limits the index
    // to 0 .. 20.
    default: return QColor();
  }
}

}  // namespace

bool IsSystemColor(int32_t value) { return value >= -21 && value <= -1; }

bool IsColorInRange(int32_t value) { return IsSystemColor(value) || (value >= 0 && value <= 0x2FFFFFF); }

QColor ColorFromValue(int32_t value, const QColor& fallback) {
  // The numbering starts at -1 for index 0, so -6 becomes index 5, the palette's Base.
  if (IsSystemColor(value)) return SystemColor(-value - 1);
  // The same upper limit as in IsColorInRange; the two must change together, or a value reported
  // as in range would show the fallback.
  if (value < 0 || value > 0x2FFFFFF) return fallback;
  const uint32_t rgb = static_cast<uint32_t>(value) & 0xFFFFFF;
  // Red sits in the lowest byte, the reverse of the usual RRGGBB order: 0x563412 has red 0x12,
  // green 0x34 and blue 0x56.
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

int32_t ColorToValue(const QColor& colour) {
  // Converted first because a QColor may be held in another model, such as HSV. Alpha is dropped,
  // so the result lies within 0 .. 0xFFFFFF.
  const QColor rgb = colour.toRgb();
  return static_cast<int32_t>(static_cast<uint32_t>(rgb.red()) |
                              (static_cast<uint32_t>(rgb.green()) << 8) |
                              (static_cast<uint32_t>(rgb.blue()) << 16));
}
