/*
 * Converts between the date field of a stored message and the interface texts, by fixed character
 * positions alone. Writing takes two halves, FidoDatePart and FidoTimePart, which the header code
 * stores separately; reading takes the whole field at once and tells its three forms apart by the
 * character at index 2 or 3.
 */
#include "msgbase/fido/fidodate.h"

#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"

namespace {

// Characters from..from+n-1 (0-based) of a text known to be long enough.
std::string Part(const std::string& s, size_t from, size_t n) { return s.substr(from, n); }

std::string TwoDigitMonth(const std::string& abbrev) {
  return PadLeft(std::to_string(MonthFromAbbrev(abbrev)), '0', 2);
}

std::string BlanksToZeros(std::string text) {
  for (char& c : text) {
    if (c == ' ') c = '0';
  }
  return text;
}

}  // namespace

std::string FidoDatePart(const std::string& dateText) {
  // A short text is padded first, as substr throws when it starts beyond the end. "03-07-96" gives
  // day 07, month 3 and year 96.
  std::string d = PadRight(dateText, ' ', 8);
  return Part(d, 3, 2) + " " + MonthAbbrev(StrToIntDef0(Part(d, 0, 2))) + " " + Part(d, 6, 2) +
         "  ";
}

std::string FidoTimePart(const std::string& timeText) {
  return CutText(CutText(timeText, 8) + ":00", 8);
}

bool ParseFidoDateField(const std::string& field, std::string* dateText, std::string* timeText) {
  const std::string s = PadRight(field, ' ', 20);
  std::string date, time;
  if (s[2] == ' ') {
    time = Part(s, s[10] == ' ' ? 11 : 10, 5);
    date = TwoDigitMonth(Part(s, 3, 3)) + "-" + Part(s, 0, 2) + "-" + Part(s, 7, 2);
  } else if (s[3] == ' ') {
    time = Part(s, 14, 5);
    date = TwoDigitMonth(Part(s, 7, 3)) + "-" + Part(s, 4, 2) + "-" + Part(s, 11, 2);
  } else if (s[2] == '-') {
    // Day and month change places: "07-03-1996 09:05" gives "03-" + "07-" + "96".
    time = Part(s, 11, 5);
    date = Part(s, 3, 3) + Part(s, 0, 3) + Part(s, 8, 2);
  } else {
    return false;
  }
  *dateText = BlanksToZeros(date);
  *timeText = BlanksToZeros(time);
  return dateText->size() == 8 && timeText->size() == 5;
}
