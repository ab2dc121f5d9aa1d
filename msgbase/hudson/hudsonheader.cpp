// The header of the current or the new message: reading it, its fields,
// addresses and attribute bits, and starting a new message.
#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/core/text.h"
#include "msgbase/hudson/hudsonmsgbase.h"

using namespace hudson;

namespace {

// MSGHDR.BBS records are read in blocks of this many, aligned to it.
constexpr int64_t kHeaderBlockRecords = 64;

}  // namespace

// Serves records from one cached block and reads the file only when the position lies outside it:
// position 70 loads the block starting at 64. A hit does not look at the file, so code that
// changes header records must keep the cache in step. Returns false, with the output untouched,
// when the read fails or the record does not exist.
bool THudsonMsgBase::ReadHeaderRecord(int64_t position, Header* header) {
  const auto have = static_cast<int64_t>(S.HeaderBlock.size() / kHdrSize);
  if (S.HeaderBlockFirst < 0 || position < S.HeaderBlockFirst ||
      position >= S.HeaderBlockFirst + have) {
    const int64_t first = position / kHeaderBlockRecords * kHeaderBlockRecords;
    S.HeaderBlock.resize(static_cast<size_t>(kHeaderBlockRecords) * kHdrSize);
    uint32_t got = 0;
    const uint16_t error =
        ReadRecordsAt(S.Hdr, first, S.HeaderBlock.data(), kHeaderBlockRecords, &got);
    // Shrinks the block to the records really read, since its size tells the next call how many
    // are valid. With 70 records in the file, the block at 64 keeps 6. After an error it is empty
    // and its first position is -1, which forces a new read.
    S.HeaderBlock.resize(error == 0 ? static_cast<size_t>(got) * kHdrSize : 0);
    S.HeaderBlockFirst = error == 0 ? first : -1;
    if (error != 0 || position >= first + got) return false;
  }
  std::copy_n(S.HeaderBlock.begin() +
                  static_cast<std::ptrdiff_t>((position - S.HeaderBlockFirst) * kHdrSize),
              kHdrSize, header->begin());
  return true;
}

// Loads the header of the current position. The points are reset first because the header record
// has no field for them. If there is no position or the seek fails, the old header and its
// position both stay.
void THudsonMsgBase::ReadHeader() {
  S.OrigPoint = 0;
  S.DestPoint = 0;
  if (S.Position < 0 || SeekRecord(static_cast<int32_t>(S.Position)) != 0) return;
  // Read into a local, so that a failed read leaves S.Header whole.
  Header fresh{};
  if (!ReadHeaderRecord(S.Position, &fresh)) {
    // The header keeps its content but belongs to no record any more.
    S.HeaderPosition = -1;
    return;
  }
  S.Header = fresh;
  S.HeaderPosition = S.Position;
}

// Resets the header, text buffer and points for a new message. It has to come before the Put
// methods and any text, since it wipes what they stored.
bool THudsonMsgBase::StartNewMessage() {
  S.WriteCursor = TextCursor{1, 0};
  std::fill(S.WriteText.begin(), S.WriteText.end(), 0);
  S.Header.fill(0);
  // The buffer no longer mirrors a stored record.
  S.HeaderPosition = -1;
  S.Echo = false;
  // Placeholders for fields the caller may never set; they follow the fill, which would erase
  // them.
  PutPascalString(S.Header.data() + hdr::kTime, hdr::kTimeCap, "00:00");
  PutPascalString(S.Header.data() + hdr::kDate, hdr::kDateCap, "00.00.00");
  PutPascalString(S.Header.data() + hdr::kTo, hdr::kNameCap, kBlankName);
  PutPascalString(S.Header.data() + hdr::kFrom, hdr::kNameCap, kBlankName);
  PutPascalString(S.Header.data() + hdr::kSubject, hdr::kSubjectCap, kBlankName);
  S.LastWasCr = true;
  S.TextOverflow = false;
  S.OrigPoint = 0;
  S.DestPoint = 0;
  return true;
}

// The zone is cut to its low 8 bits, as the header has one byte for it. A point has no header
// field, so for netmail it also goes into the text as a line of its own. The mail type must
// therefore be set before this call, and a second call with a point appends a second line.
void THudsonMsgBase::PutDestAddr(const FidoAddress& address) {
  S.Header[hdr::kDestZone] = static_cast<uint8_t>(address.Zone);
  PutU16(S.Header.data() + hdr::kDestNet, address.Net);
  PutU16(S.Header.data() + hdr::kDestNode, address.Node);
  S.DestPoint = address.Point;
  if (S.MailType == MailTypeNet && address.Point != 0) {
    AppendLine("\x01TOPT " + IntToText(address.Point));
  }
}

void THudsonMsgBase::PutOrigAddr(const FidoAddress& address) {
  S.Header[hdr::kOrigZone] = static_cast<uint8_t>(address.Zone);
  PutU16(S.Header.data() + hdr::kOrigNet, address.Net);
  PutU16(S.Header.data() + hdr::kOrigNode, address.Node);
  S.OrigPoint = address.Point;
  if (S.MailType == MailTypeNet && address.Point != 0) {
    // The literal is split because F is a hex digit: joined, \x01F would be read as the single
    // character 0x1F. The T of TOPT is not one, so that literal needs no split.
    AppendLine("\x01" "FMPT " + IntToText(address.Point));
  }
}

// The point comes from memory, not from the header, and is 0 right after ReadHeader.
void THudsonMsgBase::GetOrigAddr(FidoAddress& address) {
  address.Zone = S.Header[hdr::kOrigZone];
  address.Net = GetU16(S.Header.data() + hdr::kOrigNet);
  address.Node = GetU16(S.Header.data() + hdr::kOrigNode);
  address.Point = S.OrigPoint;
}

void THudsonMsgBase::GetDestAddr(FidoAddress& address) {
  address.Zone = S.Header[hdr::kDestZone];
  address.Net = GetU16(S.Header.data() + hdr::kDestNet);
  address.Node = GetU16(S.Header.data() + hdr::kDestNode);
  address.Point = S.DestPoint;
}

// Names beyond 35 characters lose their end.
void THudsonMsgBase::PutFromName(const std::string& name) {
  PutPascalString(S.Header.data() + hdr::kFrom, hdr::kNameCap, name);
}
void THudsonMsgBase::PutToName(const std::string& name) {
  PutPascalString(S.Header.data() + hdr::kTo, hdr::kNameCap, name);
}
void THudsonMsgBase::PutSubject(const std::string& subject) {
  PutPascalString(S.Header.data() + hdr::kSubject, hdr::kSubjectCap, subject);
}
std::string THudsonMsgBase::GetFromName() {
  return GetPascalString(S.Header.data() + hdr::kFrom, hdr::kNameCap);
}
std::string THudsonMsgBase::GetToName() {
  return GetPascalString(S.Header.data() + hdr::kTo, hdr::kNameCap);
}
std::string THudsonMsgBase::GetSubject() {
  return GetPascalString(S.Header.data() + hdr::kSubject, hdr::kSubjectCap);
}

void THudsonMsgBase::PutCost(uint16_t cost) { PutU16(S.Header.data() + hdr::kCost, cost); }
uint16_t THudsonMsgBase::GetCost() { return GetU16(S.Header.data() + hdr::kCost); }

// Only the low 16 bits are stored, so 65536 would become 0.
void THudsonMsgBase::PutReplyTo(int32_t number) {
  PutU16(S.Header.data() + hdr::kReplyTo, static_cast<uint16_t>(number));
}
void THudsonMsgBase::PutReplyNext(int32_t number) {
  PutU16(S.Header.data() + hdr::kReplyNext, static_cast<uint16_t>(number));
}
int32_t THudsonMsgBase::GetReplyTo() { return GetU16(S.Header.data() + hdr::kReplyTo); }
int32_t THudsonMsgBase::GetReplyNext() { return GetU16(S.Header.data() + hdr::kReplyNext); }
// Comes from the header buffer, not the current position: 0 after StartNewMessage, and the earlier
// number if ReadHeader could not load a record.
int32_t THudsonMsgBase::GetMsgNumber() { return GetU16(S.Header.data() + hdr::kNumber); }

// Padding on the left brings a short date to full width before the separators are forced:
// "3.07.96" becomes "03-07-96". The fixed subscripts rely on that width.
void THudsonMsgBase::PutDateText(const std::string& date) {
  std::string text = PadLeft(date, '0', hdr::kDateCap);
  text[2] = '-';
  text[5] = '-';
  PutPascalString(S.Header.data() + hdr::kDate, hdr::kDateCap, text);
}

// Works like the date: "9:05" is stored as "09:05".
void THudsonMsgBase::PutTimeText(const std::string& time) {
  std::string text = PadLeft(time, '0', hdr::kTimeCap);
  text[2] = ':';
  PutPascalString(S.Header.data() + hdr::kTime, hdr::kTimeCap, text);
}

std::string THudsonMsgBase::GetDateText() {
  return GetPascalString(S.Header.data() + hdr::kDate, hdr::kDateCap);
}
std::string THudsonMsgBase::GetTimeText() {
  return GetPascalString(S.Header.data() + hdr::kTime, hdr::kTimeCap);
}

// Word 0 is the message attribute byte; every other value selects the net attribute byte.
uint32_t THudsonMsgBase::AttributeWord(uint8_t word) {
  return S.Header[word == 0 ? hdr::kMsgAttr : hdr::kNetAttr];
}

// Replaces the whole byte and drops bits above 7, so a caller changing one bit must merge it with
// AttributeWord's value first.
void THudsonMsgBase::SetAttributeWord(uint8_t word, uint32_t value) {
  S.Header[word == 0 ? hdr::kMsgAttr : hdr::kNetAttr] = static_cast<uint8_t>(value);
}
