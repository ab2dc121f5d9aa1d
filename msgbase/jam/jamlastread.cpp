// Last-read records in base.jlr: one 16-byte record per user key, in any
// order. The reader uses key 0.
#include "msgbase/core/bytes.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

constexpr uint32_t SearchBlockRecords = 100;

}  // namespace

uint16_t TJamMsgBase::FindLastReadRecord(DosFile& file, uint32_t user, int64_t* index) {
  *index = -1;
  std::vector<uint8_t> block(SearchBlockRecords * jam::LastReadRecordSize);
  for (int64_t start = 0;; start += SearchBlockRecords) {
    uint32_t got = 0;
    if (uint16_t r = ReadRecordsAt(file, start, block.data(), SearchBlockRecords, &got)) return r;
    // The last matching record of the first block holding one counts.
    for (uint32_t i = 0; i < got; ++i) {
      if (GetU32(block.data() + i * jam::LastReadRecordSize + jam::LrUserId) == user) {
        *index = start + i;
      }
    }
    if (*index >= 0 || got < SearchBlockRecords) return 0;
  }
}

int32_t TJamMsgBase::GetLastRead(int32_t user) {
  DosFile file;
  file.Assign(FileName(jam::LastReadExt));
  file.SetMode(OpenAccess::ReadOnly);
  lastResult_ = ResetRetry(file, jam::LastReadRecordSize);
  if (lastResult_ != 0) return 0;
  int64_t index = -1;
  uint32_t result = 0;
  lastResult_ = FindLastReadRecord(file, static_cast<uint32_t>(user), &index);
  if (lastResult_ == 0 && index >= 0) {
    uint8_t record[jam::LastReadRecordSize] = {};
    uint32_t got = 0;
    lastResult_ = ReadRecordsAt(file, index, record, 1, &got);
    if (lastResult_ == 0 && got == 1) result = GetU32(record + jam::LrHighReadMsg);
  }
  CloseFile(file);
  return static_cast<int32_t>(result);
}

void TJamMsgBase::PutLastRead(int32_t user, int32_t number) {
  DosFile file;
  file.Assign(FileName(jam::LastReadExt));
  file.SetMode(OpenAccess::ReadWrite);
  // A base made without a last-read file gets one, so that the pointer is
  // not lost; a missing base gets nothing.
  if (FileExists(file.Path())) {
    lastResult_ = ResetRetry(file, jam::LastReadRecordSize);
  } else if (BaseExists()) {
    lastResult_ = OpenOrCreateRetry(file, jam::LastReadRecordSize);
  } else {
    lastResult_ = DosErrFileNotFound;
  }
  if (lastResult_ != 0) return;
  const uint32_t key = static_cast<uint32_t>(user);
  const uint32_t value = static_cast<uint32_t>(number);
  int64_t index = -1;
  uint8_t record[jam::LastReadRecordSize] = {};
  lastResult_ = FindLastReadRecord(file, key, &index);
  if (lastResult_ == 0 && index >= 0) {
    uint32_t got = 0;
    lastResult_ = ReadRecordsAt(file, index, record, 1, &got);
    if (lastResult_ == 0) {
      PutU32(record + jam::LrLastReadMsg, value);
      PutU32(record + jam::LrHighReadMsg, value);
      lastResult_ = WriteRecordsAt(file, index, record, 1);
    }
  } else if (lastResult_ == 0) {
    PutU32(record + jam::LrUserCrc, key);
    PutU32(record + jam::LrUserId, key);
    PutU32(record + jam::LrLastReadMsg, value);
    PutU32(record + jam::LrHighReadMsg, value);
    const int64_t end = FileSizeRecords(file);
    lastResult_ = end < 0 ? DosErrReadFault : WriteRecordsAt(file, end, record, 1);
  }
  uint16_t closed = CloseFile(file);
  if (lastResult_ == 0) lastResult_ = closed;
}
