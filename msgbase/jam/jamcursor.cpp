// Opening and closing the three files, the base lock, the index window and
// the message cursor.
#include <algorithm>
#include <climits>
#include <optional>

#include "msgbase/core/bytes.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

// The index window holds up to this many records, reloaded a few records
// before the one wanted so that stepping back stays inside it.
constexpr uint32_t kIndexWindowRecords = 500;
constexpr int64_t kIndexWindowBack = 30;
// Headers are read in blocks of this many bytes from the one wanted.
constexpr size_t kHeaderBlock = 65536;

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

void TJamMsgBase::AssignPath(const std::string& path) { S.BasePath = path; }

bool TJamMsgBase::BaseExists() { return FileExists(FileName(jam::kHeaderExt)); }

uint16_t TJamMsgBase::OpenBase() {
  uint16_t ignored = 0;
  CloseIfOpen(S.HeaderFile, &ignored);
  CloseIfOpen(S.TextFile, &ignored);
  CloseIfOpen(S.IndexFile, &ignored);
  S.LockCount = 0;
  S.BaseHeaderChanged = false;
  S.CurMsgNum = 0;
  ForgetIndexWindow();
  ForgetTextWindow();

  S.HeaderFile.Assign(FileName(jam::kHeaderExt));
  S.TextFile.Assign(FileName(jam::kTextExt));
  S.IndexFile.Assign(FileName(jam::kIndexExt));
  for (DosFile* file : {&S.HeaderFile, &S.TextFile, &S.IndexFile}) {
    file->SetMode(OpenAccess::ReadWrite);
  }

  uint16_t result = ResetRetry(S.HeaderFile, 1);
  if (result == 0) {
    uint32_t got = 0;
    result = ReadRecordsAt(S.HeaderFile, 0, S.BaseHeader.data(), jam::kBaseHeaderSize, &got);
    if (result == 0 && got < jam::kBaseHeaderSize) {
      // Messages would be appended inside the base header and overwritten
      // when it is written back.
      result = JamErrBadBaseHeader;
    }
    // Files of another kind, or random bytes, are no base whose counts and
    // numbers could be shown.
    if (result == 0 && GetU32(S.BaseHeader.data() + jam::kBhSignature) != jam::kSignature) {
      result = JamErrNotJam;
    }
  }
  S.SeenModCounter = BaseField(jam::kBhModCounter);
  if (result == 0) result = ResetRetry(S.TextFile, 1);
  if (result == 0) result = ResetRetry(S.IndexFile, jam::kIndexRecordSize);
  if (result != 0) {
    CloseIfOpen(S.HeaderFile, &ignored);
    CloseIfOpen(S.TextFile, &ignored);
    CloseIfOpen(S.IndexFile, &ignored);
  }
  return result;
}

uint16_t TJamMsgBase::CloseBase() {
  uint16_t result = 0;
  CloseIfOpen(S.HeaderFile, &result);
  CloseIfOpen(S.TextFile, &result);
  CloseIfOpen(S.IndexFile, &result);
  S.LockCount = 0;
  ForgetIndexWindow();
  ForgetTextWindow();
  return result;
}

uint32_t TJamMsgBase::BaseField(size_t offset) const {
  return GetU32(S.BaseHeader.data() + offset);
}

void TJamMsgBase::SetBaseField(size_t offset, uint32_t value) {
  PutU32(S.BaseHeader.data() + offset, value);
  S.BaseHeaderChanged = true;
}

uint16_t TJamMsgBase::AcquireLock() {
  if (S.LockCount > 0) {
    ++S.LockCount;
    return 0;
  }
  uint16_t result = LockRegionRetry(S.HeaderFile, 0, 1);
  if (result != 0) return result;
  // Another program may have changed the counters (or renumbered the base)
  // since we read them.
  std::array<uint8_t, jam::kBaseHeaderSize> fresh{};
  uint32_t got = 0;
  result = ReadRecordsAt(S.HeaderFile, 0, fresh.data(), jam::kBaseHeaderSize, &got);
  if (result == 0 && got < jam::kBaseHeaderSize) result = JamErrBadBaseHeader;
  if (result != 0) {
    UnlockRegion(S.HeaderFile, 0, 1);
    return result;
  }
  S.BaseHeader = fresh;
  S.BaseHeaderChanged = false;
  ForgetIndexWindow();
  S.SeenModCounter = BaseField(jam::kBhModCounter);
  S.LockCount = 1;
  return 0;
}

uint16_t TJamMsgBase::ReleaseLock() {
  if (S.LockCount > 1) {
    --S.LockCount;
    return 0;
  }
  if (S.LockCount == 0) return UnlockRegion(S.HeaderFile, 0, 1);
  S.LockCount = 0;
  // The counters go back while the lock is still held, so that the next
  // program taking it reads them complete.
  uint16_t result = 0;
  if (S.BaseHeaderChanged) {
    result = WriteRecordsAt(S.HeaderFile, 0, S.BaseHeader.data(), jam::kBaseHeaderSize);
    S.BaseHeaderChanged = false;
  }
  uint16_t unlocked = UnlockRegion(S.HeaderFile, 0, 1);
  return result != 0 ? result : unlocked;
}

bool TJamMsgBase::LockBase() { return AcquireLock() == 0; }
bool TJamMsgBase::UnlockBase() { return ReleaseLock() == 0; }

uint32_t TJamMsgBase::BaseMsgNum() const { return BaseField(jam::kBhBaseMsgNum); }

bool TJamMsgBase::ModCounterInFile(uint32_t* value) {
  uint8_t bytes[4] = {};
  uint32_t got = 0;
  if (ReadRecordsAt(S.HeaderFile, jam::kBhModCounter, bytes, 4, &got) != 0 || got != 4) {
    return false;
  }
  *value = GetU32(bytes);
  return true;
}

// The counter of the base header read at opening or locking, or the one a
// check read since.
TJamMsgBase::WalkView& TJamMsgBase::Walk() {
  if (!S.Walk.Known) {
    S.Walk.Known = true;
    S.Walk.ModCounter = S.SeenModCounter;
    const int64_t records = S.IndexFile.IsOpen() ? FileSizeRecords(S.IndexFile) : 0;
    S.Walk.IndexRecords = std::max<int64_t>(records, 0);
  }
  return S.Walk;
}

void TJamMsgBase::CheckWalk() {
  if (S.LockCount > 0) return;
  uint32_t counter = 0;
  const bool read = ModCounterInFile(&counter);
  // Unreadable: nothing is known for sure, the walk looks at the files anew.
  if (read && S.Walk.Known && counter == S.Walk.ModCounter) return;
  ForgetIndexWindow();
  S.SeenModCounter = read ? counter : S.SeenModCounter + 1;
}

const uint8_t* TJamMsgBase::HeaderBytes(uint32_t offset, size_t need, size_t* have,
                                        uint16_t* error) {
  *have = 0;
  *error = 0;
  WalkView& walk = Walk();
  const int64_t start = walk.HeadersStart;
  const int64_t end = start + static_cast<int64_t>(walk.Headers.size());
  if (offset < start || offset >= end ||
      (static_cast<size_t>(end - offset) < need && !walk.HeadersToEnd)) {
    // A block ends where the file ended when it was read: a header stored
    // behind it since, or one longer than the block, is read anew.
    const size_t wanted = std::max(kHeaderBlock, need);
    walk.Headers.resize(wanted);
    uint32_t got = 0;
    *error = ReadRecordsAt(S.HeaderFile, offset, walk.Headers.data(), static_cast<uint32_t>(wanted),
                           &got);
    walk.Headers.resize(*error == 0 ? got : 0);
    walk.HeadersStart = offset;
    walk.HeadersToEnd = got < wanted;
    if (*error != 0) return nullptr;
  }
  *have =
      static_cast<size_t>(walk.HeadersStart + static_cast<int64_t>(walk.Headers.size()) - offset);
  return walk.Headers.data() + (offset - walk.HeadersStart);
}

int64_t TJamMsgBase::HighNumber() {
  return static_cast<int64_t>(BaseMsgNum()) + Walk().IndexRecords - 1;
}

bool TJamMsgBase::InRange(int64_t number) {
  return number >= static_cast<int64_t>(BaseMsgNum()) && number <= HighNumber();
}

uint16_t TJamMsgBase::PositionIndexWindow(int64_t number, IndexEntry* entry, bool* have) {
  *have = false;
  int64_t rel = number - static_cast<int64_t>(BaseMsgNum());
  if (rel < 0) return 0;
  if (S.IndexCount == 0 || rel < S.IndexStart || rel >= S.IndexStart + S.IndexCount) {
    CheckWalk();
    int64_t start = std::max<int64_t>(rel - kIndexWindowBack, 0);
    S.IndexWindow.resize(static_cast<size_t>(kIndexWindowRecords) * jam::kIndexRecordSize);
    S.IndexCount = 0;
    uint32_t got = 0;
    if (uint16_t r =
            ReadRecordsAt(S.IndexFile, start, S.IndexWindow.data(), kIndexWindowRecords, &got)) {
      return r;
    }
    S.IndexStart = start;
    S.IndexCount = got;
    if (rel >= S.IndexStart + S.IndexCount) return 0;  // beyond the end of the index
  }
  const uint8_t* p = S.IndexWindow.data() + (rel - S.IndexStart) * jam::kIndexRecordSize;
  entry->ToCrc = GetU32(p + jam::kIxToCrc);
  entry->HeaderOffset = GetU32(p + jam::kIxHeaderOffset);
  *have = true;
  return 0;
}

std::optional<bool> TJamMsgBase::HeaderDeleted(uint32_t offset) {
  size_t have = 0;
  uint16_t error = 0;
  const uint8_t* fixed = HeaderBytes(offset, jam::kMsgHeaderSize, &have, &error);
  if (fixed == nullptr || have < jam::kMsgHeaderSize) return std::nullopt;
  return (GetU32(fixed + jam::kMhAttributes) & jam::kAttrDeleted) != 0;
}

// A header that cannot be read does not save a record marked deleted.
bool TJamMsgBase::IndexMarksDeleted(const IndexEntry& entry) {
  if (!entry.Deleted()) return false;
  if ((entry.HeaderOffset & 0x80000000u) != 0) return true;
  return HeaderDeleted(entry.HeaderOffset).value_or(true);
}

// Tools that thin a base (crashmaint) mark only the header; its index
// record still points at it.
bool TJamMsgBase::CountsAsDeleted(const IndexEntry& entry) {
  if (entry.Deleted()) return IndexMarksDeleted(entry);
  return HeaderDeleted(entry.HeaderOffset).value_or(false);
}

// A walk begins: it sees what other programs stored meanwhile.
void TJamMsgBase::SeekFrom(int32_t number) {
  CheckWalk();
  S.CurMsgNum = std::max<int64_t>(static_cast<int64_t>(number) - 1,
                                 static_cast<int64_t>(BaseMsgNum()) - 1);
  SeekNext();
}

void TJamMsgBase::SeekNext() {
  const int64_t base = BaseMsgNum();
  const int64_t high = HighNumber();
  S.CurMsgNum = std::max(S.CurMsgNum, base - 1);
  if (S.CurMsgNum <= high) ++S.CurMsgNum;
  while (S.CurMsgNum <= high) {
    IndexEntry entry;
    bool have = false;
    S.LastResult = PositionIndexWindow(S.CurMsgNum, &entry, &have);
    if (S.LastResult != 0) {
      S.CurMsgNum = high + 1;  // an unreadable index ends the walk
      return;
    }
    if (have && !CountsAsDeleted(entry)) return;
    ++S.CurMsgNum;
  }
}

void TJamMsgBase::SeekPrevious() {
  const int64_t base = BaseMsgNum();
  const int64_t high = HighNumber();
  S.CurMsgNum = std::min(S.CurMsgNum, high + 1);
  if (S.CurMsgNum >= base) --S.CurMsgNum;
  while (S.CurMsgNum >= base) {
    IndexEntry entry;
    bool have = false;
    S.LastResult = PositionIndexWindow(S.CurMsgNum, &entry, &have);
    if (S.LastResult != 0) {
      S.CurMsgNum = base - 1;
      return;
    }
    if (have && !CountsAsDeleted(entry)) return;
    --S.CurMsgNum;
  }
}

bool TJamMsgBase::Found() { return InRange(S.CurMsgNum); }
bool TJamMsgBase::PersonalFound() { return Found(); }

int32_t TJamMsgBase::GetMsgNumber() { return Found() ? ClampToI32(S.CurMsgNum) : 0; }
int32_t TJamMsgBase::GetMsgPosition() { return GetMsgNumber(); }
void TJamMsgBase::PutMsgPosition(int32_t position) { S.CurMsgNum = position; }

int32_t TJamMsgBase::GetHighMsgNumber() { return ClampToI32(std::max<int64_t>(HighNumber(), 0)); }

int32_t TJamMsgBase::CountMessages() {
  return ClampToI32(static_cast<int64_t>(BaseField(jam::kBhActiveMsgs)));
}

uint16_t TJamMsgBase::GetSubArea() { return 0; }
