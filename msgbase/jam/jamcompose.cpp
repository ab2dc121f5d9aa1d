// Composing a new message: header fields, attributes, the text in memory,
// and control lines turned into subfields.
#include <algorithm>

#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

constexpr size_t NameMax = 65;
constexpr size_t SubjectMax = 100;
constexpr size_t PidMax = 40;
constexpr size_t MsgIdMax = 100;

// The value of a keyword control line: the rest after the keyword, without
// the ":" and blanks that separate it, trailing blanks trimmed, cut to max
// (0 = no limit).
std::string KeywordValue(const std::string& line, size_t keywordLength, size_t max) {
  size_t from = keywordLength;
  while (from < line.size() && (line[from] == ':' || line[from] == ' ')) ++from;
  std::string value = TrimRightChar(line.substr(std::min(from, line.size())), ' ');
  return max == 0 ? value : CutText(value, max);
}

}  // namespace

bool TJamMsgBase::StartNewMessage() {
  body_.clear();
  lastCharNotCr_ = false;
  composedSubfields_.clear();
  header_.fill(0);
  loadedNumber_ = -1;
  loadedOffset_ = 0;
  SetField(jam::MhMsgIdCrc, jam::NoCrc);
  SetField(jam::MhReplyIdCrc, jam::NoCrc);
  SetField(jam::MhPasswordCrc, jam::NoPassword);
  fromName_.clear();
  toName_.clear();
  subject_.clear();
  origAddr_ = FidoAddress{};
  destAddr_ = FidoAddress{};
  const DosDateTime now = NowPacked();
  dateText_ = PackedToDateText(now);
  timeText_ = CutText(PackedToTimeText(now), 5);
  return true;
}

void TJamMsgBase::PutMailType(uint8_t kind) { mailType_ = kind; }
void TJamMsgBase::PutDestAddr(const FidoAddress& address) { destAddr_ = address; }
void TJamMsgBase::PutOrigAddr(const FidoAddress& address) { origAddr_ = address; }
void TJamMsgBase::PutFromName(const std::string& name) { fromName_ = CutText(name, NameMax); }
void TJamMsgBase::PutToName(const std::string& name) { toName_ = CutText(name, NameMax); }
void TJamMsgBase::PutSubject(const std::string& subject) { subject_ = CutText(subject, SubjectMax); }
void TJamMsgBase::PutCost(uint16_t cost) { SetField(jam::MhCost, cost); }
void TJamMsgBase::PutReplyTo(int32_t number) {
  SetField(jam::MhReplyTo, static_cast<uint32_t>(number));
}
void TJamMsgBase::PutReplyNext(int32_t number) {
  SetField(jam::MhFirstReply, static_cast<uint32_t>(number));
}
void TJamMsgBase::PutNextSeeAlso(int32_t number) {
  SetField(jam::MhNextReply, static_cast<uint32_t>(number));
}
void TJamMsgBase::PutDateText(const std::string& date) { dateText_ = CutText(date, 8); }
void TJamMsgBase::PutTimeText(const std::string& time) { timeText_ = CutText(time, 5); }

void TJamMsgBase::PutLocalFlag(bool value) { SetAttr(jam::AttrLocal, value); }
void TJamMsgBase::PutReceivedFlag(bool value) { SetAttr(jam::AttrReceived, value); }
void TJamMsgBase::PutPrivateFlag(bool value) { SetAttr(jam::AttrPrivate, value); }
void TJamMsgBase::PutCrashFlag(bool value) { SetAttr(jam::AttrCrash, value); }
void TJamMsgBase::PutKillSentFlag(bool value) { SetAttr(jam::AttrKillSent, value); }
void TJamMsgBase::PutSentFlag(bool value) { SetAttr(jam::AttrSent, value); }
void TJamMsgBase::PutFileAttachFlag(bool value) { SetAttr(jam::AttrFileAttach, value); }
void TJamMsgBase::PutReceiptReqFlag(bool value) { SetAttr(jam::AttrReceiptRequest, value); }
void TJamMsgBase::PutAuditReqFlag(bool value) { SetAttr(jam::AttrConfirmRequest, value); }
void TJamMsgBase::PutIsReceiptFlag(bool) {}
void TJamMsgBase::PutFileRequestFlag(bool value) { SetAttr(jam::AttrFileRequest, value); }

void TJamMsgBase::AppendText(const std::string& text) {
  for (char c : text) AppendChar(static_cast<uint8_t>(c));
}

void TJamMsgBase::AppendChar(uint8_t ch) {
  if (ch == 13) {
    lastCharNotCr_ = false;
  } else if (ch != 10) {
    lastCharNotCr_ = true;
  }
  body_ += static_cast<char>(ch);
}

void TJamMsgBase::AppendLine(const std::string& text) {
  AppendText(text);
  AppendChar(13);
}

void TJamMsgBase::AddSubfield(uint16_t id, const std::string& data) {
  composedSubfields_.push_back(Subfield{id, data});
}

void TJamMsgBase::AppendKludge(const std::string& text) {
  const std::string line = (!text.empty() && text[0] == '\x01') ? text.substr(1) : text;
  if (line.starts_with("PID")) {
    AddSubfield(jam::SfPid, KeywordValue(line, 3, PidMax));
  } else if (line.starts_with("MSGID")) {
    const std::string value = KeywordValue(line, 5, MsgIdMax);
    AddSubfield(jam::SfMsgId, value);
    SetField(jam::MhMsgIdCrc, jam::NameCrc(value));
  } else if (line.starts_with("INTL") || line.starts_with("TOPT") || line.starts_with("FMPT")) {
    // The addresses travel in their own subfields.
  } else if (line.starts_with("REPLY")) {
    const std::string value = KeywordValue(line, 5, MsgIdMax);
    AddSubfield(jam::SfReplyId, value);
    SetField(jam::MhReplyIdCrc, jam::NameCrc(value));
  } else if (line.starts_with("PATH")) {
    AddSubfield(jam::SfPath, KeywordValue(line, 4, 0));
  } else {
    AddSubfield(jam::SfKludge, TrimChar(line, ' '));
  }
}
