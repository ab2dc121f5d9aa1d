/*
 * Writes test messages through the TMsgBase slots, reads them back and compares the different ways
 * of reading a text, so the same checks run on any format. One table of setters and getters drives
 * the flags both in Post and in ReadCurrentMessage. The text helpers all move the single text
 * position of the base, which is why each comparison rewinds before it reads. The walking helpers
 * move the current message too and leave the base where the walk stopped.
 */
#include "msgbase/core/msgbuilder.h"

#include "msgbase/core/address.h"

// The size 11 is also in the header's declaration, so a new row changes both. A row left out would
// be filled with null pointers, and ReadCurrentMessage calls the getter of every row.
const AttributeSlots kSettableAttributes[11] = {
    {MsgAttribute::Local, "Local", &TMsgBase::PutLocalFlag, &TMsgBase::GetLocalFlag, 0x0100},
    {MsgAttribute::Received, "Received", &TMsgBase::PutReceivedFlag, &TMsgBase::GetReceivedFlag,
     0x0004},
    {MsgAttribute::Private, "Private", &TMsgBase::PutPrivateFlag, &TMsgBase::GetPrivateFlag,
     0x0001},
    {MsgAttribute::Crash, "Crash", &TMsgBase::PutCrashFlag, &TMsgBase::GetCrashFlag, 0x0002},
    {MsgAttribute::KillSent, "KillSent", &TMsgBase::PutKillSentFlag, &TMsgBase::GetKillSentFlag,
     0x0080},
    {MsgAttribute::Sent, "Sent", &TMsgBase::PutSentFlag, &TMsgBase::GetSentFlag, 0x0008},
    {MsgAttribute::FileAttach, "FileAttach", &TMsgBase::PutFileAttachFlag,
     &TMsgBase::GetFileAttachFlag, 0x0010},
    {MsgAttribute::ReceiptRequest, "ReceiptRequest", &TMsgBase::PutReceiptReqFlag,
     &TMsgBase::GetReceiptReqFlag, 0x1000},
    {MsgAttribute::AuditRequest, "AuditRequest", &TMsgBase::PutAuditReqFlag,
     &TMsgBase::GetAuditReqFlag, 0x4000},
    {MsgAttribute::IsReceipt, "IsReceipt", &TMsgBase::PutIsReceiptFlag, &TMsgBase::GetIsReceiptFlag,
     0x2000},
    {MsgAttribute::FileRequest, "FileRequest", &TMsgBase::PutFileRequestFlag,
     &TMsgBase::GetFileRequestFlag, 0x0800},
};

const char* AttributeName(MsgAttribute attribute) {
  for (const AttributeSlots& a : kSettableAttributes) {
    if (a.Attribute == attribute) return a.Name;
  }
  // Deleted and Echoed have no setter and so no row above; anything not found that is not Deleted
  // is named Echoed.
  return attribute == MsgAttribute::Deleted ? "Deleted" : "Echoed";
}

uint16_t Post(TMsgBase& base, const TestMessage& m) {
  base.PutMailType(m.MailType);
  base.StartNewMessage();
  base.PutOrigAddr(m.Orig);
  base.PutDestAddr(m.Dest);
  base.PutFromName(m.From);
  base.PutToName(m.To);
  base.PutSubject(m.Subject);
  base.PutDateText(m.Date);
  base.PutTimeText(m.Time);
  base.PutReplyTo(m.ReplyTo);
  base.PutReplyNext(m.ReplyNext);
  base.PutEcho(m.Echo);
  for (const std::string& kludge : m.Kludges) base.AppendKludge(kludge);
  base.AppendText(m.Text);
  // Flags are only ever switched on. One that is missing from m.Attributes is not cleared here but
  // keeps what the new message started with.
  for (const AttributeSlots& a : kSettableAttributes) {
    if (m.Attributes.count(a.Attribute)) (base.*a.Put)(true);
  }
  return base.SaveMessage();
}

// The base must already stand on a message; the header is read before any getter is asked.
MessageSeen ReadCurrentMessage(TMsgBase& base, size_t maxText) {
  MessageSeen m;
  base.ReadHeader();
  m.From = base.GetFromName();
  m.To = base.GetToName();
  m.Subject = base.GetSubject();
  base.GetOrigAddr(m.Orig);
  base.GetDestAddr(m.Dest);
  m.Date = base.GetDateText();
  m.Time = base.GetTimeText();
  m.ReplyTo = base.GetReplyTo();
  m.ReplyNext = base.GetReplyNext();
  for (const AttributeSlots& a : kSettableAttributes) {
    if ((base.*a.Get)()) m.Attributes.insert(a.Attribute);
  }
  // These two are read apart from the loop because the table holds only attributes with a setter.
  if (base.GetDeletedFlag()) m.Attributes.insert(MsgAttribute::Deleted);
  if (base.GetEchoedFlag()) m.Attributes.insert(MsgAttribute::Echoed);
  base.RewindText();
  // At the end NextTextChar gives 0 and TextEnded turns true; JAM turns it
  // true with the last byte already.
  while (!base.TextEnded() && m.Text.size() < maxText) {
    uint8_t ch = base.NextTextChar();
    // Only a 0 that comes with the end is dropped; a zero byte inside the text leaves TextEnded
    // false and is kept.
    if (ch == 0 && base.TextEnded()) break;
    m.Text += static_cast<char>(ch);
  }
  return m;
}

namespace {

// The text with its control bytes visible: ^A, CR and LF spelled out.
std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\x01') {
      out += "^A";
    } else if (c == '\r') {
      out += "<CR>";
    } else if (c == '\n') {
      out += "<LF>";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// gtest finds this by its name and prints both messages with it when a comparison fails.
void PrintTo(const MessageSeen& m, std::ostream* os) {
  *os << "{From \"" << m.From << "\", To \"" << m.To << "\", Subject \"" << m.Subject << "\", Orig "
      << AddressToText(m.Orig) << ", Dest " << AddressToText(m.Dest) << ", " << m.Date << " "
      << m.Time << ", ReplyTo " << m.ReplyTo << ", ReplyNext " << m.ReplyNext << ", Attributes";
  for (MsgAttribute a : m.Attributes) *os << " " << AttributeName(a);
  *os << ", Text \"" << Visible(m.Text) << "\"}";
}

namespace {

// The rest of the text from the text position, byte by byte (at most max).
std::string RestByChar(TMsgBase& base, size_t max) {
  std::string text;
  while (!base.TextEnded() && text.size() < max) {
    const uint8_t ch = base.NextTextChar();
    if (ch == 0 && base.TextEnded()) break;
    text += static_cast<char>(ch);
  }
  return text;
}

std::string RestAtOnce(TMsgBase& base) {
  // The result code is not looked at. If ReadWholeText leaves the string alone, this marker stays
  // in it and shows up as a difference.
  std::string text = "(not replaced)";
  base.ReadWholeText(&text);
  // A bulk read has to leave the text at its end; the suffix makes the comparison fail even when
  // the bytes are right.
  if (!base.TextEnded()) text += "(TextEnded false after it)";
  return text;
}

}  // namespace

std::string BulkReadDifference(TMsgBase& base, size_t maxText) {
  base.RewindText();
  const std::string whole = RestByChar(base, maxText);
  if (whole.size() >= maxText) return std::string();  // never ends: the bound tells
  base.RewindText();
  const std::string atOnce = RestAtOnce(base);
  if (atOnce != whole)
    return "whole text: \"" + Visible(atOnce) + "\" for \"" + Visible(whole) + "\"";
  // With five bytes this starts after 1 and after 2. With an empty text it skips 1 and 0, so the
  // first round reads past the end before the bulk read.
  for (size_t skip : {size_t{1}, whole.size() / 2}) {
    base.RewindText();
    for (size_t i = 0; i < skip; ++i) base.NextTextChar();
    const std::string rest = RestAtOnce(base);
    // Clamped because skip is 1 even for an empty text, where substr would throw.
    const std::string expected = whole.substr(std::min(skip, whole.size()));
    if (rest != expected) {
      return "after " + std::to_string(skip) + " bytes: \"" + Visible(rest) + "\" for \"" +
             Visible(expected) + "\"";
    }
  }
  // A line read may look ahead or drop a byte such as the CR, so the rest cannot be cut from whole
  // by the line's length. The same line is read twice instead, followed once by the bulk read and
  // once by single bytes.
  base.RewindText();
  base.NextTextLine(20);
  const std::string afterLine = RestAtOnce(base);
  base.RewindText();
  base.NextTextLine(20);
  const std::string expected = RestByChar(base, maxText);
  if (afterLine != expected) {
    return "after a line: \"" + Visible(afterLine) + "\" for \"" + Visible(expected) + "\"";
  }
  return std::string();
}

std::string BulkReadDifferences(TMsgBase& base, size_t limit) {
  size_t seen = 0;
  // seen bounds the walk, so a SeekNext that never runs out still ends it.
  for (base.SeekFrom(0); base.Found() && seen < limit; base.SeekNext(), ++seen) {
    base.ReadHeader();
    const std::string difference = BulkReadDifference(base);
    if (!difference.empty())
      return "message " + std::to_string(base.GetMsgNumber()) + ": " + difference;
  }
  return std::string();
}

// With the default wrap a final CR yields one more, empty line: "abc\r" gives "abc" and "".
std::vector<std::string> TextLines(TMsgBase& base, uint16_t width, size_t maxLines) {
  std::vector<std::string> lines;
  base.RewindText();
  while (!base.TextEnded() && lines.size() < maxLines) lines.push_back(base.NextTextLine(width));
  return lines;
}

std::vector<std::string> LinesFromTheirPositions(TMsgBase& base, uint16_t width, size_t maxLines) {
  std::vector<int32_t> positions;
  base.RewindText();
  while (!base.TextEnded() && positions.size() < maxLines) {
    // Taken before the line is read, so it is the line's start. Where positions count bytes from
    // 0, "ab\rcd" gives 0 and 3.
    positions.push_back(base.GetTextPos());
    base.NextTextLine(width);
  }
  std::vector<std::string> lines;
  // Runs over the stored positions instead of asking TextEnded, because the first pass has already
  // reached the end.
  for (int32_t position : positions) {
    base.PutTextPos(position);
    lines.push_back(base.NextTextLine(width));
  }
  return lines;
}

std::vector<int32_t> WalkNumbers(TMsgBase& base, size_t limit) {
  std::vector<int32_t> numbers;
  // The limit also ends a walk in which SeekNext keeps finding the same message, which then shows
  // as repeated numbers.
  for (base.SeekFrom(0); base.Found() && numbers.size() < limit; base.SeekNext()) {
    base.ReadHeader();
    numbers.push_back(base.GetMsgNumber());
  }
  return numbers;
}

std::vector<int32_t> PersonalNumbers(TMsgBase& base, const std::string& name1,
                                     const std::string& name2, size_t limit) {
  std::vector<int32_t> numbers;
  // The personal search has its own found state, PersonalFound; Found is not asked here.
  for (base.FindPersonalFirst(name1, name2); base.PersonalFound() && numbers.size() < limit;
       base.FindPersonalNext()) {
    base.ReadHeader();
    numbers.push_back(base.GetMsgNumber());
  }
  return numbers;
}
