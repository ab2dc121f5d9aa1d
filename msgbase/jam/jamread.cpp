// Reading a message: the header with its subfields and the getters; the
// subfields give the control lines read before the text and the SEEN-BY and
// PATH lines read after it (jamtext.cpp).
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
  size_t have = 0;
  uint16_t error = 0;
  const uint8_t* bytes =
      HeaderBytes(offset, jam::kMsgHeaderSize + kFirstSubfieldRead, &have, &error);
  if (error != 0) return error;
  if (have < jam::kMsgHeaderSize) return JamErrNoHeader;
  std::copy_n(bytes, jam::kMsgHeaderSize, raw->Fixed.begin());
  const uint32_t wanted = GetU32(raw->Fixed.data() + jam::kMhSubfieldLength);
  size_t area = have - jam::kMsgHeaderSize;
  if (wanted > area && have >= jam::kMsgHeaderSize + kFirstSubfieldRead) {
    // More subfields than the block holds: read on, but never past the end
    // of the file, whatever the length field claims.
    const int64_t fileSize = FileSizeBytes(S.HeaderFile);
    const int64_t inFile = fileSize - static_cast<int64_t>(offset) - jam::kMsgHeaderSize;
    const int64_t total = std::min<int64_t>(wanted, inFile);
    if (total > static_cast<int64_t>(area)) {
      S.Walk.HeadersToEnd = false;  // the file holds more than the block took
      bytes = HeaderBytes(offset, jam::kMsgHeaderSize + static_cast<size_t>(total), &have, &error);
      if (error != 0) return error;
      if (have < jam::kMsgHeaderSize) return JamErrNoHeader;
      area = have - jam::kMsgHeaderSize;
    }
  }
  const size_t used = std::min<size_t>(wanted, area);
  raw->Subfields.assign(bytes + jam::kMsgHeaderSize, bytes + jam::kMsgHeaderSize + used);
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
  S.Trailer.clear();
  S.TextOffset = 0;
  S.TextEnd = -1;
  S.TextPos = 0;
}

void TJamMsgBase::ParseSubfields(const std::vector<uint8_t>& area) {
  auto line = [](std::string* lines, const char* prefix, const std::string& data) {
    *lines += prefix;
    *lines += CutText(data, kKludgeDataMax);
    *lines += '\r';
  };
  auto kludge = [&](const char* prefix, const std::string& data) {
    S.Kludges += '\x01';
    line(&S.Kludges, prefix, data);
  };
  std::string trailer;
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
      case jam::kSfFlags: kludge("FLAGS: ", data); break;
      case jam::kSfTzutc: kludge("TZUTC: ", data); break;
      // SEEN-BY and PATH stand after the text, as in a packet.
      case jam::kSfSeenBy: line(&trailer, "SEEN-BY: ", data); break;
      case jam::kSfPath: line(&trailer, "\x01PATH: ", data); break;
      default: break;
    }
  });
  if (!trailer.empty()) S.Trailer = "\r" + trailer;
  // The text cursor counts the control lines as negative positions, and the
  // lines after the text from behind its last byte.
  constexpr size_t kKludgeTotalMax = INT32_MAX / 2;
  if (S.Kludges.size() > kKludgeTotalMax) S.Kludges.resize(kKludgeTotalMax);
  if (S.Trailer.size() > kKludgeTotalMax) S.Trailer.resize(kKludgeTotalMax);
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

std::string TJamMsgBase::GetFromName() { return S.FromName; }
std::string TJamMsgBase::GetToName() { return S.ToName; }
std::string TJamMsgBase::GetSubject() { return S.Subject; }
// The control lines of the subfields, as the text gives them first.
std::string TJamMsgBase::GetHeaderKludges() { return S.Kludges; }
uint16_t TJamMsgBase::GetCost() { return static_cast<uint16_t>(Field(jam::kMhCost)); }
std::string TJamMsgBase::GetDateText() { return S.DateText; }
std::string TJamMsgBase::GetTimeText() { return S.TimeText; }
int32_t TJamMsgBase::GetReplyTo() { return static_cast<int32_t>(Field(jam::kMhReplyTo)); }
int32_t TJamMsgBase::GetReplyNext() { return static_cast<int32_t>(Field(jam::kMhFirstReply)); }
int32_t TJamMsgBase::GetNextSeeAlso() { return static_cast<int32_t>(Field(jam::kMhNextReply)); }
void TJamMsgBase::GetOrigAddr(FidoAddress& address) { address = S.OrigAddr; }
void TJamMsgBase::GetDestAddr(FidoAddress& address) { address = S.DestAddr; }
