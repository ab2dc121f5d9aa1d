// TFidoMsgBase: header fields and attributes, read from and written to
// whatever file MsgFile holds (the current message after ReadHeader, the
// new message after StartNewMessage).
#include "msgbase/core/fileio.h"
#include "msgbase/core/text.h"
#include "msgbase/fido/fidodate.h"
#include "msgbase/fido/fidomsgbase.h"

// Returns the bytes really read: fewer than count at the end of the file, 0 for a negative offset
// or a failed seek or read. Callers must check the count before they use the buffer.
uint32_t TFidoMsgBase::ReadBytesAt(int64_t offset, uint8_t* bytes, uint32_t count) {
  uint32_t got = 0;
  if (offset < 0 || !S.MsgFile->Seek(offset)) return 0;
  if (!S.MsgFile->Read(bytes, count, &got)) return 0;
  return got;
}

// Returns nothing to the caller. While a message is being composed a failure is kept in
// ComposeFailed, and SaveMessage then discards the whole message; without a temporary file a
// failed write leaves no trace.
void TFidoMsgBase::WriteBytesAt(int64_t offset, const uint8_t* bytes, uint32_t count) {
  bool ok = offset >= 0 && S.MsgFile->Seek(offset) && S.MsgFile->Write(bytes, count);
  if (!ok && S.TempOpen) S.ComposeFailed = true;
}

// A byte beyond the end reads as 0, so the fields missing from a cut header come out as zeros.
uint8_t TFidoMsgBase::ReadByteAt(int64_t offset) {
  uint8_t b = 0;
  return ReadBytesAt(offset, &b, 1) == 1 ? b : 0;
}

// Low byte first: 0x34, 0x12 gives 0x1234. The bytes are read one by one, so a word cut by the end
// of the file still keeps its low byte.
uint16_t TFidoMsgBase::ReadWordAt(int64_t offset) {
  return static_cast<uint16_t>(ReadByteAt(offset) + 256 * ReadByteAt(offset + 1));
}

// Ends at the first zero byte, at maxLen or at the end of the file, whichever comes first; a field
// filled to the last byte needs no terminator.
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

// Writes one byte more than the text has, so callers must cut the text to leave room for the zero.
// Bytes of the field behind it keep their old content.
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
  // The field holds 16 bits; higher bits of the number are dropped.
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
  // Kept besides the file because GetDateText answers from it and SaveMessage packs the written
  // date from it.
  S.DateText = CutText(date, 8);
  std::string part = FidoDatePart(date);
  // Written without a terminator: the 11 bytes end at offset 154, and a zero at 155 would wipe the
  // first digit of a time stored earlier.
  WriteBytesAt(fido::kDateOffset, reinterpret_cast<const uint8_t*>(part.data()),
               static_cast<uint32_t>(part.size()));
}

void TFidoMsgBase::PutTimeText(const std::string& time) {
  S.TimeText = CutText(time, 5);
  // Eight characters and the zero fill offsets 155 to 163, exactly the rest of the 20-byte field.
  WriteTextAt(fido::kTimeOffset, FidoTimePart(time));
}

std::string TFidoMsgBase::GetDateText() { return S.DateText; }
std::string TFidoMsgBase::GetTimeText() { return S.TimeText; }

// When the form is unknown this returns false and leaves DateText and TimeText as they were,
// possibly those of another message.
bool TFidoMsgBase::ParseDateField() {
  return ParseFidoDateField(ReadTextAt(fido::kDateOffset, 20), &S.DateText, &S.TimeText);
}

// Addresses as the header and the control lines gave them.

void TFidoMsgBase::GetOrigAddr(FidoAddress& address) { address = S.OrigAddr; }
void TFidoMsgBase::GetDestAddr(FidoAddress& address) { address = S.DestAddr; }

// Attributes: the FTS-0001 attribute word at offset 186, one byte at a time.

uint32_t TFidoMsgBase::AttributeWord(uint8_t byte) {
  return ReadByteAt(fido::kAttributeOffset + byte);
}

void TFidoMsgBase::SetAttributeWord(uint8_t byte, uint32_t value) {
  WriteByteAt(fido::kAttributeOffset + byte, static_cast<uint8_t>(value));
}

// True also without a current message. The attribute is ignored, since the answer depends on the
// file alone.
bool TFidoMsgBase::MessageFileGone(MsgAttribute) {
  return S.CurrentNumber <= 0 || !FileExists(MessagePath(S.CurrentNumber));
}
