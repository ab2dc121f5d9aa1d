/*
 * Converts between QString and charset bytes by way of a UTF-8 std::string, the form in which
 * QString and the converter exchange text.
 */
#include "platform/text1252.h"

QString FromCharset(Charset charset, std::string_view bytes) {
  return QString::fromStdString(DecodeText(charset, bytes));
}

std::string ToCharset(Charset charset, const QString& text) {
  return EncodeText(charset, text.toStdString()).Bytes;
}

QString FromCp1252(const std::string& bytes) { return FromCharset(Charset::Cp1252, bytes); }

std::string ToCp1252(const QString& text) { return ToCharset(Charset::Cp1252, text); }
