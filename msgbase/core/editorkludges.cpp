/*
 * Builds the MSGID, REPLY and TZUTC control lines and takes values back out of stored ones.
 * Reading goes from a whole text to one line to its trimmed value, which ParseTzutc can turn into
 * minutes; WrittenIso8601 joins such an offset to a message's own date and time. Malformed input
 * gives nullopt or an empty string, and Digits marks a bad number with -1, which the range checks
 * of its callers then catch.
 */
#include "msgbase/core/editorkludges.h"

#include <cstdio>
#include <cstdlib>

#include "msgbase/core/controllines.h"
#include "msgbase/core/datetime.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Only the tail loses CR and LF as well, since a stored line may still carry its ending.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// The number of the digits at text[at..at+count); -1 when one is no digit.
int Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The sign is taken before the division, which would lose it for offsets under an hour: -30 gives
// "-0030". The remainder by 100 holds the hours to two digits.
std::string Offset(int minutes, bool colon) {
  const char sign = minutes < 0 ? '-' : '+';
  const int magnitude = std::abs(minutes);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, colon ? "%c%02d:%02d" : "%c%02d%02d", sign,
                magnitude / 60 % 100, magnitude % 60);
  return buffer;
}

}  // namespace

std::string MsgIdKludge(const FidoAddress& own, uint32_t serial) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "\x01MSGID: %u:%u/%u.%u %08x", own.Zone, own.Net, own.Node,
                own.Point, serial);
  return buffer;
}

std::string ReplyKludge(std::string_view msgIdValue) {
  return "\x01REPLY: " + std::string(msgIdValue);
}

std::string TzutcKludge(int offsetMinutes) {
  std::string offset = Offset(offsetMinutes, false);
  if (offset.front() == '+') offset.erase(0, 1);
  return "\x01TZUTC: " + offset;
}

int LocalUtcOffsetMinutes(std::time_t when) {
  std::tm local{};
  // A time that cannot be converted counts as UTC.
  if (localtime_r(&when, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::optional<std::string> KludgeValue(std::string_view line, std::string_view keyword) {
  if (!line.empty() && line.front() == '\x01') line.remove_prefix(1);
  if (line.substr(0, keyword.size()) != keyword) return std::nullopt;
  line.remove_prefix(keyword.size());
  // The colon must follow at once, so MSGIDX is not taken for MSGID.
  if (line.empty() || line.front() != ':') return std::nullopt;
  return std::string(Trimmed(line.substr(1)));
}

std::optional<std::string> TextKludgeValue(std::string_view text, std::string_view keyword) {
  std::optional<std::string> value;
  ForEachControlLine(text, [&](std::string_view line) {
    value = KludgeValue(line, keyword);
    // True ends the walk at the first match; going on would let later lines overwrite the value.
    return value.has_value();
  });
  return value;
}

std::optional<int> ParseTzutc(std::string_view value) {
  value = Trimmed(value);
  int sign = 1;
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
    sign = value.front() == '-' ? -1 : 1;
    value.remove_prefix(1);
  }
  // Exactly four digits must remain after the sign, so "100" and "01:00" are refused. "-0500"
  // gives -(5 * 60 + 0) = -300.
  if (value.size() != 4) return std::nullopt;
  const int hours = Digits(value, 0, 2);
  const int minutes = Digits(value, 2, 2);
  if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59) return std::nullopt;
  return sign * (hours * 60 + minutes);
}

std::string WrittenIso8601(const std::string& dateText, const std::string& timeText,
                           std::optional<int> offsetMinutes) {
  std::string_view date = Trimmed(dateText);
  // Eight characters keep the fixed positions 2, 5 and 6 used below inside the text.
  if (date.size() != 8) return std::string();
  int day, month;
  if (date[2] == '.' && date[5] == '.') {  // DD.MM.YY
    day = Digits(date, 0, 2);
    month = Digits(date, 3, 2);
  } else if (date[2] == '-' && date[5] == '-') {  // MM-DD-YY
    month = Digits(date, 0, 2);
    day = Digits(date, 3, 2);
  } else {
    return std::string();
  }
  const int yy = Digits(date, 6, 2);
  if (day < 1 || day > 31 || month < 1 || month > 12 || yy < 0) return std::string();
  const std::string_view time = Trimmed(timeText);
  const size_t colon = time.find(':');
  int hour = 0, minute = 0, second = 0;
  // The hour may have one digit: " 9:05" is trimmed to "9:05", the colon stands at 1 and the hour
  // is 9.
  if (colon != std::string_view::npos && colon <= 2) {
    hour = Digits(time, 0, colon);
    minute = Digits(time, colon + 1, 2);
    if (time.size() >= colon + 6 && time[colon + 3] == ':') second = Digits(time, colon + 4, 2);
  }
  // An unusable time does not spoil the date: "25:10" becomes midnight of that day.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    hour = minute = second = 0;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", ExpandTwoDigitYear(yy),
                month, day, hour, minute, second);
  std::string written = buffer;
  // Tests whether an offset is given, not its value, so 0 still writes "+00:00".
  if (offsetMinutes) written += Offset(*offsetMinutes, true);
  return written;
}
