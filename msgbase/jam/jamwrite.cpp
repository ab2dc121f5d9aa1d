// Changing a base: saving the new message, deleting, writing a changed
// header back, creating an empty base. Every change happens under the base
// lock; the counters reach the file when the outermost lock is released.
#include <algorithm>

#include "msgbase/core/address.h"
#include "msgbase/core/bytes.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/text.h"
#include "msgbase/jam/jammsgbase.h"
#include "msgbase/jam/jamsubfields.h"

namespace {

constexpr uint16_t ErrLockFailed = 5;
constexpr uint16_t ErrNoMessage = 2;
constexpr uint16_t ErrBaseFull = 39;  // offsets past what the 32-bit fields address
constexpr uint16_t ErrExists = 80;

}  // namespace

uint16_t TJamMsgBase::WriteFixedHeaderAt(uint32_t offset) {
  return WriteRecordsAt(headerFile_, offset, header_.data(), jam::MsgHeaderSize);
}

uint16_t TJamMsgBase::SaveMessage() {
  if (lastCharNotCr_) {
    AppendChar(13);
    AppendChar(10);
  }
  PutU32(header_.data() + jam::MhSignature, 0x004D414A);  // "JAM", 0
  uint32_t kind = 0;
  switch (mailType_) {
    case 0: kind = jam::AttrTypeLocal; break;
    case 1: kind = jam::AttrTypeEcho; break;
    case 2: kind = jam::AttrTypeNet; break;
    default: break;
  }
  SetField(jam::MhAttributes, Field(jam::MhAttributes) | kind);
  PutU16(header_.data() + jam::MhRevision, 1);
  SetField(jam::MhDateProcessed, static_cast<uint32_t>(PackedToUnix(NowPacked())));
  SetField(jam::MhDateWritten,
           static_cast<uint32_t>(DateTimeToUnix(FieldsFromDateTimeText(dateText_, timeText_))));

  // The subfields: control lines in the order given, then the addressing.
  std::vector<uint8_t> subfields;
  for (const Subfield& s : composedSubfields_) jam::AppendSubfield(&subfields, s.Id, s.Data);
  if (!toName_.empty()) jam::AppendSubfield(&subfields, jam::SfReceiverName, toName_);
  if (!fromName_.empty()) jam::AppendSubfield(&subfields, jam::SfSenderName, fromName_);
  if (!subject_.empty()) {
    jam::AppendSubfield(&subfields, GetFileRequestFlag() ? jam::SfRequestedFile : jam::SfSubject,
                        subject_);
  }
  if (!destAddr_.IsZero()) {
    jam::AppendSubfield(&subfields, jam::SfDestAddress, AddressToText(destAddr_));
  }
  if (!origAddr_.IsZero()) {
    jam::AppendSubfield(&subfields, jam::SfOrigAddress, AddressToText(origAddr_));
  }

  if (!LockBase()) return ErrLockFailed;

  uint16_t result = 0;
  const int64_t textOffset = FileSizeBytes(textFile_);
  const int64_t headerOffset = FileSizeBytes(headerFile_);
  // The new record goes right behind the last whole one; a size that
  // cannot be read must not put it over an existing record.
  const int64_t indexRecord = FileSizeRecords(indexFile_);
  const int64_t msgNum = static_cast<int64_t>(BaseMsgNum()) + indexRecord;
  if (textOffset < 0 || headerOffset < 0 || indexRecord < 0) {
    result = DosErrReadFault;
  } else if (textOffset + static_cast<int64_t>(body_.size()) > INT32_MAX ||
             headerOffset + static_cast<int64_t>(jam::MsgHeaderSize + subfields.size()) >
                 INT32_MAX ||
             msgNum > UINT32_MAX) {
    result = ErrBaseFull;
  }
  if (result == 0) {
    SetField(jam::MhTextOffset, static_cast<uint32_t>(textOffset));
    SetField(jam::MhTextLength, static_cast<uint32_t>(body_.size()));
    SetField(jam::MhMsgNum, static_cast<uint32_t>(msgNum));
    SetField(jam::MhSubfieldLength, static_cast<uint32_t>(subfields.size()));
    result = SeekFile(textFile_, textOffset);
    if (result == 0 && !body_.empty()) {
      result = WriteRecords(textFile_, body_.data(), static_cast<uint32_t>(body_.size()));
    }
  }
  // The header goes before its index record: a save that fails half-way
  // never leaves an index record without its header.
  if (result == 0) {
    std::vector<uint8_t> record(header_.begin(), header_.end());
    record.insert(record.end(), subfields.begin(), subfields.end());
    result = WriteRecordsAt(headerFile_, headerOffset, record.data(),
                            static_cast<uint32_t>(record.size()));
  }
  if (result == 0) {
    uint8_t entry[jam::IndexRecordSize];
    PutU32(entry + jam::IxToCrc, jam::NameCrc(toName_));
    PutU32(entry + jam::IxHeaderOffset, static_cast<uint32_t>(headerOffset));
    result = WriteRecordsAt(indexFile_, indexRecord, entry, 1);
  }
  if (result == 0) {
    SetBaseField(jam::BhActiveMsgs, BaseField(jam::BhActiveMsgs) + 1);
    SetBaseField(jam::BhModCounter, BaseField(jam::BhModCounter) + 1);
  }
  const uint16_t unlocked = ReleaseLock();
  ForgetIndexWindow();
  ForgetTextWindow();
  if (result != 0) return result;
  curMsgNum_ = msgNum;
  loadedNumber_ = msgNum;
  loadedOffset_ = static_cast<uint32_t>(headerOffset);
  return unlocked;
}

uint16_t TJamMsgBase::DeleteMessage() {
  if (!Found()) return ErrNoMessage;
  if (!LockBase()) return ErrLockFailed;
  ForgetIndexWindow();  // read the index as it is now, under the lock
  IndexEntry entry;
  bool have = false;
  uint16_t result = PositionIndexWindow(curMsgNum_, &entry, &have);
  if (result == 0 && have && !CountsAsDeleted(entry)) {
    result = LoadCurrentHeader(&entry);
    if (result == 0 && loadedNumber_ != curMsgNum_) result = ErrNoMessage;
    const bool wasDeleted = HasAttr(jam::AttrDeleted);
    if (result == 0 && !wasDeleted) {
      SetAttr(jam::AttrDeleted, true);
      result = WriteFixedHeaderAt(entry.HeaderOffset);
      if (result != 0) {
        SetAttr(jam::AttrDeleted, false);
      } else {
        const uint32_t active = BaseField(jam::BhActiveMsgs);
        SetBaseField(jam::BhActiveMsgs, active > 0 ? active - 1 : 0);
        SetBaseField(jam::BhModCounter, BaseField(jam::BhModCounter) + 1);
      }
    }
    // Only this message's index record is written, so that records other
    // programs changed meanwhile stay as they are. A header already marked
    // (a deletion cut short) gets its index record now.
    if (result == 0) {
      uint8_t record[jam::IndexRecordSize];
      PutU32(record + jam::IxToCrc, jam::DeletedIndexValue);
      PutU32(record + jam::IxHeaderOffset, jam::DeletedIndexValue);
      result =
          WriteRecordsAt(indexFile_, curMsgNum_ - static_cast<int64_t>(BaseMsgNum()), record, 1);
      ForgetIndexWindow();
    }
  }
  const uint16_t unlocked = ReleaseLock();
  return result != 0 ? result : unlocked;
}

void TJamMsgBase::RewriteHeader() {
  if (!LockBase()) {
    lastResult_ = ErrLockFailed;
    return;
  }
  ForgetIndexWindow();
  IndexEntry entry;
  bool have = false;
  lastResult_ = PositionIndexWindow(curMsgNum_, &entry, &have);
  // The header in memory goes back only over the header it was read from.
  if (lastResult_ == 0) {
    if (have && loadedNumber_ == curMsgNum_ && entry.HeaderOffset == loadedOffset_) {
      lastResult_ = WriteFixedHeaderAt(loadedOffset_);
    } else {
      lastResult_ = ErrNoMessage;
    }
  }
  ReleaseLock();
}

uint16_t TJamMsgBase::CreateBase(uint16_t, uint16_t) {
  // An existing base keeps its counters and messages.
  if (BaseExists()) return ErrExists;
  const size_t slash = basePath_.rfind('/');
  if (slash != std::string::npos && slash > 0) ForceDirectory(basePath_.substr(0, slash + 1));
  std::array<uint8_t, jam::BaseHeaderSize> header{};
  PutU32(header.data() + jam::BhSignature, 0x004D414A);  // "JAM", 0
  PutU32(header.data() + jam::BhDateCreated, static_cast<uint32_t>(PackedToUnix(NowPacked())));
  PutU32(header.data() + jam::BhPasswordCrc, jam::NoPassword);
  PutU32(header.data() + jam::BhBaseMsgNum, 1);
  uint16_t result = WriteFileAt(FileName(jam::HeaderExt), header.data(), jam::BaseHeaderSize, 0);
  for (const char* ext : {jam::LastReadExt, jam::TextExt, jam::IndexExt}) {
    if (result == 0) result = WriteFileAt(FileName(ext), nullptr, 0, 0);
  }
  return result;
}
