// Opening and closing the three files, the base lock, the index window and
// the message cursor.
#include <algorithm>
#include <climits>

#include "msgbase/core/bytes.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

// The index window holds up to this many records, reloaded a few records
// before the one wanted so that stepping back stays inside it.
constexpr uint32_t IndexWindowRecords = 500;
constexpr int64_t IndexWindowBack = 30;

int32_t ClampToI32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void CloseIfOpen(DosFile& file, uint16_t* firstError) {
  if (!file.IsOpen()) return;
  uint16_t r = CloseFile(file);
  if (*firstError == 0) *firstError = r;
}

}  // namespace

TJamMsgBase::TJamMsgBase() = default;
TJamMsgBase::~TJamMsgBase() = default;

void TJamMsgBase::AssignPath(const std::string& path) { basePath_ = path.substr(0, 124); }

bool TJamMsgBase::BaseExists() { return FileExists(FileName(jam::HeaderExt)); }

uint16_t TJamMsgBase::OpenBase() {
  uint16_t ignored = 0;
  CloseIfOpen(headerFile_, &ignored);
  CloseIfOpen(textFile_, &ignored);
  CloseIfOpen(indexFile_, &ignored);
  lockCount_ = 0;
  baseHeaderChanged_ = false;
  curMsgNum_ = 0;
  ForgetIndexWindow();
  ForgetTextWindow();

  headerFile_.Assign(FileName(jam::HeaderExt));
  textFile_.Assign(FileName(jam::TextExt));
  indexFile_.Assign(FileName(jam::IndexExt));
  for (DosFile* file : {&headerFile_, &textFile_, &indexFile_}) {
    file->SetMode(OpenAccess::ReadWrite);
  }

  uint16_t result = ResetRetry(headerFile_, 1);
  if (result == 0) {
    uint32_t got = 0;
    result = ReadRecordsAt(headerFile_, 0, baseHeader_.data(), jam::BaseHeaderSize, &got);
    if (result == 0 && got < jam::BaseHeaderSize) {
      // Messages would be appended inside the base header and overwritten
      // when it is written back.
      result = ErrBadBaseHeader;
    }
  }
  if (result == 0) result = ResetRetry(textFile_, 1);
  if (result == 0) result = ResetRetry(indexFile_, jam::IndexRecordSize);
  if (result != 0) {
    CloseIfOpen(headerFile_, &ignored);
    CloseIfOpen(textFile_, &ignored);
    CloseIfOpen(indexFile_, &ignored);
  }
  return result;
}

uint16_t TJamMsgBase::CloseBase() {
  uint16_t result = 0;
  CloseIfOpen(headerFile_, &result);
  CloseIfOpen(textFile_, &result);
  CloseIfOpen(indexFile_, &result);
  lockCount_ = 0;
  ForgetIndexWindow();
  ForgetTextWindow();
  return result;
}

uint32_t TJamMsgBase::BaseField(size_t offset) const { return GetU32(baseHeader_.data() + offset); }

void TJamMsgBase::SetBaseField(size_t offset, uint32_t value) {
  PutU32(baseHeader_.data() + offset, value);
  baseHeaderChanged_ = true;
}

uint16_t TJamMsgBase::AcquireLock() {
  if (lockCount_ > 0) {
    ++lockCount_;
    return 0;
  }
  uint16_t result = LockRegionRetry(headerFile_, 0, 1);
  if (result != 0) return result;
  // Another program may have changed the counters (or renumbered the base)
  // since we read them.
  std::array<uint8_t, jam::BaseHeaderSize> fresh{};
  uint32_t got = 0;
  result = ReadRecordsAt(headerFile_, 0, fresh.data(), jam::BaseHeaderSize, &got);
  if (result == 0 && got < jam::BaseHeaderSize) result = ErrBadBaseHeader;
  if (result != 0) {
    UnlockRegion(headerFile_, 0, 1);
    return result;
  }
  baseHeader_ = fresh;
  baseHeaderChanged_ = false;
  ForgetIndexWindow();
  lockCount_ = 1;
  return 0;
}

uint16_t TJamMsgBase::ReleaseLock() {
  if (lockCount_ > 1) {
    --lockCount_;
    return 0;
  }
  if (lockCount_ == 0) return UnlockRegion(headerFile_, 0, 1);
  lockCount_ = 0;
  // The counters go back while the lock is still held, so that the next
  // program taking it reads them complete.
  uint16_t result = 0;
  if (baseHeaderChanged_) {
    result = WriteRecordsAt(headerFile_, 0, baseHeader_.data(), jam::BaseHeaderSize);
    baseHeaderChanged_ = false;
  }
  uint16_t unlocked = UnlockRegion(headerFile_, 0, 1);
  return result != 0 ? result : unlocked;
}

bool TJamMsgBase::LockBase() { return AcquireLock() == 0; }
bool TJamMsgBase::UnlockBase() { return ReleaseLock() == 0; }

uint32_t TJamMsgBase::BaseMsgNum() const { return BaseField(jam::BhBaseMsgNum); }

int64_t TJamMsgBase::HighNumber() {
  int64_t records = indexFile_.IsOpen() ? FileSizeRecords(indexFile_) : 0;
  if (records < 0) records = 0;
  return static_cast<int64_t>(BaseMsgNum()) + records - 1;
}

bool TJamMsgBase::InRange(int64_t number) {
  return number >= static_cast<int64_t>(BaseMsgNum()) && number <= HighNumber();
}

uint16_t TJamMsgBase::PositionIndexWindow(int64_t number, IndexEntry* entry, bool* have) {
  *have = false;
  int64_t rel = number - static_cast<int64_t>(BaseMsgNum());
  if (rel < 0) return 0;
  if (indexCount_ == 0 || rel < indexStart_ || rel >= indexStart_ + indexCount_) {
    int64_t start = std::max<int64_t>(rel - IndexWindowBack, 0);
    indexWindow_.resize(static_cast<size_t>(IndexWindowRecords) * jam::IndexRecordSize);
    indexCount_ = 0;
    uint32_t got = 0;
    if (uint16_t r =
            ReadRecordsAt(indexFile_, start, indexWindow_.data(), IndexWindowRecords, &got)) {
      return r;
    }
    indexStart_ = start;
    indexCount_ = got;
    if (rel >= indexStart_ + indexCount_) return 0;  // beyond the end of the index
  }
  const uint8_t* p = indexWindow_.data() + (rel - indexStart_) * jam::IndexRecordSize;
  entry->ToCrc = GetU32(p + jam::IxToCrc);
  entry->HeaderOffset = GetU32(p + jam::IxHeaderOffset);
  *have = true;
  return 0;
}

bool TJamMsgBase::CountsAsDeleted(const IndexEntry& entry) {
  if (!entry.Deleted()) return false;
  if ((entry.HeaderOffset & 0x80000000u) != 0) return true;
  std::array<uint8_t, jam::MsgHeaderSize> fixed{};
  uint32_t got = 0;
  if (ReadRecordsAt(headerFile_, entry.HeaderOffset, fixed.data(), jam::MsgHeaderSize, &got) != 0 ||
      got < jam::MsgHeaderSize) {
    return true;
  }
  return (GetU32(fixed.data() + jam::MhAttributes) & jam::AttrDeleted) != 0;
}

void TJamMsgBase::SeekFrom(int32_t number) {
  curMsgNum_ = std::max<int64_t>(static_cast<int64_t>(number) - 1,
                                 static_cast<int64_t>(BaseMsgNum()) - 1);
  SeekNext();
}

void TJamMsgBase::SeekNext() {
  const int64_t base = BaseMsgNum();
  const int64_t high = HighNumber();
  curMsgNum_ = std::max(curMsgNum_, base - 1);
  if (curMsgNum_ <= high) ++curMsgNum_;
  while (curMsgNum_ <= high) {
    IndexEntry entry;
    bool have = false;
    lastResult_ = PositionIndexWindow(curMsgNum_, &entry, &have);
    if (lastResult_ != 0) {
      curMsgNum_ = high + 1;  // an unreadable index ends the walk
      return;
    }
    if (have && !CountsAsDeleted(entry)) return;
    ++curMsgNum_;
  }
}

void TJamMsgBase::SeekPrevious() {
  const int64_t base = BaseMsgNum();
  const int64_t high = HighNumber();
  curMsgNum_ = std::min(curMsgNum_, high + 1);
  if (curMsgNum_ >= base) --curMsgNum_;
  while (curMsgNum_ >= base) {
    IndexEntry entry;
    bool have = false;
    lastResult_ = PositionIndexWindow(curMsgNum_, &entry, &have);
    if (lastResult_ != 0) {
      curMsgNum_ = base - 1;
      return;
    }
    if (have && !CountsAsDeleted(entry)) return;
    --curMsgNum_;
  }
}

bool TJamMsgBase::Found() { return InRange(curMsgNum_); }
bool TJamMsgBase::PersonalFound() { return Found(); }

int32_t TJamMsgBase::GetMsgNumber() { return Found() ? ClampToI32(curMsgNum_) : 0; }
int32_t TJamMsgBase::GetMsgPosition() { return GetMsgNumber(); }
void TJamMsgBase::PutMsgPosition(int32_t position) { curMsgNum_ = position; }

int32_t TJamMsgBase::GetHighMsgNumber() { return ClampToI32(std::max<int64_t>(HighNumber(), 0)); }

int32_t TJamMsgBase::CountMessages() {
  return ClampToI32(static_cast<int64_t>(BaseField(jam::BhActiveMsgs)));
}

uint16_t TJamMsgBase::GetSubArea() { return 0; }
