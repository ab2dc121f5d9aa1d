// Finding a term in the shown message: Strg+F asks for it and marks its
// first place in the text, Strg+G the next one; the display scrolls there
// and draws the place marked.
#pragma once

#include <QString>
#include <QStringList>

// A place in the lines as the display shows them (VisibleLine).
struct TextMatch {
  int Line = -1;  // -1: none
  int Start = 0;
  int Length = 0;
};

// The first place of the term (any letter case) at or after the column of
// the line; none for an empty term.
TextMatch FindInLines(const QStringList& lines, const QString& term, int fromLine, int fromColumn);
