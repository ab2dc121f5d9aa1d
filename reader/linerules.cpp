/*
 * Sorts message lines into classes and builds the reader's fixed line forms. ClassifyLine is the
 * base of the quote: QuoteText uses it through two predicates, one for control data and one for
 * the message's ending. The functions keep no state and return new values.
 */
#include "reader/linerules.h"

#include <algorithm>

LineClass ClassifyLine(const QString& line) {
  if (line.startsWith("---") && !line.startsWith("----")) return LineClass::Tear;
  if (!line.isEmpty() && line.at(0) == QChar(0x01)) return LineClass::Control;
  if (line.startsWith("SEEN-BY")) return LineClass::SeenBy;
  if (line.left(9).toLower() == " * origin") return LineClass::Origin;
  const qsizetype quote = line.indexOf('>');
  if (quote >= 0 && quote < 5) return LineClass::Quote;
  return LineClass::Plain;
}

int LinePitch(int charHeight) {
  int tenth = charHeight / 10;
  const int rest = charHeight % 10;
  // For 15 the tenth is 1 with rest 5, and as 1 is odd it becomes 2: 17. For 25 the tenth 2 is
  // even and stays: 27.
  if (rest > 5 || (rest == 5 && tenth % 2 != 0)) tenth += 1;
  return charHeight + tenth;
}

QString QuoteInitials(const QString& name) {
  if (name.isEmpty()) return "??";
  const QChar first = name.at(0);
  const qsizetype blank = name.indexOf(' ');
  const QChar second = blank >= 0 && blank + 1 < name.size() ? name.at(blank + 1) : first;
  return QString(first) + second;
}

QString QuotePrefix(const QString& name) { return " " + QuoteInitials(name) + "> "; }

namespace {

bool IsControlData(const QString& line) {
  const LineClass lineClass = ClassifyLine(line);
  return lineClass == LineClass::Control || lineClass == LineClass::SeenBy;
}

// Part of the message's ending: blank, or its tear or origin line.
bool IsEnding(const QString& line) {
  const LineClass lineClass = ClassifyLine(line);
  return line.trimmed().isEmpty() || lineClass == LineClass::Tear || lineClass == LineClass::Origin;
}

}  // namespace

QStringList QuoteText(const QStringList& lines, const QString& prefix) {
  QStringList text = lines;
  // Must come before the loop below: a SEEN-BY or control line after the origin line would stop
  // that loop, and the ending would stay in the quote.
  text.removeIf(IsControlData);
  while (!text.isEmpty() && IsEnding(text.back())) text.removeLast();
  for (QString& line : text) line = prefix + line;
  return text;
}

QString OriginLine(const QString& text, const QString& address) {
  const QString start = " * Origin: ";
  const QString end = "(" + address + ")";
  // The text and the blank after it share what is left.
  const qsizetype room = kOriginLineMax - start.size() - end.size() - 1;
  // With a very long address the room falls below 0, and left() would then return the whole text.
  // The second trim takes off a blank the cut may leave at the end.
  const QString cut = text.trimmed().left(std::max<qsizetype>(room, 0)).trimmed();
  return start + (cut.isEmpty() ? QString() : cut + " ") + end;
}

QString VisibleLine(const QString& line) {
  QString shown = line;
  // Replaces each 01 hex in the line, not just a leading one.
  return shown.replace(QChar(0x01), QChar('@'));
}

QString MessageListLine(int32_t number, const QString& from, const QString& to,
                        const QString& subject) {
  // At least one blank after the number, also after six digits or more.
  return "   " + (QString::number(number) + ' ').leftJustified(6) + from.leftJustified(30) +
         to.leftJustified(30) + subject;
}
