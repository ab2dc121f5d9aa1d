/*
 * Checks the date conversions against fixed values and by going there and back. F builds the
 * expected fields, which are compared as a whole, so one wrong field fails the case. The values
 * sit mostly at edges: the turn of the two-digit years, leap days, the second before 1970 and
 * counts beyond 32 signed bits.
 */
#include "msgbase/core/datetime.h"

#include <gtest/gtest.h>

namespace {
DateTimeFields F(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateTimeFields f;
  f.Year = static_cast<uint16_t>(y);
  f.Month = static_cast<uint16_t>(mo);
  f.Day = static_cast<uint16_t>(d);
  f.Hour = static_cast<uint16_t>(h);
  f.Minute = static_cast<uint16_t>(mi);
  f.Second = static_cast<uint16_t>(s);
  return f;
}
}  // namespace

TEST(DateTimeTest, FormatDateTimePattern) {
  // Every field but the year has one digit, so the cases show which tokens are filled with zeros
  // and that HH takes a blank.
  const DateTimeFields t = F(1996, 3, 7, 9, 5, 4);
  struct Case {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"DD NNN YY  ", "07 Mar 96  "},
      {"DD.MM.YY", "07.03.96"},
      {"HH:II", " 9:05"},
      {"DD.MM.YYYY", "07.03.1996"},
      {"hh:ii:ss", " 9:05:04"},      // tokens found in any case
      {"DD DD", "07 DD"},            // only the first occurrence
      {"no tokens", "no tokens"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTimePattern(c.pattern, t), c.text) << c.pattern;
}

TEST(DateTimeTest, TwoDigitYears) {
  EXPECT_EQ(ExpandTwoDigitYear(79), 2079);
  EXPECT_EQ(ExpandTwoDigitYear(80), 1980);
  EXPECT_EQ(ExpandTwoDigitYear(0), 2000);
  EXPECT_EQ(ExpandTwoDigitYear(99), 1999);
}

TEST(DateTimeTest, UnixAndJulian) {
  EXPECT_EQ(DateTimeToUnix(F(1996, 1, 1)), 820454400);
  EXPECT_EQ(UnixToDateTime(0), F(1970, 1, 1));
  // 3661 seconds are one hour, one minute and one second, so swapped or dropped parts would show.
  EXPECT_EQ(UnixToDateTime(820454400 + 3661), F(1996, 1, 1, 1, 1, 1));
  EXPECT_EQ(DateToJulianDay(1970, 1, 1), 2440588);
  // Leap days and the turn of the centuries come back unchanged.
  for (auto [y, m, d] : {std::tuple{2000, 2, 29}, {1999, 12, 31}, {2100, 3, 1}, {1980, 1, 1}}) {
    // 2000 is a leap year and 2100 is not, so both rules for full centuries are met.
    int yy, mm, dd;
    JulianDayToDate(DateToJulianDay(y, m, d), &yy, &mm, &dd);
    EXPECT_EQ(std::tuple(yy, mm, dd), std::tuple(y, m, d));
  }
  // Two days apart because 29 February 2000 lies between them.
  EXPECT_EQ(DateToJulianDay(2000, 3, 1) - DateToJulianDay(2000, 2, 28), 2);
  EXPECT_EQ(UnixToDateTime(-1), F(1969, 12, 31, 23, 59, 59));
  // Beyond a signed 32-bit count: the unsigned JAM dates after 2038.
  EXPECT_EQ(UnixToDateTime(0xFFFFFFFFll), F(2106, 2, 7, 6, 28, 15));
  // The largest signed 32-bit number is 2147483647, so this result needs the wider type.
  EXPECT_EQ(DateTimeToUnix(F(2079, 12, 31, 23, 59, 0)), 3471292740ll);
}

TEST(DateTimeTest, PackedForms) {
  DosDateTime p = PackDateTime(F(1996, 3, 7, 9, 5, 5));
  // Second 5 is stored as 2 and comes back as 4.
  EXPECT_EQ(UnpackDateTime(p), F(1996, 3, 7, 9, 5, 4));  // seconds halved
  EXPECT_EQ(PackedToDateText(p), "03-07-96");
  EXPECT_EQ(PackedToTimeText(p), "09:05:04");
  EXPECT_EQ(PackedToUnix(p), DateTimeToUnix(F(1996, 3, 7, 9, 5, 4)));
  EXPECT_EQ(DateToText(2005, 12, 1), "12-01-05");
  EXPECT_EQ(FieldsFromDateTimeText("12-31-95", "23:59"), F(1995, 12, 31, 23, 59, 0));
  // 79 is the last two-digit year that counts as 20YY; 95 above falls in the 1900s.
  EXPECT_EQ(FieldsFromDateTimeText("01-02-79", "00:01"), F(2079, 1, 2, 0, 1, 0));
}

TEST(DateTimeTest, MonthNames) {
  EXPECT_EQ(MonthAbbrev(1), "Jan");
  EXPECT_EQ(MonthAbbrev(12), "Dec");
  EXPECT_EQ(MonthAbbrev(13), "???");
  EXPECT_EQ(MonthAbbrev(0), "???");
  EXPECT_EQ(MonthFromAbbrev("jan"), 1);
  EXPECT_EQ(MonthFromAbbrev("DEC"), 12);
  // The whole text has to match, not just its first three letters.
  EXPECT_EQ(MonthFromAbbrev("Janu"), 0);
  EXPECT_EQ(MonthFromAbbrev(""), 0);
}
