// The program's own drawings: the program icon and the toolbar glyphs
// (Qt derives the disabled glyph from the normal one).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

QPixmap ProgramIconPixmap(int size = 64);
QIcon ProgramIcon();
// The glyph of a toolbar button by the button's name ("LastArea", ...); an
// unknown name gives an empty icon.
QIcon ToolbarIcon(const QString& buttonName);
