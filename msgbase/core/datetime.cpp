/*
 * Converts dates and times between packed DOS form, Unix seconds, Julian days and short texts,
 * with DateTimeFields as the form in the middle. Unix conversions go through DateToJulianDay and
 * JulianDayToDate, which are inverses of each other and hold the calendar arithmetic. Only
 * NowFields knows a time zone; the other conversions take the fields as they are. Fields are not
 * checked for range, so an impossible date gives a result without an error.
 */
#include "msgbase/core/datetime.h"

#include <ctime>

#include "msgbase/core/text.h"

DosDateTime PackDateTime(const DateTimeFields& f) {
  // 7 March 1996 gives 16 << 9 | 3 << 5 | 7 = 0x2067. Seven bits of year reach from 1980 to 2107;
  // a year outside wraps around.
  uint32_t date = (static_cast<uint32_t>((f.Year - 1980) & 0x7F) << 9) |
                  (static_cast<uint32_t>(f.Month & 0x0F) << 5) | (f.Day & 0x1F);
  // Five bits are too few for 60 seconds, so an odd second is lost: 09:05:05 gives 9 << 11 | 5 <<
  // 5 | 2 = 0x48A2.
  uint32_t time = (static_cast<uint32_t>(f.Hour & 0x1F) << 11) |
                  (static_cast<uint32_t>(f.Minute & 0x3F) << 5) | ((f.Second / 2) & 0x1F);
  // With the date in the upper half, packed values compare in order of time.
  return (date << 16) | time;
}

DateTimeFields UnpackDateTime(DosDateTime packed) {
  DateTimeFields f;
  uint32_t date = packed >> 16;
  uint32_t time = packed & 0xFFFF;
  f.Year = static_cast<uint16_t>(1980 + ((date >> 9) & 0x7F));
  f.Month = static_cast<uint16_t>((date >> 5) & 0x0F);
  f.Day = static_cast<uint16_t>(date & 0x1F);
  f.Hour = static_cast<uint16_t>((time >> 11) & 0x1F);
  f.Minute = static_cast<uint16_t>((time >> 5) & 0x3F);
  f.Second = static_cast<uint16_t>((time & 0x1F) * 2);
  return f;
}

DateTimeFields NowFields() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  DateTimeFields f;
  f.Year = static_cast<uint16_t>(local.tm_year + 1900);
  f.Month = static_cast<uint16_t>(local.tm_mon + 1);
  f.Day = static_cast<uint16_t>(local.tm_mday);
  f.Hour = static_cast<uint16_t>(local.tm_hour);
  f.Minute = static_cast<uint16_t>(local.tm_min);
  // tm_sec can be 60 in a leap second.
  f.Second = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  return f;
}

DosDateTime NowPacked() { return PackDateTime(NowFields()); }

// Keeps the last two digits, so a full year can be passed: 1996 gives "96".
static std::string TwoDigits(int v) { return PadLeft(std::to_string(v % 100), '0', 2); }

std::string PackedToDateText(DosDateTime packed) {
  DateTimeFields f = UnpackDateTime(packed);
  return TwoDigits(f.Month) + "-" + TwoDigits(f.Day) + "-" + TwoDigits(f.Year);
}

std::string PackedToTimeText(DosDateTime packed) {
  DateTimeFields f = UnpackDateTime(packed);
  return TwoDigits(f.Hour) + ":" + TwoDigits(f.Minute) + ":" + TwoDigits(f.Second);
}

std::string DateToText(int year, int month, int day) {
  int yy = year % 100;
  if (yy < 0) yy = -yy;
  return TwoDigits(month) + "-" + TwoDigits(day) + "-" + TwoDigits(yy);
}

int ExpandTwoDigitYear(int yy) { return yy < 80 ? 2000 + yy : 1900 + yy; }

std::string MonthAbbrev(int month) {
  static const char* const kNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return "???";
  return kNames[month - 1];
}

int MonthFromAbbrev(const std::string& text) {
  std::string upper = UpperText(text);
  for (int m = 1; m <= 12; ++m) {
    if (upper == UpperText(MonthAbbrev(m))) return m;
  }
  return 0;
}

std::string FormatDateTimePattern(const std::string& pattern, const DateTimeFields& f) {
  std::string result = pattern;
  const std::string upper = UpperText(pattern);
  std::string year = PadLeft(std::to_string(f.Year), '0', 4);
  // The YY token also finds the start of YYYY; the length of this value decides whether two or
  // four characters are overwritten there.
  if (upper.find("YYYY") == std::string::npos) year = year.substr(year.size() - 2);
  const std::pair<const char*, std::string> tokens[] = {
      {"DD", PadLeft(std::to_string(f.Day), '0', 2)},
      {"YY", year},
      {"MM", PadLeft(std::to_string(f.Month), '0', 2)},
      {"HH", PadLeft(std::to_string(f.Hour), ' ', 2)},
      {"SS", PadLeft(std::to_string(f.Second), '0', 2)},
      {"II", PadLeft(std::to_string(f.Minute), '0', 2)},
      {"NNN", MonthAbbrev(f.Month)},
  };
  for (const auto& [token, value] : tokens) {
    // Searching the pattern and not the result keeps letters of a month name already written from
    // being taken for a token.
    size_t p = upper.find(token);
    if (p == std::string::npos) continue;
    for (size_t i = 0; i < value.size(); ++i) {
      if (p + i < result.size()) {
        result[p + i] = value[i];
      } else {
        result += value[i];
      }
    }
  }
  return result;
}

int32_t DateToJulianDay(int year, int month, int day) {
  int32_t m, y;
  // The year is counted from March (m = 0) to February (m = 11), which puts the leap day at its
  // end; January and February belong to the year before.
  if (month > 2) {
    m = month - 3;
    y = year;
  } else {
    m = month + 9;
    y = year - 1;
  }
  int32_t c = y / 100;
  int32_t a = y % 100;
  // The terms are the days of whole centuries, of the years left over and of the months since
  // March. For 1 January 1970, c = 19, a = 69 and m = 10 give 693960 + 25202 + 306 + 1 + 1721119 =
  // 2440588.
  return (146097 * c) / 4 + (1461 * a) / 4 + (153 * m + 2) / 5 + day + 1721119;
}

void JulianDayToDate(int32_t j, int* year, int* month, int* day) {
  // Undoes DateToJulianDay term by term. For 2440588, century is 19, yy 69, the day within the
  // March year 307, m 10 and d 1.
  int64_t t = 4 * (static_cast<int64_t>(j) - 1721119) - 1;
  int64_t century = t / 146097;
  int64_t r = (t % 146097) / 4;
  int64_t u = 4 * r + 3;
  int64_t yy = u / 1461;
  r = ((u % 1461) + 4) / 4;
  int64_t v = 5 * r - 3;
  int64_t m = v / 153;
  int64_t d = ((v % 153) + 5) / 5;
  int64_t y = 100 * century + yy;
  // Back to calendar months: 0 to 9 are March to December, 10 and 11 are January and February of
  // the next year.
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  *year = static_cast<int>(y);
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
}

DateTimeFields UnixToDateTime(UnixTime s) {
  // Seconds before 1970 count back from the day before.
  int64_t secs = s;
  int64_t days = secs / 86400;
  int64_t r = secs % 86400;
  // Division rounds toward zero, so -1 gives day 0 and r = -1; the shift makes it day -1 and r =
  // 86399, which is 23:59:59.
  if (r < 0) {
    r += 86400;
    days -= 1;
  }
  int y, m, d;
  // 2440588 is the Julian day of 1 January 1970.
  JulianDayToDate(static_cast<int32_t>(days + 2440588), &y, &m, &d);
  DateTimeFields f;
  f.Year = static_cast<uint16_t>(y);
  f.Month = static_cast<uint16_t>(m);
  f.Day = static_cast<uint16_t>(d);
  f.Hour = static_cast<uint16_t>(r / 3600);
  f.Minute = static_cast<uint16_t>((r % 3600) / 60);
  f.Second = static_cast<uint16_t>(r % 60);
  return f;
}

UnixTime DateTimeToUnix(const DateTimeFields& f) {
  // days has 64 bits so that the seconds of dates after 2038 do not overflow.
  int64_t days = DateToJulianDay(f.Year, f.Month, f.Day) - 2440588;
  return days * 86400 + f.Hour * 3600 + f.Minute * 60 + f.Second;
}

UnixTime PackedToUnix(DosDateTime packed) { return DateTimeToUnix(UnpackDateTime(packed)); }

DateTimeFields FieldsFromDateTimeText(const std::string& date, const std::string& time) {
  auto part = [](const std::string& t, size_t from) {
    // A text too short for a part reads as 0 there, so an empty date gives month 0, day 0 and year
    // 2000.
    return from < t.size() ? StrToIntDef0(t.substr(from, 2)) : 0;
  };
  DateTimeFields f;
  f.Month = static_cast<uint16_t>(part(date, 0));
  f.Day = static_cast<uint16_t>(part(date, 3));
  f.Year = static_cast<uint16_t>(ExpandTwoDigitYear(part(date, 6)));
  f.Hour = static_cast<uint16_t>(part(time, 0));
  f.Minute = static_cast<uint16_t>(part(time, 3));
  f.Second = 0;
  return f;
}
