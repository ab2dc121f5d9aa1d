// Reading a message: the header with its subfields, the getters, and the
// text, control lines first, then the body from the text file.
#include <algorithm>
#include <climits>

#include "msgbase/core/address.h"
#include "msgbase/core/bytes.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"
#include "msgbase/jam/jammsgbase.h"
#include "msgbase/jam/jamsubfields.h"

namespace {

// One read gives the fixed header and this many bytes of subfields, enough
// for nearly every message; longer areas are read on.
constexpr size_t kFirstSubfieldRead = 4000;
// The text window: bytes read from the text file, starting a little before
// the reading position.
constexpr size_t kTextWindowSize = 4001;
constexpr int64_t kTextWindowBack = 80;
// Longest data taken into a control line and into an address.
constexpr size_t kKludgeDataMax = 240;
constexpr size_t kAddressTextMax = 128;

}  // namespace

uint32_t TJamMsgBase::Field(size_t offset) const { return GetU32(S.Header.data() + offset); }
void TJamMsgBase::SetField(size_t offset, uint32_t value) {
  PutU32(S.Header.data() + offset, value);
}

void TJamMsgBase::SetAttr(uint32_t bit, bool value) {
  uint32_t attrs = Field(jam::kMhAttributes);
  SetField(jam::kMhAttributes, value ? (attrs | bit) : (attrs & ~bit));
}

uint16_t TJamMsgBase::ReadRawHeader(uint32_t offset, RawHeader* raw) {
  std::vector<uint8_t> buffer(jam::kMsgHeaderSize + kFirstSubfieldRead);
  uint32_t got = 0;
  if (uint16_t r = ReadRecordsAt(S.HeaderFile, offset, buffer.data(),
                                 static_cast<uint32_t>(buffer.size()), &got)) {
    return r;
  }
  if (got < jam::kMsgHeaderSize) return JamErrNoHeader;
  std::copy_n(buffer.begin(), jam::kMsgHeaderSize, raw->Fixed.begin());
  const uint32_t wanted = GetU32(raw->Fixed.data() + jam::kMhSubfieldLength);
  size_t have = got - jam::kMsgHeaderSize;
  if (wanted > have && got == buffer.size()) {
    // More subfields than the first read took: read on, but never past the
    // end of the file, whatever the length field claims.
    const int64_t fileSize = FileSizeBytes(S.HeaderFile);
    const int64_t inFile = fileSize - static_cast<int64_t>(offset) - jam::kMsgHeaderSize;
    const int64_t total = std::min<int64_t>(wanted, inFile);
    if (total > static_cast<int64_t>(have)) {
      buffer.resize(jam::kMsgHeaderSize + static_cast<size_t>(total));
      uint32_t more = 0;
      if (uint16_t r =
              ReadRecordsAt(S.HeaderFile, static_cast<int64_t>(offset) + got, buffer.data() + got,
                            static_cast<uint32_t>(buffer.size() - got), &more)) {
        return r;
      }
      have += more;
    }
  }
  const size_t used = std::min<size_t>(wanted, have);
  raw->Subfields.assign(buffer.begin() + jam::kMsgHeaderSize,
                        buffer.begin() + static_cast<std::ptrdiff_t>(jam::kMsgHeaderSize + used));
  return 0;
}

void TJamMsgBase::ClearHeaderState() {
  S.Header.fill(0);
  S.LoadedNumber = -1;
  S.LoadedOffset = 0;
  S.FromName.clear();
  S.ToName.clear();
  S.Subject.clear();
  S.DateText.clear();
  S.TimeText.clear();
  S.OrigAddr = FidoAddress{};
  S.DestAddr = FidoAddress{};
  S.Kludges.clear();
  S.TextOffset = 0;
  S.TextEnd = -1;
  S.TextPos = 0;
}

void TJamMsgBase::ParseSubfields(const std::vector<uint8_t>& area) {
  auto kludge = [this](const char* prefix, const std::string& data) {
    S.Kludges += '\x01';
    S.Kludges += prefix;
    S.Kludges += CutText(data, kKludgeDataMax);
    S.Kludges += '\r';
  };
  jam::ForEachSubfield(area, [&](uint16_t id, const std::string& data) {
    switch (id) {
      case jam::kSfOrigAddress:
      case jam::kSfDestAddress: {
        FidoAddress address;
        ParseAddressLenient(CutText(data, kAddressTextMax), FidoAddress{}, &address);
        (id == jam::kSfOrigAddress ? S.OrigAddr : S.DestAddr) = address;
        break;
      }
      case jam::kSfSenderName: S.FromName = CutText(data, jam::kNameMax); break;
      case jam::kSfReceiverName: S.ToName = CutText(data, jam::kNameMax); break;
      case jam::kSfSubject: S.Subject = CutText(data, jam::kSubjectMax); break;
      case jam::kSfAttachedFile:
        if (HasAttr(jam::kAttrFileAttach)) S.Subject = CutText(data, jam::kSubjectMax);
        break;
      case jam::kSfRequestedFile:
        if (HasAttr(jam::kAttrFileRequest)) S.Subject = CutText(data, jam::kSubjectMax);
        break;
      case jam::kSfMsgId: kludge("MSGID: ", data); break;
      case jam::kSfReplyId: kludge("REPLY: ", data); break;
      case jam::kSfPid: kludge("PID: ", data); break;
      case jam::kSfTrace: kludge("Via ", data); break;
      case jam::kSfKludge: kludge("", data); break;
      case jam::kSfSeenBy: kludge("SEEN-BY: ", data); break;
      case jam::kSfPath: kludge("PATH: ", data); break;
      case jam::kSfFlags: kludge("FLAGS: ", data); break;
      default: break;
    }
  });
  // The text cursor counts the control lines as negative positions.
  constexpr size_t kKludgeTotalMax = INT32_MAX / 2;
  if (S.Kludges.size() > kKludgeTotalMax) S.Kludges.resize(kKludgeTotalMax);
}

uint16_t TJamMsgBase::LoadCurrentHeader(IndexEntry* entryOut) {
  ClearHeaderState();
  if (!Found()) return JamErrNoHeader;
  IndexEntry entry;
  bool have = false;
  if (uint16_t r = PositionIndexWindow(S.CurMsgNum, &entry, &have)) return r;
  if (!have) return JamErrNoHeader;
  if (entryOut) *entryOut = entry;
  RawHeader raw;
  if (uint16_t r = ReadRawHeader(entry.HeaderOffset, &raw)) return r;
  S.Header = raw.Fixed;
  S.LoadedNumber = S.CurMsgNum;
  S.LoadedOffset = entry.HeaderOffset;
  const DateTimeFields written =
      UnixToDateTime(static_cast<UnixTime>(Field(jam::kMhDateWritten)));
  S.DateText = FormatDateTimePattern("DD.MM.YY", written);
  S.TimeText = FormatDateTimePattern("HH:II", written);
  ParseSubfields(raw.Subfields);
  return 0;
}

void TJamMsgBase::ReadHeader() {
  LineWrapped = false;
  S.LastResult = LoadCurrentHeader(nullptr);
}

void TJamMsgBase::RewindText() {
  LineWrapped = false;
  ForgetTextWindow();
  // Only the part of the text that lies inside the text file is read.
  const int64_t offset = Field(jam::kMhTextOffset);
  int64_t end = offset + static_cast<int64_t>(Field(jam::kMhTextLength));
  const int64_t fileSize = S.TextFile.IsOpen() ? FileSizeBytes(S.TextFile) : -1;
  end = std::min(end, std::max<int64_t>(fileSize, 0));
  if (offset > INT32_MAX - 1 || end > INT32_MAX || end < offset) {
    S.TextOffset = 0;
    S.TextEnd = -1;
  } else {
    S.TextOffset = static_cast<int32_t>(offset);
    S.TextEnd = static_cast<int32_t>(end - 1);
  }
  S.TextPos = S.Kludges.empty() ? S.TextOffset : -static_cast<int32_t>(S.Kludges.size());
}

bool TJamMsgBase::TextEnded() {
  if (S.TextPos < 0) return false;
  return S.TextPos < S.TextOffset || S.TextPos > S.TextEnd;
}

uint8_t TJamMsgBase::NextTextChar() {
  if (S.TextPos < 0) {
    const size_t back = static_cast<size_t>(-static_cast<int64_t>(S.TextPos));
    const uint8_t c = static_cast<uint8_t>(S.Kludges[S.Kludges.size() - back]);
    if (++S.TextPos == 0) S.TextPos = S.TextOffset;
    return c;
  }
  if (S.TextPos < S.TextOffset || S.TextPos > S.TextEnd) return 0;
  const int64_t pos = S.TextPos;
  if (pos < S.TextWindowStart || pos >= S.TextWindowStart + static_cast<int64_t>(S.TextWindowLen)) {
    S.TextWindow.resize(kTextWindowSize);
    S.TextWindowLen = 0;
    S.TextWindowStart = std::max<int64_t>(pos - kTextWindowBack, 0);
    uint32_t got = 0;
    S.LastResult =
        ReadRecordsAt(S.TextFile, S.TextWindowStart, S.TextWindow.data(), kTextWindowSize, &got);
    S.TextWindowLen = S.LastResult == 0 ? got : 0;
    if (pos >= S.TextWindowStart + static_cast<int64_t>(S.TextWindowLen)) {
      // Unreadable, or the file became shorter: the text ends here.
      S.TextPos = S.TextEnd + 1;
      return 0;
    }
  }
  ++S.TextPos;
  return S.TextWindow[static_cast<size_t>(pos - S.TextWindowStart)];
}

std::string TJamMsgBase::NextTextLine(uint16_t width) {
  if (TextEnded()) return std::string();
  LineCollector line(width, LineWrapped);
  LineWrapped = true;
  int32_t afterBlank = S.TextPos;
  bool endedByCr = false;
  // The end test comes before each character, so the last byte of the text
  // ends up in a line and nothing is read ahead.
  while (!endedByCr && !line.Full() && !TextEnded()) {
    switch (line.Take(NextTextChar())) {
      case LineCollector::Took::Cr:
        endedByCr = true;
        LineWrapped = false;
        break;
      case LineCollector::Took::Blank:
        afterBlank = S.TextPos;
        break;
      default:
        break;
    }
  }
  if (!endedByCr && line.Full() && !TextEnded() && line.HasBlank()) {
    line.CutAtLastBlank();
    S.TextPos = afterBlank;
  }
  return line.Line();
}

int32_t TJamMsgBase::GetTextPos() { return S.TextPos; }

void TJamMsgBase::PutTextPos(int32_t position) {
  // A position before the control lines starts at their first byte.
  if (position < 0 && -static_cast<int64_t>(position) > static_cast<int64_t>(S.Kludges.size())) {
    position = S.Kludges.empty() ? S.TextOffset : -static_cast<int32_t>(S.Kludges.size());
  }
  S.TextPos = position;
}

std::string TJamMsgBase::GetFromName() { return S.FromName; }
std::string TJamMsgBase::GetToName() { return S.ToName; }
std::string TJamMsgBase::GetSubject() { return S.Subject; }
uint16_t TJamMsgBase::GetCost() { return static_cast<uint16_t>(Field(jam::kMhCost)); }
std::string TJamMsgBase::GetDateText() { return S.DateText; }
std::string TJamMsgBase::GetTimeText() { return S.TimeText; }
int32_t TJamMsgBase::GetReplyTo() { return static_cast<int32_t>(Field(jam::kMhReplyTo)); }
int32_t TJamMsgBase::GetReplyNext() { return static_cast<int32_t>(Field(jam::kMhFirstReply)); }
int32_t TJamMsgBase::GetNextSeeAlso() { return static_cast<int32_t>(Field(jam::kMhNextReply)); }
void TJamMsgBase::GetOrigAddr(FidoAddress& address) { address = S.OrigAddr; }
void TJamMsgBase::GetDestAddr(FidoAddress& address) { address = S.DestAddr; }
