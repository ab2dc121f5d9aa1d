// The small text rules of the reader: the class of a message line and its
// colour role, the line pitch of the display, the origin address of a MSGID
// control line, the initials of a quote prefix, the quote of a reply, the
// origin line of an echomail, a line as it is drawn, and the line of a
// message in the message list.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

enum class LineClass { Tear, Control, SeenBy, Origin, Quote, Plain };

// Decided in this order, the first match wins: a tear line starts with
// "---" but not "----"; a control line starts with 01 hex; a SEEN-BY line
// starts with "SEEN-BY"; an origin line's first 9 characters are
// " * origin" in lower case; a quote has its first ">" among the first 5
// characters.
LineClass ClassifyLine(const QString& line);

// The display's line pitch for a character height c: c + c / 10, the tenth
// rounded to the nearest whole number with halves to even.
int LinePitch(int charHeight);

// The two initials of a quote prefix: the first character of the name and
// the character after its first blank, or the first character twice when
// no character follows a blank. An empty name gives "??".
QString QuoteInitials(const QString& name);
// " " + initials + "> ".
QString QuotePrefix(const QString& name);
// The quote of a shown text: each line with the prefix, leaving out what is
// no text of the writer: control lines and SEEN-BY lines wherever they
// stand, and the message's own ending (its tear line and origin line and the
// empty lines around them), so the quote ends with its last quoted line.
QStringList QuoteText(const QStringList& lines, const QString& prefix);

// The longest origin line, in characters.
inline constexpr int kOriginLineMax = 79;
// " * Origin: <text> (<address>)": the text is cut so that the whole line
// keeps to kOriginLineMax characters; the address is never cut.
QString OriginLine(const QString& text, const QString& address);

// A line as the display draws and the printer prints it: the 01 hex that
// starts a control line shows as "@" (no font has a glyph for it).
QString VisibleLine(const QString& line);

// One line of the message list: three blanks, the number padded on the
// right to 6 characters (with at least one blank after it), sender and
// recipient padded to 30 each, then the subject; longer values are not cut.
QString MessageListLine(int32_t number, const QString& from, const QString& to,
                        const QString& subject);
