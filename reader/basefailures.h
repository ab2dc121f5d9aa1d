// What a failed message-base operation means, in German: one table from the
// result codes of every format (their own and the operating system's) to
// the reason a user reads in the error box, and the box texts built from it.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

// The reason for result code of the format with this type letter ("F",
// "H", "S", "J", "E"; either case). A code of the format goes before a code
// of the operating system; a code nobody knows reads "Fehlercode n".
QString BaseFailureReason(char typeLetter, uint16_t code);

// "Fehler beim Öffnen der Area." followed by the area's name, its path and
// the reason, each on a line of its own.
QString OpenFailureText(const QString& areaName, const QString& path, const QString& reason);

// A message text with the reason for code below it.
QString WithReason(const QString& text, const std::string& areaId, uint16_t code);
