#include "reader/textbuffer.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

QStringList SplitBufferText(const QString& text) {
  QStringList lines = text.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QStringList BufferLines(const QPlainTextEdit* memo) {
  // Block by block: the document's plain-text export would turn no-break
  // spaces into blanks. A soft line break typed in the editor (Shift+Enter)
  // ends a line as well.
  QStringList lines;
  for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
    lines.append(block.text().split(QChar::LineSeparator));
  }
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

int BufferLineCount(const QPlainTextEdit* memo) { return static_cast<int>(BufferLines(memo).size()); }

QString BufferLine(const QPlainTextEdit* memo, int i) {
  const QStringList lines = BufferLines(memo);
  return i >= 0 && i < lines.size() ? lines.at(i) : QString();
}

void SetBufferLines(QPlainTextEdit* memo, const QStringList& lines) {
  QString text;
  for (const QString& line : lines) {
    text += line;
    text += '\n';
  }
  memo->setPlainText(text);
}
