// The date field of a stored message (20 bytes at offset 144) and the
// interface texts MM-DD-YY and HH:MM.
#pragma once

#include <string>

// The first 11 bytes of the field for a date text MM-DD-YY: day, blank,
// month abbreviation, blank, two-digit year, two blanks ("07 Mar 96  ").
std::string FidoDatePart(const std::string& dateText);
// The time as stored from offset 155: the first 8 characters of the time
// followed by ":00" (HH:MM becomes HH:MM:00, HH:MM:SS stays).
std::string FidoTimePart(const std::string& timeText);
// Reads a date field in the FTS-0001 form ("07 Mar 96  09:05:00", also with
// one blank before the time), the weekday form ("Thu  7 Mar 96 09:05") or
// the numeric form ("07-03-1996 09:05") into MM-DD-YY and HH:MM. False, and
// both texts unchanged, for any other form.
bool ParseFidoDateField(const std::string& field, std::string* dateText, std::string* timeText);
