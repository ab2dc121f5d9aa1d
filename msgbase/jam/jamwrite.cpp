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

uint16_t TJamMsgBase::WriteFixedHeaderAt(uint32_t offset) {
  return WriteRecordsAt(S.HeaderFile, offset, S.Header.data(), jam::kMsgHeaderSize);
}

uint16_t TJamMsgBase::SaveMessage() {
  if (S.LastCharNotCr) {
    AppendChar(13);
    AppendChar(10);
  }
  PutU32(S.Header.data() + jam::kMhSignature, jam::kSignature);
  uint32_t kind = 0;
  switch (S.MailType) {
    case 0: kind = jam::kAttrTypeLocal; break;
    case 1: kind = jam::kAttrTypeEcho; break;
    case 2: kind = jam::kAttrTypeNet; break;
    default: break;
  }
  SetField(jam::kMhAttributes, Field(jam::kMhAttributes) | kind);
  PutU16(S.Header.data() + jam::kMhRevision, 1);
  SetField(jam::kMhDateProcessed, static_cast<uint32_t>(PackedToUnix(NowPacked())));
  SetField(jam::kMhDateWritten,
           static_cast<uint32_t>(DateTimeToUnix(FieldsFromDateTimeText(S.DateText, S.TimeText))));

  // The subfields: control lines in the order given, then the addressing.
  std::vector<uint8_t> subfields;
  for (const Subfield& s : S.ComposedSubfields) jam::AppendSubfield(&subfields, s.Id, s.Data);
  if (!S.ToName.empty()) jam::AppendSubfield(&subfields, jam::kSfReceiverName, S.ToName);
  if (!S.FromName.empty()) jam::AppendSubfield(&subfields, jam::kSfSenderName, S.FromName);
  if (!S.Subject.empty()) {
    jam::AppendSubfield(&subfields, GetFileRequestFlag() ? jam::kSfRequestedFile : jam::kSfSubject,
                        S.Subject);
  }
  if (!S.DestAddr.IsZero()) {
    jam::AppendSubfield(&subfields, jam::kSfDestAddress, AddressToText(S.DestAddr));
  }
  if (!S.OrigAddr.IsZero()) {
    jam::AppendSubfield(&subfields, jam::kSfOrigAddress, AddressToText(S.OrigAddr));
  }

  if (!LockBase()) return JamErrLockFailed;

  uint16_t result = 0;
  const int64_t textOffset = FileSizeBytes(S.TextFile);
  const int64_t headerOffset = FileSizeBytes(S.HeaderFile);
  // The new record goes right behind the last whole one; a size that
  // cannot be read must not put it over an existing record.
  const int64_t indexRecord = FileSizeRecords(S.IndexFile);
  const int64_t msgNum = static_cast<int64_t>(BaseMsgNum()) + indexRecord;
  if (textOffset < 0 || headerOffset < 0 || indexRecord < 0) {
    result = DosErrReadFault;
  } else if (textOffset + static_cast<int64_t>(S.Body.size()) > INT32_MAX ||
             headerOffset + static_cast<int64_t>(jam::kMsgHeaderSize + subfields.size()) >
                 INT32_MAX ||
             msgNum > INT32_MAX) {  // a number beyond it no seek reaches
    result = JamErrBaseFull;
  }
  if (result == 0) {
    SetField(jam::kMhTextOffset, static_cast<uint32_t>(textOffset));
    SetField(jam::kMhTextLength, static_cast<uint32_t>(S.Body.size()));
    SetField(jam::kMhMsgNum, static_cast<uint32_t>(msgNum));
    SetField(jam::kMhSubfieldLength, static_cast<uint32_t>(subfields.size()));
    result = SeekFile(S.TextFile, textOffset);
    if (result == 0 && !S.Body.empty()) {
      result = WriteRecords(S.TextFile, S.Body.data(), static_cast<uint32_t>(S.Body.size()));
    }
  }
  // The header goes before its index record: a save that fails half-way
  // never leaves an index record without its header.
  if (result == 0) {
    std::vector<uint8_t> record(S.Header.begin(), S.Header.end());
    record.insert(record.end(), subfields.begin(), subfields.end());
    result = WriteRecordsAt(S.HeaderFile, headerOffset, record.data(),
                            static_cast<uint32_t>(record.size()));
  }
  if (result == 0) {
    uint8_t entry[jam::kIndexRecordSize];
    PutU32(entry + jam::kIxToCrc, jam::NameCrc(S.ToName));
    PutU32(entry + jam::kIxHeaderOffset, static_cast<uint32_t>(headerOffset));
    result = WriteRecordsAt(S.IndexFile, indexRecord, entry, 1);
  }
  if (result == 0) {
    SetBaseField(jam::kBhActiveMsgs, BaseField(jam::kBhActiveMsgs) + 1);
    SetBaseField(jam::kBhModCounter, BaseField(jam::kBhModCounter) + 1);
  }
  const uint16_t unlocked = ReleaseLock();
  ForgetIndexWindow();
  ForgetTextWindow();
  if (result != 0) return result;
  S.CurMsgNum = msgNum;
  S.LoadedNumber = msgNum;
  S.LoadedOffset = static_cast<uint32_t>(headerOffset);
  return unlocked;
}

uint16_t TJamMsgBase::DeleteMessage() {
  if (!Found()) return JamErrNoMessage;
  if (!LockBase()) return JamErrLockFailed;
  ForgetIndexWindow();  // read the index as it is now, under the lock
  IndexEntry entry;
  bool have = false;
  uint16_t result = PositionIndexWindow(S.CurMsgNum, &entry, &have);
  // A header marked deleted whose index record still points at it (a
  // deletion cut short) gets its index record now.
  if (result == 0 && have && !IndexMarksDeleted(entry)) {
    result = LoadCurrentHeader(&entry);
    if (result == 0 && S.LoadedNumber != S.CurMsgNum) result = JamErrNoMessage;
    const bool wasDeleted = HasAttr(jam::kAttrDeleted);
    if (result == 0 && !wasDeleted) {
      SetAttr(jam::kAttrDeleted, true);
      result = WriteFixedHeaderAt(entry.HeaderOffset);
      if (result != 0) {
        SetAttr(jam::kAttrDeleted, false);
      } else {
        const uint32_t active = BaseField(jam::kBhActiveMsgs);
        SetBaseField(jam::kBhActiveMsgs, active > 0 ? active - 1 : 0);
        SetBaseField(jam::kBhModCounter, BaseField(jam::kBhModCounter) + 1);
      }
    }
    // Only this message's index record is written, so that records other
    // programs changed meanwhile stay as they are. A header already marked
    // (a deletion cut short) gets its index record now.
    if (result == 0) {
      uint8_t record[jam::kIndexRecordSize];
      PutU32(record + jam::kIxToCrc, jam::kDeletedIndexValue);
      PutU32(record + jam::kIxHeaderOffset, jam::kDeletedIndexValue);
      result =
          WriteRecordsAt(S.IndexFile, S.CurMsgNum - static_cast<int64_t>(BaseMsgNum()), record, 1);
      ForgetIndexWindow();
    }
  }
  const uint16_t unlocked = ReleaseLock();
  return result != 0 ? result : unlocked;
}

void TJamMsgBase::RewriteHeader() {
  if (!LockBase()) {
    S.LastResult = JamErrLockFailed;
    return;
  }
  ForgetIndexWindow();
  IndexEntry entry;
  bool have = false;
  S.LastResult = PositionIndexWindow(S.CurMsgNum, &entry, &have);
  // The header in memory goes back only over the header it was read from.
  if (S.LastResult == 0) {
    if (have && S.LoadedNumber == S.CurMsgNum && entry.HeaderOffset == S.LoadedOffset) {
      S.LastResult = WriteFixedHeaderAt(S.LoadedOffset);
    } else {
      S.LastResult = JamErrNoMessage;
    }
  }
  ReleaseLock();
}

uint16_t TJamMsgBase::CreateBase(uint16_t, uint16_t) {
  // An existing base keeps its counters and messages: creating it is done.
  if (BaseExists()) return 0;
  const size_t slash = S.BasePath.rfind('/');
  if (slash != std::string::npos && slash > 0) ForceDirectory(S.BasePath.substr(0, slash + 1));
  std::array<uint8_t, jam::kBaseHeaderSize> header{};
  PutU32(header.data() + jam::kBhSignature, jam::kSignature);
  PutU32(header.data() + jam::kBhDateCreated, static_cast<uint32_t>(PackedToUnix(NowPacked())));
  PutU32(header.data() + jam::kBhPasswordCrc, jam::kNoPassword);
  PutU32(header.data() + jam::kBhBaseMsgNum, 1);
  // The other three files first, never emptied (another program may be
  // creating the base at this moment); then the header file whole in one
  // step: the base exists from then on, complete, and a second creator
  // finds it there.
  uint16_t result = 0;
  for (const char* ext : {jam::kLastReadExt, jam::kTextExt, jam::kIndexExt}) {
    if (result == 0) result = WriteFileAt(FileName(ext), nullptr, 0, 0);
  }
  if (result == 0) {
    result = CreateWholeFile(FileName(jam::kHeaderExt), header.data(), jam::kBaseHeaderSize);
  }
  return result == DosErrFileExists ? 0 : result;
}
