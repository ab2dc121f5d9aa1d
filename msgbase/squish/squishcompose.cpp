// Composing a Squish message in memory: header fields, attributes and the
// text, which grows as long as the caller writes (its control lines go into
// the frame's control area when it is saved).
#include <new>

#include "msgbase/core/text.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squish;

bool TSquishMsgBase::StartNewMessage() {
  S.Frame = FrameHeader{};
  S.Msg = MsgHeader{};
  S.HeaderLoaded = false;
  S.TextBuf.clear();
  S.TextPos = 0;
  S.ComposeFailed = false;
  S.DateText.clear();
  S.TimeText.clear();
  return true;
}

void TSquishMsgBase::PutDestAddr(const FidoAddress& address) {
  S.Msg.SetAddress(kDestAddr, address);
}
void TSquishMsgBase::PutOrigAddr(const FidoAddress& address) {
  S.Msg.SetAddress(kOrigAddr, address);
}
void TSquishMsgBase::PutFromName(const std::string& name) {
  S.Msg.SetText(kFromName, kNameTextSize, name);
}
void TSquishMsgBase::PutToName(const std::string& name) {
  S.Msg.SetText(kToName, kNameTextSize, name);
}
void TSquishMsgBase::PutSubject(const std::string& subject) {
  S.Msg.SetText(kSubject, kSubjectSize, subject);
}
void TSquishMsgBase::PutReplyTo(int32_t number) {
  S.Msg.SetU32(kReplyTo, static_cast<uint32_t>(number));
}
void TSquishMsgBase::PutReplyNext(int32_t number) {
  S.Msg.SetU32(kReplies, static_cast<uint32_t>(number));
}
void TSquishMsgBase::PutDateText(const std::string& date) { S.DateText = CutText(date, 8); }
void TSquishMsgBase::PutTimeText(const std::string& time) { S.TimeText = CutText(time, 8); }

void TSquishMsgBase::SetAttrBits(bool set, uint32_t bits) {
  uint32_t attributes = S.Msg.U32(kAttributes);
  S.Msg.SetU32(kAttributes, set ? attributes | bits : attributes & ~bits);
}

// A message to be exported has the Scanned bit clear.
void TSquishMsgBase::PutEcho(bool value) { SetAttrBits(!value, kAttrScanned); }

void TSquishMsgBase::AppendText(const std::string& text) {
  for (char c : text) AppendChar(static_cast<uint8_t>(c));
}

// A character that cannot be stored makes SaveMessage fail rather than
// store a shortened text.
void TSquishMsgBase::AppendChar(uint8_t ch) {
  int64_t size = static_cast<int64_t>(S.TextBuf.size());
  if (S.TextPos < 0 || S.TextPos > size) S.TextPos = size;
  try {
    S.TextBuf.resize(static_cast<size_t>(S.TextPos));
    S.TextBuf.push_back(ch);
    ++S.TextPos;
  } catch (const std::bad_alloc&) {
    S.ComposeFailed = true;
  }
}

void TSquishMsgBase::AppendLine(const std::string& text) {
  AppendText(text);
  AppendChar(13);
}
