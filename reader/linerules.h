// The small text rules of the reader: the class of a message line and its
// colour role, the line pitch of the display, the origin address of a MSGID
// control line, the initials of a quote prefix and the line of a message in
// the message list.
#pragma once

#include <QString>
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

// The line is a MSGID control line (01 hex, "MSGID:").
bool IsMsgIdLine(const QString& line);
// The origin address of a MSGID line: from its 9th character up to the
// first blank that stands before the line's last character; empty when
// there is no such blank.
QString MsgIdOrigin(const QString& line);

// The two initials of a quote prefix: the first character of the name and
// the character after its first blank, or the first character twice when
// no character follows a blank. An empty name gives "??".
QString QuoteInitials(const QString& name);
// " " + initials + "> ".
QString QuotePrefix(const QString& name);

// One line of the message list: three blanks, the number padded on the
// right to 6 characters (with at least one blank after it), sender and
// recipient padded to 30 each, then the subject; longer values are not cut.
QString MessageListLine(int32_t number, const QString& from, const QString& to,
                        const QString& subject);
