// Opening, the header fields, the attributes, seeking, reading and the
// personal search of an Ezycom area.
#include "msgbase/ezycom/ezycommsgbase.h"

#include <algorithm>
#include <climits>
#include <new>

#include "msgbase/core/bytes.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"

void TEzycomMsgBase::AssignPath(const std::string& path) {
  // Four area digits, then the base directory, taken whole.
  s_.area = StrToIntDef0(path.substr(0, 4));
  s_.baseDir = AddBackslash(path.size() > 4 ? path.substr(4) : std::string());
  s_.areaDir = EzyAreaValid(s_.area) ? EzyAreaDirectory(s_.baseDir, s_.area) : std::string();
}

std::string TEzycomMsgBase::HeaderPath() const {
  return EzyAreaValid(s_.area) ? s_.areaDir + EzyHeaderFileName(s_.area) : std::string();
}

std::string TEzycomMsgBase::TextPath() const {
  return EzyAreaValid(s_.area) ? s_.areaDir + EzyTextFileName(s_.area) : std::string();
}

std::string TEzycomMsgBase::BasePath(const char* name) const { return s_.baseDir + name; }

uint16_t TEzycomMsgBase::OpenBase() {
  CloseBase();
  s_.number = 0;
  s_.headerNumber = 0;
  s_.found = false;
  if (!EzyAreaValid(s_.area)) return EzyErrAreaNumber;
  // A new area gets its files; a text file already there (or a header
  // file that only looked missing) keeps its contents.
  if (!FileExists(HeaderPath())) CreateAreaFiles(/*empty=*/false);
  s_.headerFile.Assign(HeaderPath());
  s_.headerFile.SetMode(OpenAccess::ReadWrite);
  if (uint16_t error = ResetRetry(s_.headerFile, EzyHeaderSize)) {
    CloseBase();
    return error;
  }
  s_.textFile.Assign(TextPath());
  s_.textFile.SetMode(OpenAccess::ReadOnly);
  if (uint16_t error = ResetRetry(s_.textFile, 1)) {
    CloseBase();
    return error;
  }
  return 0;
}

uint16_t TEzycomMsgBase::CloseBase() {
  if (s_.headerFile.IsOpen()) CloseFile(s_.headerFile);
  if (s_.textFile.IsOpen()) CloseFile(s_.textFile);
  return 0;
}

bool TEzycomMsgBase::BaseExists() { return EzyAreaValid(s_.area) && FileExists(HeaderPath()); }

// Header fields.

void TEzycomMsgBase::PutDestAddr(const FidoAddress& a) {
  uint8_t* p = s_.header.data() + EzyOffDestAddr;
  PutU16(p, a.Zone);
  PutU16(p + 2, a.Net);
  PutU16(p + 4, a.Node);
  PutU16(p + 6, a.Point);
}

void TEzycomMsgBase::PutOrigAddr(const FidoAddress& a) {
  uint8_t* p = s_.header.data() + EzyOffOrigAddr;
  PutU16(p, a.Zone);
  PutU16(p + 2, a.Net);
  PutU16(p + 4, a.Node);
  PutU16(p + 6, a.Point);
}

void TEzycomMsgBase::GetDestAddr(FidoAddress& a) {
  const uint8_t* p = s_.header.data() + EzyOffDestAddr;
  a = FidoAddress{GetU16(p), GetU16(p + 2), GetU16(p + 4), GetU16(p + 6)};
}

void TEzycomMsgBase::GetOrigAddr(FidoAddress& a) {
  const uint8_t* p = s_.header.data() + EzyOffOrigAddr;
  a = FidoAddress{GetU16(p), GetU16(p + 2), GetU16(p + 4), GetU16(p + 6)};
}

void TEzycomMsgBase::PutFromName(const std::string& name) {
  EzyPutString(s_.header.data() + EzyOffFromName, EzyNameCapacity, name);
}
void TEzycomMsgBase::PutToName(const std::string& name) {
  EzyPutString(s_.header.data() + EzyOffToName, EzyNameCapacity, name);
}
void TEzycomMsgBase::PutSubject(const std::string& subject) {
  EzyPutString(s_.header.data() + EzyOffSubject, EzySubjectCapacity, subject);
}
std::string TEzycomMsgBase::GetFromName() {
  return EzyGetString(s_.header.data() + EzyOffFromName, EzyNameCapacity);
}
std::string TEzycomMsgBase::GetToName() {
  return EzyGetString(s_.header.data() + EzyOffToName, EzyNameCapacity);
}
std::string TEzycomMsgBase::GetSubject() {
  return EzyGetString(s_.header.data() + EzyOffSubject, EzySubjectCapacity);
}

void TEzycomMsgBase::PutCost(uint16_t cost) { PutU16(s_.header.data() + EzyOffCost, cost); }
uint16_t TEzycomMsgBase::GetCost() { return GetU16(s_.header.data() + EzyOffCost); }

void TEzycomMsgBase::PutReplyTo(int32_t number) {
  PutU16(s_.header.data() + EzyOffReplyTo, static_cast<uint16_t>(number));
}
void TEzycomMsgBase::PutReplyNext(int32_t number) {
  PutU16(s_.header.data() + EzyOffReplyNext, static_cast<uint16_t>(number));
}
int32_t TEzycomMsgBase::GetReplyTo() { return GetU16(s_.header.data() + EzyOffReplyTo); }
int32_t TEzycomMsgBase::GetReplyNext() { return GetU16(s_.header.data() + EzyOffReplyNext); }

void TEzycomMsgBase::PutDateText(const std::string& date) { s_.dateText = CutText(date, 8); }
void TEzycomMsgBase::PutTimeText(const std::string& time) { s_.timeText = CutText(time, 5); }

std::string TEzycomMsgBase::GetDateText() {
  return PackedToDateText(GetU32(s_.header.data() + EzyOffWritten));
}
std::string TEzycomMsgBase::GetTimeText() {
  return PackedToTimeText(GetU32(s_.header.data() + EzyOffWritten)).substr(0, 5);
}

int32_t TEzycomMsgBase::GetMsgNumber() { return s_.number; }
int32_t TEzycomMsgBase::GetMsgPosition() { return s_.number; }

void TEzycomMsgBase::PutMsgPosition(int32_t position) {
  s_.number = position;
  s_.found = position >= 1 && position <= HeaderRecords();
}

uint16_t TEzycomMsgBase::GetSubArea() { return static_cast<uint16_t>(s_.area); }
void TEzycomMsgBase::PutMailType(uint8_t kind) { s_.mailType = kind; }

// Attributes.

void TEzycomMsgBase::SetBit(size_t offset, uint8_t bit, bool value) {
  if (value) {
    s_.header[offset] = static_cast<uint8_t>(s_.header[offset] | bit);
  } else {
    s_.header[offset] = static_cast<uint8_t>(s_.header[offset] & ~bit);
  }
}

bool TEzycomMsgBase::GetBit(size_t offset, uint8_t bit) const {
  return (s_.header[offset] & bit) != 0;
}

// The echo mark lies in a different bit for echomail and netmail areas;
// local areas have none.
uint8_t TEzycomMsgBase::EchoBit() const {
  switch (s_.mailType) {
    case MailTypeEcho:
      return EzyMsgEchoEchoed;
    case MailTypeNet:
      return EzyMsgNetEchoed;
    default:
      return 0;
  }
}

void TEzycomMsgBase::PutLocalFlag(bool v) { SetBit(EzyOffMsgAttr, EzyMsgLocal, v); }
void TEzycomMsgBase::PutReceivedFlag(bool v) { SetBit(EzyOffMsgAttr, EzyMsgReceived, v); }
void TEzycomMsgBase::PutPrivateFlag(bool v) { SetBit(EzyOffMsgAttr, EzyMsgPrivate, v); }
void TEzycomMsgBase::PutCrashFlag(bool v) { SetBit(EzyOffNetAttr, EzyNetCrash, v); }
void TEzycomMsgBase::PutKillSentFlag(bool v) { SetBit(EzyOffNetAttr, EzyNetKillSent, v); }
void TEzycomMsgBase::PutSentFlag(bool v) { SetBit(EzyOffNetAttr, EzyNetSent, v); }
void TEzycomMsgBase::PutFileAttachFlag(bool v) { SetBit(EzyOffNetAttr, EzyNetFileAttach, v); }
void TEzycomMsgBase::PutReceiptReqFlag(bool v) { SetBit(EzyOffNetAttr, EzyNetReceiptRequest, v); }
void TEzycomMsgBase::PutAuditReqFlag(bool) {}  // not stored in this format
void TEzycomMsgBase::PutIsReceiptFlag(bool v) { SetBit(EzyOffNetAttr, EzyNetIsReceipt, v); }
void TEzycomMsgBase::PutFileRequestFlag(bool v) { SetBit(EzyOffNetAttr, EzyNetFileRequest, v); }
void TEzycomMsgBase::PutEcho(bool v) {
  if (uint8_t bit = EchoBit()) SetBit(EzyOffMsgAttr, bit, v);
}

bool TEzycomMsgBase::GetLocalFlag() { return GetBit(EzyOffMsgAttr, EzyMsgLocal); }
bool TEzycomMsgBase::GetCrashFlag() { return GetBit(EzyOffNetAttr, EzyNetCrash); }
bool TEzycomMsgBase::GetKillSentFlag() { return GetBit(EzyOffNetAttr, EzyNetKillSent); }
bool TEzycomMsgBase::GetSentFlag() { return GetBit(EzyOffNetAttr, EzyNetSent); }
bool TEzycomMsgBase::GetFileAttachFlag() { return GetBit(EzyOffNetAttr, EzyNetFileAttach); }
bool TEzycomMsgBase::GetReceiptReqFlag() { return GetBit(EzyOffNetAttr, EzyNetReceiptRequest); }
bool TEzycomMsgBase::GetAuditReqFlag() { return false; }
bool TEzycomMsgBase::GetIsReceiptFlag() { return GetBit(EzyOffNetAttr, EzyNetIsReceipt); }
bool TEzycomMsgBase::GetFileRequestFlag() { return GetBit(EzyOffNetAttr, EzyNetFileRequest); }
bool TEzycomMsgBase::GetReceivedFlag() { return GetBit(EzyOffMsgAttr, EzyMsgReceived); }
bool TEzycomMsgBase::GetPrivateFlag() { return GetBit(EzyOffMsgAttr, EzyMsgPrivate); }
bool TEzycomMsgBase::GetDeletedFlag() { return GetBit(EzyOffMsgAttr, EzyMsgDeleted); }
bool TEzycomMsgBase::GetEchoedFlag() {
  uint8_t bit = EchoBit();
  return bit != 0 && GetBit(EzyOffMsgAttr, bit);
}

// Seeking: every record is a message, deleted ones included.

int32_t TEzycomMsgBase::HeaderRecords() {
  int64_t records = FileSizeRecords(s_.headerFile);
  if (records < 0) return 0;
  return records > INT32_MAX ? INT32_MAX : static_cast<int32_t>(records);
}

void TEzycomMsgBase::SeekFrom(int32_t number) {
  s_.number = number <= 0 ? 0 : number - 1;
  SeekNext();
}

void TEzycomMsgBase::SeekNext() {
  s_.found = true;
  if (HeaderRecords() > s_.number) {
    ++s_.number;
  } else {
    s_.found = false;
  }
}

void TEzycomMsgBase::SeekPrevious() {
  // Below a number past the end lies the last message.
  if (s_.number > 0) s_.number = std::min(s_.number - 1, HeaderRecords());
  s_.found = s_.number >= 1;
}

bool TEzycomMsgBase::Found() { return s_.found; }

int32_t TEzycomMsgBase::GetHighMsgNumber() {
  if (!EzyAreaValid(s_.area)) return 0;
  int32_t size = FileSizeByName(HeaderPath());
  return size < 0 ? 0 : size / static_cast<int32_t>(EzyHeaderSize);
}

int32_t TEzycomMsgBase::CountMessages() { return HeaderRecords(); }

// Reading.

uint16_t TEzycomMsgBase::ReadRecord(int32_t number, std::array<uint8_t, EzyHeaderSize>* record) {
  uint32_t got = 0;
  uint16_t error = ReadRecordsAt(s_.headerFile, number - 1, record->data(), 1, &got);
  return error != 0 ? error : (got == 1 ? 0 : DosErrReadFault);
}

void TEzycomMsgBase::ReadHeader() {
  if (s_.number < 1 || s_.number > HeaderRecords()) return;
  LineWrapped = false;
  s_.textEnded = false;
  if (ReadRecord(s_.number, &s_.header) == 0) {
    s_.headerNumber = s_.number;
  } else {
    // A header that cannot be read reads as empty and is never written back.
    s_.header.fill(0);
    s_.headerNumber = 0;
  }
}

void TEzycomMsgBase::RewindText() {
  s_.text.clear();
  s_.textPos = 0;
  s_.textEnded = false;
  LineWrapped = false;
  // The header is untrusted: a start outside the text file gives no text, a
  // length past its end gives what is there.
  int32_t start = GetI32(s_.header.data() + EzyOffTextStart);
  int32_t length = GetI32(s_.header.data() + EzyOffTextLength);
  int64_t size = FileSizeBytes(s_.textFile);
  if (start < 0 || length <= 0 || size < 0 || start > size) return;
  uint32_t count = static_cast<uint32_t>(std::min<int64_t>(length, size - start));
  try {
    s_.text.resize(count);
  } catch (const std::bad_alloc&) {
    s_.text.clear();
    return;
  }
  uint32_t got = 0;
  if (ReadRecordsAt(s_.textFile, start, s_.text.data(), count, &got) != 0) got = 0;
  s_.text.resize(got);
}

uint8_t TEzycomMsgBase::NextTextChar() {
  if (s_.textPos < 0 || static_cast<size_t>(s_.textPos) >= s_.text.size() ||
      s_.text[static_cast<size_t>(s_.textPos)] == 0) {
    s_.textEnded = true;
    return 0;
  }
  return s_.text[static_cast<size_t>(s_.textPos++)];
}

bool TEzycomMsgBase::TextEnded() { return s_.textEnded; }

int32_t TEzycomMsgBase::GetTextPos() { return s_.textPos; }

void TEzycomMsgBase::PutTextPos(int32_t position) {
  int32_t end = static_cast<int32_t>(std::min<size_t>(s_.text.size(), INT32_MAX));
  s_.textPos = std::clamp(position, 0, end);
}

// The personal search: the next message addressed to one of two names that
// has not been received.

void TEzycomMsgBase::FindPersonalFirst(const std::string& name1, const std::string& name2) {
  s_.search1 = CutText(UpperText(name1), EzyNameCapacity);
  s_.search2 = CutText(UpperText(name2), EzyNameCapacity);
  s_.number = 0;
  FindPersonalNext();
}

void TEzycomMsgBase::FindPersonalNext() {
  int32_t high = GetHighMsgNumber();
  if (s_.number >= INT32_MAX - 1) {
    s_.found = false;
    return;
  }
  SeekFrom(s_.number + 1);
  while (s_.found && s_.number <= high) {
    ReadHeader();
    std::string to = UpperText(GetToName());
    if ((to == s_.search2 || to == s_.search1) && !GetReceivedFlag()) return;
    SeekNext();
  }
  s_.found = false;
}

bool TEzycomMsgBase::PersonalFound() { return s_.found; }
