// The control lines a FidoNet editor writes into every message it stores
// (MSGID, REPLY, TZUTC; CHRS is in charset.h) and what readers take from
// them: the MSGID value a reply refers to, the offset of TZUTC, and the
// written date and time in ISO 8601.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/core/types.h"

// ^A "MSGID: 2:240/5.1 65a1b2c3": the own address with zone and point
// (".0" for a node), the serial as eight hex digits.
std::string MsgIdKludge(const FidoAddress& own, uint32_t serial);
// ^A "REPLY: " and the MSGID value of the message answered.
std::string ReplyKludge(std::string_view msgIdValue);
// ^A "TZUTC: 0100": the offset from UTC in minutes as [-]hhmm, no plus.
std::string TzutcKludge(int offsetMinutes);
// The local offset from UTC at that time, in minutes (east positive).
int LocalUtcOffsetMinutes(std::time_t when);

// The value of a control line of this keyword ("MSGID", "TZUTC"): the
// text after "KEYWORD: ", blanks trimmed; none for another line. The ^A
// may be there or not.
std::optional<std::string> KludgeValue(std::string_view line, std::string_view keyword);
// The value of the first control line of this keyword in a whole text
// (bytes as stored, lines ending in CR); none without one.
std::optional<std::string> TextKludgeValue(std::string_view text, std::string_view keyword);
// The offset a TZUTC value gives ("0100", "-0500", also "+0100"), in
// minutes; none for anything else.
std::optional<int> ParseTzutc(std::string_view value);

// The date and time a format gives (GetDateText, GetTimeText: MM-DD-YY or
// DD.MM.YY; HH:MM, HH:MM:SS or " H:MM") in ISO 8601, "2026-12-20T10:21:00",
// two-digit years by the formats' rule; with the offset ("+01:00") when
// one is given. Empty when the texts hold no date.
std::string WrittenIso8601(const std::string& dateText, const std::string& timeText,
                           std::optional<int> offsetMinutes);
