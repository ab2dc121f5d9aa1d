// Bytes of the message bases and configuration values <-> QString of the
// windows, through the one converter of the core (charset.h). The only
// place where the windows convert texts.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "msgbase/core/charset.h"

// Bytes in a charset; what is no character of it becomes U+FFFD.
QString FromCharset(Charset charset, std::string_view bytes);
// A text in a charset; characters it cannot hold become "?" (ask first,
// with CollectUnfit, where that matters).
std::string ToCharset(Charset charset, const QString& text);

// Windows-1252, the charset of texts without charset settings: every byte
// to its character (the five bytes without one to the C1 control of the
// same value), so no byte of a stored text is lost on the way.
QString FromCp1252(const std::string& bytes);
// Characters without a Windows-1252 form become "?".
std::string ToCp1252(const QString& text);

// UTF-8 texts of the configuration files.
inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }
