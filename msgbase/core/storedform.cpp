/*
 * Works out what a test should read back after a message went through a format described by a
 * StoredForm. StoredText builds the text and ExpectedSeen adds the header fields as the format
 * would return them. ExpectedLines then cuts such a text into lines, and ExpectedVisibleLines
 * reduces those to the ones shown.
 */
#include "msgbase/core/storedform.h"

#include "msgbase/core/address.h"

namespace {

// The ^A is optional: "FMPT 1" matches with or without it.
bool IsAddressLine(const std::string& kludge) {
  std::string line = !kludge.empty() && kludge[0] == '\x01' ? kludge.substr(1) : kludge;
  for (const char* keyword : {"INTL", "FMPT", "TOPT"}) {
    if (line.starts_with(keyword)) return true;
  }
  return false;
}

// The control lines a netmail gets when its addresses are set, origin first.
std::string AddressLines(const TestMessage& m, StoredForm::Addresses form) {
  if (m.MailType != MailTypeNet || form == StoredForm::Addresses::Kept) return std::string();
  std::string lines;
  // The literal is split because F is a hex digit: "\x01FMPT" in one piece would read the F as
  // part of the escape.
  if (m.Orig.Point != 0)
    lines +=
        "\x01"
        "FMPT " +
        std::to_string(m.Orig.Point) + "\r";
  if (m.Dest.Point != 0) lines += "\x01TOPT " + std::to_string(m.Dest.Point) + "\r";
  // INTL carries both zones but depends on the sender's alone; AddressRead tests the same
  // condition.
  if (form == StoredForm::Addresses::FtsNetmail && m.Orig.Zone != 0) {
    lines += "\x01INTL " + Address3DToText(m.Dest) + " " + Address3DToText(m.Orig) + "\r";
  }
  return lines;
}

// The last byte that counts for the ending: LF is passed over.
bool EndsWithCr(const std::string& text) {
  // "Hi\r\n" counts as ended; an empty text or one of LFs alone does not.
  for (size_t i = text.size(); i > 0; --i) {
    if (text[i - 1] != '\n') return text[i - 1] == '\r';
  }
  return false;
}

std::string Ended(const std::string& text, const StoredForm& form) {
  if (text.empty()) return form.EmptyTextEnded ? form.Ending : text;
  return EndsWithCr(text) ? text : text + form.Ending;
}

FidoAddress AddressRead(const FidoAddress& given, bool lines, const TestMessage& m,
                        StoredForm::Addresses form) {
  FidoAddress a = given;
  switch (form) {
    case StoredForm::Addresses::Kept:
      break;
    case StoredForm::Addresses::FtsNetmail:
      // Without an INTL line the zone reads as 1, and outside netmail the point is lost too:
      // 2:240/5.1 comes back as 1:240/5. A netmail from zone 0 keeps its points, which have their
      // own lines.
      if (!lines || m.Orig.Zone == 0) a.Zone = 1;
      if (!lines) a.Point = 0;
      break;
    case StoredForm::Addresses::PointsInText:
      // Only the low byte of the zone survives: 258 reads as 2.
      a.Zone &= 0xFF;
      a.Point = 0;
      break;
  }
  return a;
}

std::string DateRead(const std::string& date, StoredForm::DateForm form) {
  if (form == StoredForm::DateForm::MonthDayYear || date.size() < 8) return date;
  // "12-31-24" becomes "31.12.24"; a date shorter than 8 characters was returned as it is, so
  // these positions exist.
  return date.substr(3, 2) + "." + date.substr(0, 2) + "." + date.substr(6, 2);
}

std::string TimeRead(const std::string& time, StoredForm::TimeForm form) {
  // Seconds are cut in every form: "09:05:30" gives "09:05", "09:05:00" or " 9:05".
  std::string hhmm = time.substr(0, 5);
  switch (form) {
    case StoredForm::TimeForm::HoursMinutes:
      return hhmm;
    case StoredForm::TimeForm::ZeroSeconds:
      return hhmm + ":00";
    case StoredForm::TimeForm::HourBlankPadded:
      if (!hhmm.empty() && hhmm[0] == '0') hhmm[0] = ' ';
      return hhmm;
  }
  return hhmm;
}

bool EchoedRead(const TestMessage& m, StoredForm::EchoMark form) {
  switch (form) {
    case StoredForm::EchoMark::Always:
      return true;
    case StoredForm::EchoMark::AsPosted:
      return m.Echo;
    case StoredForm::EchoMark::EchoAreas:
      return m.Echo && m.MailType != MailTypeLocal;
    case StoredForm::EchoMark::NotStored:
      return false;
  }
  return false;
}

// The text as a format with a control area gives it back: its control
// lines first, then the other lines in their order.
std::string ControlLinesFirst(const std::string& text) {
  std::string control, rest;
  size_t p = 0;
  while (p < text.size()) {
    const size_t cr = text.find('\r', p);
    const size_t end = cr == std::string::npos ? text.size() : cr;
    const std::string line = text.substr(p, end - p);
    // PATH and Via lines keep their place among the text although they begin with ^A.
    if (line.starts_with("\x01") && !line.starts_with("\x01PATH:") &&
        !line.starts_with("\x01Via ")) {
      // A control line always gets a CR, even when it ended the text without one; other lines keep
      // their ending. "Hi\r\x01PID: x\rBye" becomes "\x01PID: x\rHi\rBye".
      control += line + "\r";
    } else {
      rest += text.substr(p, end - p + (cr == std::string::npos ? 0 : 1));
    }
    p = cr == std::string::npos ? text.size() : cr + 1;
  }
  return control + rest;
}

}  // namespace

std::string StoredText(const TestMessage& m, const StoredForm& form) {
  std::string kludges;
  for (const std::string& k : m.Kludges) {
    // With kludges kept apart, address lines are left out and the others get a ^A where it is
    // missing.
    if (form.KludgesApart && IsAddressLine(k)) continue;
    kludges += (form.KludgesApart && !k.starts_with("\x01") ? "\x01" + k : k) + "\r";
  }
  // Here the ending depends on the message text alone. Below it depends on the joined text, so a
  // message with kludges and no text already ends in CR and gets nothing added.
  if (form.KludgesApart) return kludges + Ended(m.Text, form);
  const std::string text = Ended(AddressLines(m, form.Address) + kludges + m.Text, form);
  return form.ControlArea ? ControlLinesFirst(text) : text;
}

MessageSeen ExpectedSeen(const TestMessage& m, const StoredForm& form) {
  MessageSeen seen;
  seen.From = m.From.substr(0, form.FromSize);
  seen.To = m.To.substr(0, form.ToSize);
  seen.Subject = m.Subject.substr(0, form.SubjectSize);
  // Only netmail gets address lines, so only there can zone and point come back from the text.
  const bool lines = m.MailType == MailTypeNet;
  seen.Orig = AddressRead(m.Orig, lines, m, form.Address);
  seen.Dest = AddressRead(m.Dest, lines, m, form.Address);
  seen.Date = DateRead(m.Date, form.Date);
  seen.Time = TimeRead(m.Time, form.Time);
  // Short links keep the low 16 bits: 70000 reads as 4464.
  seen.ReplyTo = form.ShortReplyLinks ? m.ReplyTo & 0xFFFF : m.ReplyTo;
  seen.ReplyNext = form.ShortReplyLinks ? m.ReplyNext & 0xFFFF : m.ReplyNext;
  for (MsgAttribute a : m.Attributes) {
    if (!form.Unstored.count(a)) seen.Attributes.insert(a);
  }
  // Added after the filter, so Unstored does not remove this mark.
  if (EchoedRead(m, form.Echoed)) seen.Attributes.insert(MsgAttribute::Echoed);
  seen.Text = StoredText(m, form);
  return seen;
}

std::vector<std::string> ExpectedLines(const std::string& stored, TextEnd rule) {
  // Starts with one line and opens another at each CR: "a\r" gives "a" and "", and an empty text
  // gives one empty line.
  std::vector<std::string> lines(1);
  for (char c : stored) {
    if (c == '\r') {
      lines.emplace_back();
    } else if (c != '\n' && c != '\x8D' && c != '\0') {
      lines.back() += c;
    }
  }
  // Tests the very last byte, so "a\r\n" does not count and keeps its empty last line under
  // AtLastByte.
  const bool endsAtCr = !stored.empty() && stored.back() == '\r';
  if (rule == TextEnd::AtLastByte && endsAtCr) lines.pop_back();
  // Adds an empty line only where the last one has text: "a" gives "a" and "".
  if (rule == TextEnd::EmptyLineLast && !lines.back().empty()) lines.emplace_back();
  return lines;
}

std::vector<std::string> ExpectedVisibleLines(const std::vector<std::string>& lines) {
  std::vector<std::string> visible;
  size_t next = 0;
  while (next < lines.size()) {
    // A control line is passed over in favour of the next line, but the last line has none after
    // it and is kept: "\x01X", "a", "\x01Y" gives "a", "\x01Y".
    std::string line = lines[next++];
    while (next < lines.size() && !line.empty() && line[0] == '\x01') line = lines[next++];
    visible.push_back(line);
  }
  return visible;
}
