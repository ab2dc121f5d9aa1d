// Opening, the header fields, the attributes, seeking, reading and the
// personal search of an Ezycom area.
#include "msgbase/ezycom/ezycommsgbase.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "msgbase/core/bytes.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"

using namespace ezycom;

void TEzycomMsgBase::AssignPath(const std::string& path) {
  // Four area digits, then the base directory, taken whole.
  S.Area = StrToIntDef0(path.substr(0, 4));
  S.BaseDir = AddBackslash(path.size() > 4 ? path.substr(4) : std::string());
  S.AreaDir = AreaValid(S.Area) ? ezycom::AreaDirectory(S.BaseDir, S.Area) : std::string();
}

std::string TEzycomMsgBase::HeaderPath() const {
  return AreaValid(S.Area) ? S.AreaDir + HeaderFileName(S.Area) : std::string();
}

std::string TEzycomMsgBase::TextPath() const {
  return AreaValid(S.Area) ? S.AreaDir + TextFileName(S.Area) : std::string();
}

std::string TEzycomMsgBase::BasePath(const char* name) const { return S.BaseDir + name; }

uint16_t TEzycomMsgBase::OpenBase() {
  CloseBase();
  S.Number = 0;
  S.HeaderNumber = 0;
  S.Found = false;
  if (!AreaValid(S.Area)) return EzycomErrAreaNumber;
  // A new area gets its files; a text file already there (or a header
  // file that only looked missing) keeps its contents.
  if (!FileExists(HeaderPath())) CreateAreaFiles();
  S.HeaderFile.Assign(HeaderPath());
  S.HeaderFile.SetMode(OpenAccess::ReadWrite);
  if (uint16_t error = ResetRetry(S.HeaderFile, kHeaderSize)) {
    CloseBase();
    return error;
  }
  S.TextFile.Assign(TextPath());
  S.TextFile.SetMode(OpenAccess::ReadOnly);
  if (uint16_t error = ResetRetry(S.TextFile, 1)) {
    CloseBase();
    return error;
  }
  if (uint16_t error = CheckPlausible()) {
    CloseBase();
    return error;
  }
  return 0;
}

uint16_t TEzycomMsgBase::CloseBase() {
  ForgetWalk();
  S.KnownTextSize = -1;
  if (S.HeaderFile.IsOpen()) CloseFile(S.HeaderFile);
  if (S.TextFile.IsOpen()) CloseFile(S.TextFile);
  return 0;
}

bool TEzycomMsgBase::BaseExists() { return AreaValid(S.Area) && FileExists(HeaderPath()); }

// Header fields.

void TEzycomMsgBase::PutDestAddr(const FidoAddress& a) {
  uint8_t* p = S.Header.data() + kOffDestAddr;
  PutU16(p, a.Zone);
  PutU16(p + 2, a.Net);
  PutU16(p + 4, a.Node);
  PutU16(p + 6, a.Point);
}

void TEzycomMsgBase::PutOrigAddr(const FidoAddress& a) {
  uint8_t* p = S.Header.data() + kOffOrigAddr;
  PutU16(p, a.Zone);
  PutU16(p + 2, a.Net);
  PutU16(p + 4, a.Node);
  PutU16(p + 6, a.Point);
}

void TEzycomMsgBase::GetDestAddr(FidoAddress& a) {
  const uint8_t* p = S.Header.data() + kOffDestAddr;
  a = FidoAddress{GetU16(p), GetU16(p + 2), GetU16(p + 4), GetU16(p + 6)};
}

void TEzycomMsgBase::GetOrigAddr(FidoAddress& a) {
  const uint8_t* p = S.Header.data() + kOffOrigAddr;
  a = FidoAddress{GetU16(p), GetU16(p + 2), GetU16(p + 4), GetU16(p + 6)};
}

void TEzycomMsgBase::PutFromName(const std::string& name) {
  PutString(S.Header.data() + kOffFromName, kNameCapacity, name);
}
void TEzycomMsgBase::PutToName(const std::string& name) {
  PutString(S.Header.data() + kOffToName, kNameCapacity, name);
}
void TEzycomMsgBase::PutSubject(const std::string& subject) {
  PutString(S.Header.data() + kOffSubject, kSubjectCapacity, subject);
}
std::string TEzycomMsgBase::GetFromName() {
  return GetString(S.Header.data() + kOffFromName, kNameCapacity);
}
std::string TEzycomMsgBase::GetToName() {
  return GetString(S.Header.data() + kOffToName, kNameCapacity);
}
std::string TEzycomMsgBase::GetSubject() {
  return GetString(S.Header.data() + kOffSubject, kSubjectCapacity);
}

void TEzycomMsgBase::PutCost(uint16_t cost) { PutU16(S.Header.data() + kOffCost, cost); }
uint16_t TEzycomMsgBase::GetCost() { return GetU16(S.Header.data() + kOffCost); }

void TEzycomMsgBase::PutReplyTo(int32_t number) {
  PutU16(S.Header.data() + kOffReplyTo, static_cast<uint16_t>(number));
}
void TEzycomMsgBase::PutReplyNext(int32_t number) {
  PutU16(S.Header.data() + kOffReplyNext, static_cast<uint16_t>(number));
}
int32_t TEzycomMsgBase::GetReplyTo() { return GetU16(S.Header.data() + kOffReplyTo); }
int32_t TEzycomMsgBase::GetReplyNext() { return GetU16(S.Header.data() + kOffReplyNext); }

void TEzycomMsgBase::PutDateText(const std::string& date) { S.DateText = CutText(date, 8); }
void TEzycomMsgBase::PutTimeText(const std::string& time) { S.TimeText = CutText(time, 5); }

std::string TEzycomMsgBase::GetDateText() {
  return PackedToDateText(GetU32(S.Header.data() + kOffWritten));
}
std::string TEzycomMsgBase::GetTimeText() {
  return PackedToTimeText(GetU32(S.Header.data() + kOffWritten)).substr(0, 5);
}

int32_t TEzycomMsgBase::GetMsgNumber() { return S.Number; }
int32_t TEzycomMsgBase::GetMsgPosition() { return S.Number; }

// A position set directly starts a walk of its own.
void TEzycomMsgBase::PutMsgPosition(int32_t position) {
  ForgetWalk();
  S.Number = position;
  S.Found = position >= 1 && position <= HeaderRecords();
}

uint16_t TEzycomMsgBase::GetSubArea() { return static_cast<uint16_t>(S.Area); }
void TEzycomMsgBase::PutMailType(uint8_t kind) { S.MailType = kind; }

// Attributes.

void TEzycomMsgBase::SetBit(size_t offset, uint8_t bit, bool value) {
  if (value) {
    S.Header[offset] = static_cast<uint8_t>(S.Header[offset] | bit);
  } else {
    S.Header[offset] = static_cast<uint8_t>(S.Header[offset] & ~bit);
  }
}

bool TEzycomMsgBase::GetBit(size_t offset, uint8_t bit) const {
  return (S.Header[offset] & bit) != 0;
}

// The echo mark lies in a different bit for echomail and netmail areas;
// local areas have none.
uint8_t TEzycomMsgBase::EchoBit() const {
  switch (S.MailType) {
    case MailTypeEcho:
      return kMsgEchoEchoed;
    case MailTypeNet:
      return kMsgNetEchoed;
    default:
      return 0;
  }
}

uint32_t TEzycomMsgBase::AttributeWord(uint8_t word) {
  return S.Header[word == 0 ? kOffMsgAttr : kOffNetAttr];
}

void TEzycomMsgBase::SetAttributeWord(uint8_t word, uint32_t value) {
  S.Header[word == 0 ? kOffMsgAttr : kOffNetAttr] = static_cast<uint8_t>(value);
}

bool TEzycomMsgBase::EchoMark(MsgAttribute) {
  uint8_t bit = EchoBit();
  return bit != 0 && GetBit(kOffMsgAttr, bit);
}

void TEzycomMsgBase::PutEcho(bool v) {
  if (uint8_t bit = EchoBit()) SetBit(kOffMsgAttr, bit, v);
}

// Seeking: every record is a message, and those marked deleted are passed
// over.

int32_t TEzycomMsgBase::HeaderRecords() {
  int64_t records = FileSizeRecords(S.HeaderFile);
  if (records < 0) return 0;
  return records > INT32_MAX ? INT32_MAX : static_cast<int32_t>(records);
}

namespace {

// Header records are read in blocks of this many, aligned to it.
constexpr int32_t kHeaderBlockRecords = 64;

}  // namespace

int32_t TEzycomMsgBase::WalkRecords() {
  if (S.WalkRecords < 0) S.WalkRecords = HeaderRecords();
  return S.WalkRecords;
}

void TEzycomMsgBase::ForgetWalk() {
  S.WalkRecords = -1;
  S.HeaderBlockFirst = 0;
}

uint16_t TEzycomMsgBase::ReadWalkRecord(int32_t number, std::array<uint8_t, kHeaderSize>* record) {
  if (number < 1) return DosErrReadFault;
  const auto have = static_cast<int32_t>(S.HeaderBlock.size() / kHeaderSize);
  if (S.HeaderBlockFirst == 0 || number < S.HeaderBlockFirst ||
      number >= S.HeaderBlockFirst + have) {
    const int32_t first = (number - 1) / kHeaderBlockRecords * kHeaderBlockRecords + 1;
    S.HeaderBlock.resize(static_cast<size_t>(kHeaderBlockRecords) * kHeaderSize);
    uint32_t got = 0;
    const uint16_t error =
        ReadRecordsAt(S.HeaderFile, first - 1, S.HeaderBlock.data(), kHeaderBlockRecords, &got);
    S.HeaderBlock.resize(error == 0 ? static_cast<size_t>(got) * kHeaderSize : 0);
    S.HeaderBlockFirst = error == 0 ? first : 0;
    if (error != 0) return error;
    if (number >= first + static_cast<int32_t>(got)) return DosErrReadFault;
  }
  std::copy_n(S.HeaderBlock.begin() + static_cast<std::ptrdiff_t>(number - S.HeaderBlockFirst) *
                                          static_cast<std::ptrdiff_t>(kHeaderSize),
              kHeaderSize, record->begin());
  return 0;
}

// A record that cannot be read counts as no message.
bool TEzycomMsgBase::Live(int32_t number) {
  std::array<uint8_t, kHeaderSize> record{};
  return ReadWalkRecord(number, &record) == 0 && !(record[kOffMsgAttr] & kMsgDeleted);
}

// A walk begins: it sees the area as it is now.
void TEzycomMsgBase::SeekFrom(int32_t number) {
  ForgetWalk();
  S.Number = number <= 0 ? 0 : number - 1;
  SeekNext();
  // Found nothing: a step back finds the last message below the number.
  if (!S.Found && number > 0) S.Number = number;
}

void TEzycomMsgBase::SeekNext() {
  // Past the last message the number stays, so a step back finds it. At
  // the end of the records the walk knows, it looks for ones saved since.
  int32_t n = S.Number;
  for (int32_t records = WalkRecords();; records = WalkRecords()) {
    for (; n < records; ++n) {
      if (Live(n + 1)) {
        S.Number = n + 1;
        S.Found = true;
        return;
      }
    }
    ForgetWalk();
    if (WalkRecords() <= records) break;
  }
  S.Found = false;
}

void TEzycomMsgBase::SeekPrevious() {
  // Below a number past the end lies the last message.
  if (S.Number > 0) {
    int32_t n = std::min(S.Number - 1, WalkRecords());
    while (n >= 1 && !Live(n)) --n;
    S.Number = n;
  }
  S.Found = S.Number >= 1;
}

bool TEzycomMsgBase::Found() { return S.Found; }

int32_t TEzycomMsgBase::GetHighMsgNumber() {
  if (!AreaValid(S.Area)) return 0;
  int32_t size = FileSizeByName(HeaderPath());
  return size < 0 ? 0 : size / static_cast<int32_t>(kHeaderSize);
}

int32_t TEzycomMsgBase::CountMessages() {
  constexpr uint32_t kChunk = 512;
  std::vector<uint8_t> chunk(kChunk * kHeaderSize);
  const int32_t records = HeaderRecords();
  int32_t live = 0;
  for (int32_t first = 0; first < records; first += kChunk) {
    uint32_t got = 0;
    if (ReadRecordsAt(S.HeaderFile, first, chunk.data(), kChunk, &got) != 0 || got == 0) break;
    for (uint32_t i = 0; i < got && first + static_cast<int32_t>(i) < records; ++i) {
      live += (chunk[i * kHeaderSize + kOffMsgAttr] & kMsgDeleted) ? 0 : 1;
    }
  }
  return live;
}

// Reading.

uint16_t TEzycomMsgBase::ReadRecord(int32_t number, std::array<uint8_t, kHeaderSize>* record) {
  uint32_t got = 0;
  uint16_t error = ReadRecordsAt(S.HeaderFile, number - 1, record->data(), 1, &got);
  return error != 0 ? error : (got == 1 ? 0 : DosErrReadFault);
}

void TEzycomMsgBase::ReadHeader() {
  // A number past the records the walk knows may be a message saved since.
  if (S.Number > WalkRecords()) ForgetWalk();
  if (S.Number < 1 || S.Number > WalkRecords()) return;
  LineWrapped = false;
  S.TextEnded = false;
  if (ReadWalkRecord(S.Number, &S.Header) == 0) {
    S.HeaderNumber = S.Number;
  } else {
    // A header that cannot be read reads as empty and is never written back.
    S.Header.fill(0);
    S.HeaderNumber = 0;
  }
}

void TEzycomMsgBase::RewindText() {
  S.Text.clear();
  S.TextPos = 0;
  S.TextEnded = false;
  LineWrapped = false;
  // The header is untrusted: a start outside the text file gives no text, a
  // length past its end gives what is there.
  S.TextZero = 0;
  int32_t start = GetI32(S.Header.data() + kOffTextStart);
  int32_t length = GetI32(S.Header.data() + kOffTextLength);
  if (S.KnownTextSize < 0 || int64_t{start} + length > S.KnownTextSize) {
    S.KnownTextSize = FileSizeBytes(S.TextFile);
  }
  const int64_t size = S.KnownTextSize;
  if (start < 0 || length <= 0 || size < 0 || start > size) return;
  uint32_t count = static_cast<uint32_t>(std::min<int64_t>(length, size - start));
  try {
    S.Text.resize(count);
  } catch (const std::bad_alloc&) {
    S.Text.clear();
    return;
  }
  uint32_t got = 0;
  if (ReadRecordsAt(S.TextFile, start, S.Text.data(), count, &got) != 0) got = 0;
  S.Text.resize(got);
  S.TextZero = static_cast<size_t>(FindZero(S.Text.data(), S.Text.size()) - S.Text.data());
}

// The bytes NextTextChar gives from the position: up to the next zero byte.
bool TEzycomMsgBase::TextInMemory(std::string_view* rest) {
  *rest = std::string_view();
  if (S.TextEnded || S.TextPos < 0 || static_cast<size_t>(S.TextPos) >= S.Text.size()) return true;
  const auto from = static_cast<size_t>(S.TextPos);
  size_t end = S.TextZero;
  if (end > S.Text.size() || from > end) {
    end = static_cast<size_t>(FindZero(S.Text.data() + from, S.Text.size() - from) - S.Text.data());
  }
  *rest = std::string_view(reinterpret_cast<const char*>(S.Text.data()) + from, end - from);
  return true;
}

void TEzycomMsgBase::SkipText(size_t n, bool ended) {
  S.TextPos += static_cast<int32_t>(n);
  if (ended) S.TextEnded = true;
}

uint8_t TEzycomMsgBase::NextTextChar() {
  if (S.TextPos < 0 || static_cast<size_t>(S.TextPos) >= S.Text.size() ||
      S.Text[static_cast<size_t>(S.TextPos)] == 0) {
    S.TextEnded = true;
    return 0;
  }
  return S.Text[static_cast<size_t>(S.TextPos++)];
}

bool TEzycomMsgBase::TextEnded() { return S.TextEnded; }

int32_t TEzycomMsgBase::GetTextPos() { return S.TextPos; }

void TEzycomMsgBase::PutTextPos(int32_t position) {
  int32_t end = static_cast<int32_t>(std::min<size_t>(S.Text.size(), INT32_MAX));
  S.TextPos = std::clamp(position, 0, end);
}

// The personal search: the next message addressed to one of two names that
// has not been received.

void TEzycomMsgBase::FindPersonalFirst(const std::string& name1, const std::string& name2) {
  S.Search1 = CutText(UpperText(name1), kNameCapacity);
  S.Search2 = CutText(UpperText(name2), kNameCapacity);
  S.Number = 0;
  FindPersonalNext();
}

void TEzycomMsgBase::FindPersonalNext() {
  int32_t high = GetHighMsgNumber();
  if (S.Number >= INT32_MAX - 1) {
    S.Found = false;
    return;
  }
  SeekFrom(S.Number + 1);
  while (S.Found && S.Number <= high) {
    ReadHeader();
    std::string to = UpperText(GetToName());
    if ((to == S.Search2 || to == S.Search1) && !GetReceivedFlag()) return;
    SeekNext();
  }
  S.Found = false;
}

bool TEzycomMsgBase::PersonalFound() { return S.Found; }
