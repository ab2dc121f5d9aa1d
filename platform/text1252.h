// Windows-1252 bytes of the message bases and configuration values <->
// QString of the windows. The only place where the windows convert texts.
#pragma once

#include <QString>
#include <string>

// Every byte to its character (the five bytes without one to the C1 control
// of the same value), so no byte of a stored text is lost on the way.
QString FromCp1252(const std::string& bytes);
// Characters without a Windows-1252 form become "?".
std::string ToCp1252(const QString& text);

// UTF-8 texts of the configuration files.
inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }
