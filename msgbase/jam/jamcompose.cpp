// Composing a new message: header fields, attributes, the text in memory,
// and control lines turned into subfields.
#include <algorithm>

#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

constexpr size_t kPidMax = 40;
constexpr size_t kMsgIdMax = 100;

// The value of a keyword control line: the rest after the keyword, without
// the ":" and blanks that separate it, trailing blanks trimmed, cut to max
// (0 = no limit).
std::string KeywordValue(const std::string& line, size_t keywordLength, size_t max) {
  // With "MSGID: 2:240/5 cafe" and keywordLength 5, from passes the colon at 5 and the blank at 6
  // and stops at 7, so the value is "2:240/5 cafe"; colons further in stay.
  size_t from = keywordLength;
  while (from < line.size() && (line[from] == ':' || line[from] == ' ')) ++from;
  std::string value = TrimRightChar(line.substr(std::min(from, line.size())), ' ');
  return max == 0 ? value : CutText(value, max);
}

}  // namespace

// The mail type is left alone, so a PutMailType made before this call still holds; names, subject,
// addresses, links and cost set before it are lost.
bool TJamMsgBase::StartNewMessage() {
  S.Body.clear();
  S.LastCharNotCr = false;
  S.ComposedSubfields.clear();
  S.Header.fill(0);
  S.LoadedNumber = -1;
  S.LoadedOffset = 0;
  // These markers must come after the fill, which would wipe them.
  SetField(jam::kMhMsgIdCrc, jam::kNoCrc);
  SetField(jam::kMhReplyIdCrc, jam::kNoCrc);
  SetField(jam::kMhPasswordCrc, jam::kNoPassword);
  S.FromName.clear();
  S.ToName.clear();
  S.Subject.clear();
  S.OrigAddr = FidoAddress{};
  S.DestAddr = FidoAddress{};
  const DosDateTime now = NowPacked();
  S.DateText = PackedToDateText(now);
  S.TimeText = CutText(PackedToTimeText(now), 5);
  return true;
}

void TJamMsgBase::PutMailType(uint8_t kind) { S.MailType = kind; }
void TJamMsgBase::PutDestAddr(const FidoAddress& address) { S.DestAddr = address; }
void TJamMsgBase::PutOrigAddr(const FidoAddress& address) { S.OrigAddr = address; }
void TJamMsgBase::PutFromName(const std::string& name) {
  S.FromName = CutText(name, jam::kNameMax);
}
void TJamMsgBase::PutToName(const std::string& name) { S.ToName = CutText(name, jam::kNameMax); }
void TJamMsgBase::PutSubject(const std::string& subject) {
  S.Subject = CutText(subject, jam::kSubjectMax);
}
void TJamMsgBase::PutCost(uint16_t cost) { SetField(jam::kMhCost, cost); }
void TJamMsgBase::PutReplyTo(int32_t number) {
  // A negative number is stored as its 32-bit pattern, so -1 becomes 0xFFFFFFFF.
  SetField(jam::kMhReplyTo, static_cast<uint32_t>(number));
}
// Goes to the first-reply field; the next-reply field belongs to PutNextSeeAlso, whatever the
// names suggest.
void TJamMsgBase::PutReplyNext(int32_t number) {
  SetField(jam::kMhFirstReply, static_cast<uint32_t>(number));
}
void TJamMsgBase::PutNextSeeAlso(int32_t number) {
  SetField(jam::kMhNextReply, static_cast<uint32_t>(number));
}
void TJamMsgBase::PutDateText(const std::string& date) { S.DateText = CutText(date, 8); }
void TJamMsgBase::PutTimeText(const std::string& time) { S.TimeText = CutText(time, 5); }

void TJamMsgBase::AppendText(const std::string& text) {
  for (char c : text) AppendChar(static_cast<uint8_t>(c));
}

// A line feed leaves LastCharNotCr as it was, so "a" CR LF still counts as ended by a carriage
// return, while "a" LF does not. Both bytes go into the body all the same.
void TJamMsgBase::AppendChar(uint8_t ch) {
  if (ch == 13) {
    S.LastCharNotCr = false;
  } else if (ch != 10) {
    S.LastCharNotCr = true;
  }
  S.Body += static_cast<char>(ch);
}

void TJamMsgBase::AppendLine(const std::string& text) {
  AppendText(text);
  AppendChar(13);
}

void TJamMsgBase::AddSubfield(uint16_t id, const std::string& data) {
  S.ComposedSubfields.push_back(Subfield{id, data});
}

void TJamMsgBase::AppendKludge(const std::string& text) {
  // At most one leading \x01 is dropped; the tests below look only at the start of the line and
  // are case-sensitive.
  const std::string line = (!text.empty() && text[0] == '\x01') ? text.substr(1) : text;
  if (line.starts_with("PID")) {
    AddSubfield(jam::kSfPid, KeywordValue(line, 3, kPidMax));
  } else if (line.starts_with("MSGID")) {
    const std::string value = KeywordValue(line, 5, kMsgIdMax);
    AddSubfield(jam::kSfMsgId, value);
    // The CRC is taken of the cut value, so that it agrees with the subfield stored and not with a
    // longer line.
    SetField(jam::kMhMsgIdCrc, jam::NameCrc(value));
  } else if (line.starts_with("INTL") || line.starts_with("TOPT") || line.starts_with("FMPT")) {
    // The addresses travel in their own subfields.
  } else if (line.starts_with("REPLY")) {
    const std::string value = KeywordValue(line, 5, kMsgIdMax);
    AddSubfield(jam::kSfReplyId, value);
    SetField(jam::kMhReplyIdCrc, jam::NameCrc(value));
  } else if (line.starts_with("PATH")) {
    AddSubfield(jam::kSfPath, KeywordValue(line, 4, 0));
  } else {
    // Also reached by an empty text, which adds a subfield without data.
    AddSubfield(jam::kSfKludge, TrimChar(line, ' '));
  }
}
