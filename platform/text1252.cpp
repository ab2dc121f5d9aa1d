#include "platform/text1252.h"

#include <QList>

#include "msgbase/core/cp1252.h"

QString FromCp1252(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (unsigned char byte : bytes) {
    text.append(QChar(static_cast<char16_t>(Cp1252ToCodePoint(byte))));
  }
  return text;
}

std::string ToCp1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  for (char32_t codePoint : text.toUcs4()) {
    int byte = CodePointToCp1252(codePoint);
    bytes.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return bytes;
}
