// Test support: what a format makes of a posted message, so a test can say
// what a fresh object must read back. Each format's values are one row of
// the table of format traits.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "msgbase/core/msgbuilder.h"

struct StoredForm {
  // Field sizes the setters cut to.
  size_t FromSize = 35, ToSize = 35, SubjectSize = 72;
  enum class DateForm { MonthDayYear, DayMonthYearDots } Date = DateForm::MonthDayYear;
  enum class TimeForm { HoursMinutes, ZeroSeconds, HourBlankPadded } Time = TimeForm::HoursMinutes;
  // Reply links kept in 16 bits.
  bool ShortReplyLinks = false;
  enum class Addresses {
    Kept,          // all four parts stored
    FtsNetmail,    // *.MSG: zones from an INTL line and points from FMPT/TOPT
                   // lines that netmail gets, else zone 1 and no points
    PointsInText,  // Hudson: points only as FMPT/TOPT lines of netmail
  } Address = Addresses::Kept;
  // Control lines kept apart from the text (JAM): INTL, FMPT and TOPT are
  // dropped, the others come back before the text.
  bool KludgesApart = false;
  // Control lines stored in a control area (Squish): every ^A line of the
  // text but the trace lines (^APATH:, ^AVia) comes back before the rest.
  bool ControlArea = false;
  // What is added to a text whose last byte other than LF is not a CR.
  std::string Ending;
  // Whether an empty text gets it too.
  bool EmptyTextEnded = false;
  enum class EchoMark {
    Always,     // no mark stored: Echoed is true
    AsPosted,   // the PutEcho value
    EchoAreas,  // the PutEcho value in echomail and netmail, else false
    NotStored,  // only the writing object knows: false in a fresh one
  } Echoed = EchoMark::Always;
  // Attributes whose setter stores nothing.
  AttributeSet Unstored;
};

// The control lines and the text as the format stores them, in the order
// they come back.
std::string StoredText(const TestMessage& m, const StoredForm& form);
// The message a fresh object reads back after m was posted; the reading
// object is given m's mail type first (Ezycom's echo mark depends on it).
MessageSeen ExpectedSeen(const TestMessage& m, const StoredForm& form);

// The lines of a stored text by the rules of the three line readers: the
// default one (a text ending in CR gives one more, empty line), the
// block-reading one of *.MSG and Hudson (every text ends with an empty line)
// and JAM's (ends at the last byte).
// Lines shorter than the width are assumed.
enum class TextEnd { Default, EmptyLineLast, AtLastByte };
std::vector<std::string> ExpectedLines(const std::string& stored, TextEnd rule);
// What NextVisibleLine gives, call after call, over those lines: control
// lines are passed over unless one is the text's last line.
std::vector<std::string> ExpectedVisibleLines(const std::vector<std::string>& lines);
