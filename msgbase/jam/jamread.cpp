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
constexpr size_t FirstSubfieldRead = 4000;
// The text window: bytes read from the text file, starting a little before
// the reading position.
constexpr size_t TextWindowSize = 4001;
constexpr int64_t TextWindowBack = 80;
// Longest data taken into a control line, and into the names and subject.
constexpr size_t KludgeDataMax = 240;
constexpr size_t AddressTextMax = 128;
constexpr size_t NameMax = 65;
constexpr size_t SubjectMax = 100;
// A read fault, for headers that do not lie inside the header file.
constexpr uint16_t ErrNoHeader = 30;

}  // namespace

uint32_t TJamMsgBase::Field(size_t offset) const { return GetU32(header_.data() + offset); }
void TJamMsgBase::SetField(size_t offset, uint32_t value) { PutU32(header_.data() + offset, value); }

void TJamMsgBase::SetAttr(uint32_t bit, bool value) {
  uint32_t attrs = Field(jam::MhAttributes);
  SetField(jam::MhAttributes, value ? (attrs | bit) : (attrs & ~bit));
}

uint16_t TJamMsgBase::ReadRawHeader(uint32_t offset, RawHeader* raw) {
  std::vector<uint8_t> buffer(jam::MsgHeaderSize + FirstSubfieldRead);
  uint32_t got = 0;
  if (uint16_t r = ReadRecordsAt(headerFile_, offset, buffer.data(),
                                 static_cast<uint32_t>(buffer.size()), &got)) {
    return r;
  }
  if (got < jam::MsgHeaderSize) return ErrNoHeader;
  std::copy_n(buffer.begin(), jam::MsgHeaderSize, raw->Fixed.begin());
  const uint32_t wanted = GetU32(raw->Fixed.data() + jam::MhSubfieldLength);
  size_t have = got - jam::MsgHeaderSize;
  if (wanted > have && got == buffer.size()) {
    // More subfields than the first read took: read on, but never past the
    // end of the file, whatever the length field claims.
    const int64_t fileSize = FileSizeBytes(headerFile_);
    const int64_t inFile = fileSize - static_cast<int64_t>(offset) - jam::MsgHeaderSize;
    const int64_t total = std::min<int64_t>(wanted, inFile);
    if (total > static_cast<int64_t>(have)) {
      buffer.resize(jam::MsgHeaderSize + static_cast<size_t>(total));
      uint32_t more = 0;
      if (uint16_t r =
              ReadRecordsAt(headerFile_, static_cast<int64_t>(offset) + got, buffer.data() + got,
                            static_cast<uint32_t>(buffer.size() - got), &more)) {
        return r;
      }
      have += more;
    }
  }
  const size_t used = std::min<size_t>(wanted, have);
  raw->Subfields.assign(buffer.begin() + jam::MsgHeaderSize,
                        buffer.begin() + static_cast<std::ptrdiff_t>(jam::MsgHeaderSize + used));
  return 0;
}

void TJamMsgBase::ClearHeaderState() {
  header_.fill(0);
  loadedNumber_ = -1;
  loadedOffset_ = 0;
  fromName_.clear();
  toName_.clear();
  subject_.clear();
  dateText_.clear();
  timeText_.clear();
  origAddr_ = FidoAddress{};
  destAddr_ = FidoAddress{};
  kludges_.clear();
  textOffset_ = 0;
  textEnd_ = -1;
  textPos_ = 0;
}

void TJamMsgBase::ParseSubfields(const std::vector<uint8_t>& area) {
  auto kludge = [this](const char* prefix, const std::string& data) {
    kludges_ += '\x01';
    kludges_ += prefix;
    kludges_ += CutText(data, KludgeDataMax);
    kludges_ += '\r';
  };
  jam::ForEachSubfield(area, [&](uint16_t id, const std::string& data) {
    switch (id) {
      case jam::SfOrigAddress:
      case jam::SfDestAddress: {
        FidoAddress address;
        ParseAddressLenient(CutText(data, AddressTextMax), FidoAddress{}, &address);
        (id == jam::SfOrigAddress ? origAddr_ : destAddr_) = address;
        break;
      }
      case jam::SfSenderName: fromName_ = CutText(data, NameMax); break;
      case jam::SfReceiverName: toName_ = CutText(data, NameMax); break;
      case jam::SfSubject: subject_ = CutText(data, SubjectMax); break;
      case jam::SfAttachedFile:
        if (HasAttr(jam::AttrFileAttach)) subject_ = CutText(data, SubjectMax);
        break;
      case jam::SfRequestedFile:
        if (HasAttr(jam::AttrFileRequest)) subject_ = CutText(data, SubjectMax);
        break;
      case jam::SfMsgId: kludge("MSGID: ", data); break;
      case jam::SfReplyId: kludge("REPLY: ", data); break;
      case jam::SfPid: kludge("PID: ", data); break;
      case jam::SfTrace: kludge("Via ", data); break;
      case jam::SfKludge: kludge("", data); break;
      case jam::SfSeenBy: kludge("SEEN-BY: ", data); break;
      case jam::SfPath: kludge("PATH: ", data); break;
      case jam::SfFlags: kludge("FLAGS: ", data); break;
      default: break;
    }
  });
  // The text cursor counts the control lines as negative positions.
  constexpr size_t KludgeTotalMax = INT32_MAX / 2;
  if (kludges_.size() > KludgeTotalMax) kludges_.resize(KludgeTotalMax);
}

uint16_t TJamMsgBase::LoadCurrentHeader(IndexEntry* entryOut) {
  ClearHeaderState();
  if (!Found()) return ErrNoHeader;
  IndexEntry entry;
  bool have = false;
  if (uint16_t r = PositionIndexWindow(curMsgNum_, &entry, &have)) return r;
  if (!have) return ErrNoHeader;
  if (entryOut) *entryOut = entry;
  RawHeader raw;
  if (uint16_t r = ReadRawHeader(entry.HeaderOffset, &raw)) return r;
  header_ = raw.Fixed;
  loadedNumber_ = curMsgNum_;
  loadedOffset_ = entry.HeaderOffset;
  const DateTimeFields written =
      UnixToDateTime(static_cast<UnixTime>(Field(jam::MhDateWritten)));
  dateText_ = FormatDateTimePattern("DD.MM.YY", written);
  timeText_ = FormatDateTimePattern("HH:II", written);
  ParseSubfields(raw.Subfields);
  return 0;
}

void TJamMsgBase::ReadHeader() {
  LineWrapped = false;
  lastResult_ = LoadCurrentHeader(nullptr);
}

void TJamMsgBase::RewindText() {
  LineWrapped = false;
  ForgetTextWindow();
  // Only the part of the text that lies inside the text file is read.
  const int64_t offset = Field(jam::MhTextOffset);
  int64_t end = offset + static_cast<int64_t>(Field(jam::MhTextLength));
  const int64_t fileSize = textFile_.IsOpen() ? FileSizeBytes(textFile_) : -1;
  end = std::min(end, std::max<int64_t>(fileSize, 0));
  if (offset > INT32_MAX - 1 || end > INT32_MAX || end < offset) {
    textOffset_ = 0;
    textEnd_ = -1;
  } else {
    textOffset_ = static_cast<int32_t>(offset);
    textEnd_ = static_cast<int32_t>(end - 1);
  }
  textPos_ = kludges_.empty() ? textOffset_ : -static_cast<int32_t>(kludges_.size());
}

bool TJamMsgBase::TextEnded() {
  if (textPos_ < 0) return false;
  return textPos_ < textOffset_ || textPos_ > textEnd_;
}

uint8_t TJamMsgBase::NextTextChar() {
  if (textPos_ < 0) {
    const size_t back = static_cast<size_t>(-static_cast<int64_t>(textPos_));
    const uint8_t c = static_cast<uint8_t>(kludges_[kludges_.size() - back]);
    if (++textPos_ == 0) textPos_ = textOffset_;
    return c;
  }
  if (textPos_ < textOffset_ || textPos_ > textEnd_) return 0;
  const int64_t pos = textPos_;
  if (pos < textWindowStart_ || pos >= textWindowStart_ + static_cast<int64_t>(textWindowLen_)) {
    textWindow_.resize(TextWindowSize);
    textWindowLen_ = 0;
    textWindowStart_ = std::max<int64_t>(pos - TextWindowBack, 0);
    uint32_t got = 0;
    lastResult_ =
        ReadRecordsAt(textFile_, textWindowStart_, textWindow_.data(), TextWindowSize, &got);
    textWindowLen_ = lastResult_ == 0 ? got : 0;
    if (pos >= textWindowStart_ + static_cast<int64_t>(textWindowLen_)) {
      // Unreadable, or the file became shorter: the text ends here.
      textPos_ = textEnd_ + 1;
      return 0;
    }
  }
  ++textPos_;
  return textWindow_[static_cast<size_t>(pos - textWindowStart_)];
}

std::string TJamMsgBase::NextTextLine(uint16_t width) {
  if (TextEnded()) return std::string();
  LineCollector line(width, LineWrapped);
  LineWrapped = true;
  int32_t afterBlank = textPos_;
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
        afterBlank = textPos_;
        break;
      default:
        break;
    }
  }
  if (!endedByCr && line.Full() && !TextEnded() && line.HasBlank()) {
    line.CutAtLastBlank();
    textPos_ = afterBlank;
  }
  return line.Line();
}

int32_t TJamMsgBase::GetTextPos() { return textPos_; }

void TJamMsgBase::PutTextPos(int32_t position) {
  // A position before the control lines starts at their first byte.
  if (position < 0 && -static_cast<int64_t>(position) > static_cast<int64_t>(kludges_.size())) {
    position = kludges_.empty() ? textOffset_ : -static_cast<int32_t>(kludges_.size());
  }
  textPos_ = position;
}

std::string TJamMsgBase::GetFromName() { return fromName_; }
std::string TJamMsgBase::GetToName() { return toName_; }
std::string TJamMsgBase::GetSubject() { return subject_; }
uint16_t TJamMsgBase::GetCost() { return static_cast<uint16_t>(Field(jam::MhCost)); }
std::string TJamMsgBase::GetDateText() { return dateText_; }
std::string TJamMsgBase::GetTimeText() { return timeText_; }
int32_t TJamMsgBase::GetReplyTo() { return static_cast<int32_t>(Field(jam::MhReplyTo)); }
int32_t TJamMsgBase::GetReplyNext() { return static_cast<int32_t>(Field(jam::MhFirstReply)); }
int32_t TJamMsgBase::GetNextSeeAlso() { return static_cast<int32_t>(Field(jam::MhNextReply)); }
void TJamMsgBase::GetOrigAddr(FidoAddress& address) { address = origAddr_; }
void TJamMsgBase::GetDestAddr(FidoAddress& address) { address = destAddr_; }

bool TJamMsgBase::GetLocalFlag() { return HasAttr(jam::AttrLocal); }
bool TJamMsgBase::GetCrashFlag() { return HasAttr(jam::AttrCrash); }
bool TJamMsgBase::GetKillSentFlag() { return HasAttr(jam::AttrKillSent); }
bool TJamMsgBase::GetSentFlag() { return HasAttr(jam::AttrSent); }
bool TJamMsgBase::GetFileAttachFlag() { return HasAttr(jam::AttrFileAttach); }
bool TJamMsgBase::GetReceiptReqFlag() { return HasAttr(jam::AttrReceiptRequest); }
bool TJamMsgBase::GetAuditReqFlag() { return HasAttr(jam::AttrConfirmRequest); }
bool TJamMsgBase::GetIsReceiptFlag() { return false; }
bool TJamMsgBase::GetFileRequestFlag() { return HasAttr(jam::AttrFileRequest); }
bool TJamMsgBase::GetReceivedFlag() { return HasAttr(jam::AttrReceived); }
bool TJamMsgBase::GetPrivateFlag() { return HasAttr(jam::AttrPrivate); }
bool TJamMsgBase::GetDeletedFlag() { return HasAttr(jam::AttrDeleted); }
bool TJamMsgBase::GetEchoedFlag() { return true; }
