// TFidoMsgBase: header fields and attributes, read from and written to
// whatever file MsgFile holds (the current message after ReadHeader, the
// new message after StartNewMessage).
#include "msgbase/core/text.h"
#include "msgbase/fido/fidodate.h"
#include "msgbase/fido/fidomsgbase.h"

uint32_t TFidoMsgBase::ReadBytesAt(int64_t offset, uint8_t* bytes, uint32_t count) {
  uint32_t got = 0;
  if (offset < 0 || !S.MsgFile->Seek(offset)) return 0;
  if (!S.MsgFile->Read(bytes, count, &got)) return 0;
  return got;
}

void TFidoMsgBase::WriteBytesAt(int64_t offset, const uint8_t* bytes, uint32_t count) {
  bool ok = offset >= 0 && S.MsgFile->Seek(offset) && S.MsgFile->Write(bytes, count);
  if (!ok && S.TempOpen) S.ComposeFailed = true;
}

uint8_t TFidoMsgBase::ReadByteAt(int64_t offset) {
  uint8_t b = 0;
  return ReadBytesAt(offset, &b, 1) == 1 ? b : 0;
}

uint16_t TFidoMsgBase::ReadWordAt(int64_t offset) {
  return static_cast<uint16_t>(ReadByteAt(offset) + 256 * ReadByteAt(offset + 1));
}

std::string TFidoMsgBase::ReadTextAt(int64_t offset, size_t maxLen) {
  std::string bytes(maxLen, '\0');
  uint32_t got = ReadBytesAt(offset, reinterpret_cast<uint8_t*>(bytes.data()),
                             static_cast<uint32_t>(maxLen));
  bytes.resize(got);
  size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return bytes;
}

void TFidoMsgBase::WriteByteAt(int64_t offset, uint8_t value) { WriteBytesAt(offset, &value, 1); }

void TFidoMsgBase::WriteWordAt(int64_t offset, uint16_t value) {
  uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  WriteBytesAt(offset, b, 2);
}

void TFidoMsgBase::WriteLongAt(int64_t offset, uint32_t value) {
  uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  WriteBytesAt(offset, b, 4);
}

void TFidoMsgBase::WriteTextAt(int64_t offset, const std::string& text) {
  std::string bytes = text;
  bytes.push_back('\0');
  WriteBytesAt(offset, reinterpret_cast<const uint8_t*>(bytes.data()),
               static_cast<uint32_t>(bytes.size()));
}

// Names, subject, cost, reply links.

void TFidoMsgBase::PutFromName(const std::string& name) {
  WriteTextAt(fido::kFromOffset, CutText(name, fido::kNameLength));
}
void TFidoMsgBase::PutToName(const std::string& name) {
  WriteTextAt(fido::kToOffset, CutText(name, fido::kNameLength));
}
void TFidoMsgBase::PutSubject(const std::string& subject) {
  WriteTextAt(fido::kSubjectOffset, CutText(subject, fido::kSubjectLength));
}
void TFidoMsgBase::PutCost(uint16_t cost) { WriteWordAt(fido::kCostOffset, cost); }
void TFidoMsgBase::PutReplyTo(int32_t number) {
  WriteWordAt(fido::kReplyToOffset, static_cast<uint16_t>(number));
}
void TFidoMsgBase::PutReplyNext(int32_t number) {
  WriteWordAt(fido::kReplyNextOffset, static_cast<uint16_t>(number));
}

std::string TFidoMsgBase::GetFromName() { return ReadTextAt(fido::kFromOffset, fido::kNameLength); }
std::string TFidoMsgBase::GetToName() { return ReadTextAt(fido::kToOffset, fido::kNameLength); }
std::string TFidoMsgBase::GetSubject() {
  return ReadTextAt(fido::kSubjectOffset, fido::kSubjectLength);
}
uint16_t TFidoMsgBase::GetCost() { return ReadWordAt(fido::kCostOffset); }
int32_t TFidoMsgBase::GetReplyTo() { return ReadWordAt(fido::kReplyToOffset); }
int32_t TFidoMsgBase::GetReplyNext() { return ReadWordAt(fido::kReplyNextOffset); }

// Date and time.

void TFidoMsgBase::PutDateText(const std::string& date) {
  S.DateText = CutText(date, 8);
  std::string part = FidoDatePart(date);
  WriteBytesAt(fido::kDateOffset, reinterpret_cast<const uint8_t*>(part.data()),
               static_cast<uint32_t>(part.size()));
}

void TFidoMsgBase::PutTimeText(const std::string& time) {
  S.TimeText = CutText(time, 5);
  WriteTextAt(fido::kTimeOffset, FidoTimePart(time));
}

std::string TFidoMsgBase::GetDateText() { return S.DateText; }
std::string TFidoMsgBase::GetTimeText() { return S.TimeText; }

bool TFidoMsgBase::ParseDateField() {
  return ParseFidoDateField(ReadTextAt(fido::kDateOffset, 20), &S.DateText, &S.TimeText);
}

// Addresses as the header and the control lines gave them.

void TFidoMsgBase::GetOrigAddr(FidoAddress& address) { address = S.OrigAddr; }
void TFidoMsgBase::GetDestAddr(FidoAddress& address) { address = S.DestAddr; }

// Attributes: the FTS-0001 attribute word at offset 186, one byte at a time.

bool TFidoMsgBase::GetAttribute(MsgAttribute attribute) {
  uint16_t mask = Fts0001AttributeMask(attribute);
  if (mask & 0x00FF) return ReadByteAt(fido::kAttributeOffset) & mask;
  return ReadByteAt(fido::kAttributeOffset + 1) & (mask >> 8);
}

void TFidoMsgBase::PutAttribute(MsgAttribute attribute, bool value) {
  uint16_t mask = Fts0001AttributeMask(attribute);
  if (mask == 0) return;
  int64_t offset = fido::kAttributeOffset + ((mask & 0x00FF) ? 0 : 1);
  uint8_t bit = static_cast<uint8_t>((mask & 0x00FF) ? mask : mask >> 8);
  uint8_t b = ReadByteAt(offset);
  WriteByteAt(offset, value ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit));
}

void TFidoMsgBase::PutLocalFlag(bool v) { PutAttribute(MsgAttribute::Local, v); }
void TFidoMsgBase::PutReceivedFlag(bool v) { PutAttribute(MsgAttribute::Received, v); }
void TFidoMsgBase::PutPrivateFlag(bool v) { PutAttribute(MsgAttribute::Private, v); }
void TFidoMsgBase::PutCrashFlag(bool v) { PutAttribute(MsgAttribute::Crash, v); }
void TFidoMsgBase::PutKillSentFlag(bool v) { PutAttribute(MsgAttribute::KillSent, v); }
void TFidoMsgBase::PutSentFlag(bool v) { PutAttribute(MsgAttribute::Sent, v); }
void TFidoMsgBase::PutFileAttachFlag(bool v) { PutAttribute(MsgAttribute::FileAttach, v); }
void TFidoMsgBase::PutReceiptReqFlag(bool v) { PutAttribute(MsgAttribute::ReceiptRequest, v); }
void TFidoMsgBase::PutAuditReqFlag(bool v) { PutAttribute(MsgAttribute::AuditRequest, v); }
void TFidoMsgBase::PutIsReceiptFlag(bool v) { PutAttribute(MsgAttribute::IsReceipt, v); }
void TFidoMsgBase::PutFileRequestFlag(bool v) { PutAttribute(MsgAttribute::FileRequest, v); }

bool TFidoMsgBase::GetLocalFlag() { return GetAttribute(MsgAttribute::Local); }
bool TFidoMsgBase::GetCrashFlag() { return GetAttribute(MsgAttribute::Crash); }
bool TFidoMsgBase::GetKillSentFlag() { return GetAttribute(MsgAttribute::KillSent); }
bool TFidoMsgBase::GetSentFlag() { return GetAttribute(MsgAttribute::Sent); }
bool TFidoMsgBase::GetFileAttachFlag() { return GetAttribute(MsgAttribute::FileAttach); }
bool TFidoMsgBase::GetReceiptReqFlag() { return GetAttribute(MsgAttribute::ReceiptRequest); }
bool TFidoMsgBase::GetAuditReqFlag() { return GetAttribute(MsgAttribute::AuditRequest); }
bool TFidoMsgBase::GetIsReceiptFlag() { return GetAttribute(MsgAttribute::IsReceipt); }
bool TFidoMsgBase::GetFileRequestFlag() { return GetAttribute(MsgAttribute::FileRequest); }
bool TFidoMsgBase::GetReceivedFlag() { return GetAttribute(MsgAttribute::Received); }
bool TFidoMsgBase::GetPrivateFlag() { return GetAttribute(MsgAttribute::Private); }
