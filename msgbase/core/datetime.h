// Dates and times: packed DOS form, fields, Unix seconds, Julian days and
// the texts MM-DD-YY and HH:MM used through the message-base interface.
#pragma once

#include <cstdint>
#include <string>

#include "msgbase/core/types.h"

DosDateTime PackDateTime(const DateTimeFields& fields);  // seconds halved
DateTimeFields UnpackDateTime(DosDateTime packed);       // seconds doubled

// The current local date and time.
DosDateTime NowPacked();
DateTimeFields NowFields();

std::string PackedToDateText(DosDateTime packed);  // MM-DD-YY
std::string PackedToTimeText(DosDateTime packed);  // HH:MM:SS
std::string DateToText(int year, int month, int day);  // MM-DD-YY, year mod 100

// Two-digit years: below 80 are 20YY, the others 19YY.
int ExpandTwoDigitYear(int yy);

// Fills a pattern with the tokens DD, YY/YYYY, MM, HH (blank-padded), SS,
// II (minutes) and NNN (month name); only the first occurrence of each.
std::string FormatDateTimePattern(const std::string& pattern, const DateTimeFields& fields);

// "Jan".."Dec" for 1..12, "???" otherwise; the inverse after upper-casing,
// 0 when nothing matches.
std::string MonthAbbrev(int month);
int MonthFromAbbrev(const std::string& text);

int32_t DateToJulianDay(int year, int month, int day);
void JulianDayToDate(int32_t julianDay, int* year, int* month, int* day);

DateTimeFields UnixToDateTime(UnixTime seconds);
UnixTime DateTimeToUnix(const DateTimeFields& fields);
UnixTime PackedToUnix(DosDateTime packed);

// Parses the interface texts "MM-DD-YY" and "HH:MM" into fields (date part
// and time part; seconds 0, two-digit year expanded). Non-numbers read as 0.
DateTimeFields FieldsFromDateTimeText(const std::string& date, const std::string& time);
