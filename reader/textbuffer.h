// The text buffer of the main window (Memo1): the lines of the displayed
// message, drawn by the display and printed, and the editor while
// composing. A buffer is a list of lines; its line count leaves out an
// empty line that follows a final line break, and reading the line at the
// count (or beyond) gives an empty line.
#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

// The lines of a text, split at line breaks; an empty last piece (after a
// final line break, or of an empty text) is not a line.
QStringList SplitBufferText(const QString& text);

// The buffer's lines (without the empty one after a final line break).
QStringList BufferLines(const QPlainTextEdit* memo);
int BufferLineCount(const QPlainTextEdit* memo);
// Line i, empty at or beyond the count.
QString BufferLine(const QPlainTextEdit* memo, int i);
// The buffer holds these lines, each followed by a line break.
void SetBufferLines(QPlainTextEdit* memo, const QStringList& lines);
