// Last-read records in base.jlr: one 16-byte record per user, in any order.
// The reader keeps its own under user key 0; other JAM readers key theirs
// by the CRC of the lower-cased user name, and where such a record exists
// for the user it is read and updated too, so that both keep one pointer.
#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/core/siblingfile.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

constexpr uint32_t kSearchBlockRecords = 100;

}  // namespace

void TJamMsgBase::PutUserName(const std::string& name) { S.UserName = name; }

uint16_t TJamMsgBase::FindLastReadRecord(DosFile& file, size_t field, uint32_t key,
                                         int64_t* index) {
  *index = -1;
  std::vector<uint8_t> block(kSearchBlockRecords * jam::kLastReadRecordSize);
  for (int64_t start = 0;; start += kSearchBlockRecords) {
    uint32_t got = 0;
    if (uint16_t r = ReadRecordsAt(file, start, block.data(), kSearchBlockRecords, &got)) return r;
    // The last matching record of the first block holding one counts.
    for (uint32_t i = 0; i < got; ++i) {
      if (GetU32(block.data() + i * jam::kLastReadRecordSize + field) == key) *index = start + i;
    }
    if (*index >= 0 || got < kSearchBlockRecords) return 0;
  }
}

uint16_t TJamMsgBase::FindNameRecord(DosFile& file, int64_t* index) {
  *index = -1;
  if (S.UserName.empty()) return 0;
  return FindLastReadRecord(file, jam::kLrUserCrc, jam::NameCrc(S.UserName), index);
}

// The record of the user's name gives its last message read; the reader's
// own record the highest.
int32_t TJamMsgBase::GetLastRead(int32_t user) {
  DosFile file;
  file.Assign(SiblingFileName(S.BasePath, jam::kHeaderExt, jam::kLastReadExt));
  file.SetMode(OpenAccess::ReadOnly);
  S.LastResult = ResetRetry(file, jam::kLastReadRecordSize);
  if (S.LastResult != 0) return 0;
  int64_t index = -1;
  size_t field = jam::kLrHighReadMsg;
  if (user == 0) {
    S.LastResult = FindNameRecord(file, &index);
    field = jam::kLrLastReadMsg;
  }
  if (S.LastResult == 0 && index < 0) {
    S.LastResult = FindLastReadRecord(file, jam::kLrUserId, static_cast<uint32_t>(user), &index);
    field = jam::kLrHighReadMsg;
  }
  uint32_t result = 0;
  if (S.LastResult == 0 && index >= 0) {
    uint8_t record[jam::kLastReadRecordSize] = {};
    uint32_t got = 0;
    S.LastResult = ReadRecordsAt(file, index, record, 1, &got);
    if (S.LastResult == 0 && got == 1) result = GetU32(record + field);
  }
  CloseFile(file);
  return static_cast<int32_t>(result);
}

void TJamMsgBase::PutLastRead(int32_t user, int32_t number) {
  DosFile file;
  file.Assign(SiblingFileName(S.BasePath, jam::kHeaderExt, jam::kLastReadExt));
  file.SetMode(OpenAccess::ReadWrite);
  // A base made without a last-read file gets one, so that the pointer is
  // not lost; a missing base gets nothing.
  if (FileExists(file.Path())) {
    S.LastResult = ResetRetry(file, jam::kLastReadRecordSize);
  } else if (BaseExists()) {
    S.LastResult = OpenOrCreateRetry(file, jam::kLastReadRecordSize);
  } else {
    S.LastResult = DosErrFileNotFound;
  }
  if (S.LastResult != 0) return;
  const uint32_t key = static_cast<uint32_t>(user);
  const uint32_t value = static_cast<uint32_t>(number);
  int64_t index = -1;
  uint8_t record[jam::kLastReadRecordSize] = {};
  S.LastResult = FindLastReadRecord(file, jam::kLrUserId, key, &index);
  if (S.LastResult == 0 && index >= 0) {
    uint32_t got = 0;
    S.LastResult = ReadRecordsAt(file, index, record, 1, &got);
    if (S.LastResult == 0) {
      PutU32(record + jam::kLrLastReadMsg, value);
      PutU32(record + jam::kLrHighReadMsg, value);
      S.LastResult = WriteRecordsAt(file, index, record, 1);
    }
  } else if (S.LastResult == 0) {
    PutU32(record + jam::kLrUserCrc, key);
    PutU32(record + jam::kLrUserId, key);
    PutU32(record + jam::kLrLastReadMsg, value);
    PutU32(record + jam::kLrHighReadMsg, value);
    const int64_t end = FileSizeRecords(file);
    S.LastResult = end < 0 ? DosErrReadFault : WriteRecordsAt(file, end, record, 1);
  }
  // The other reader's record: its last message read, and its highest
  // never lowered.
  int64_t named = -1;
  if (S.LastResult == 0 && user == 0) S.LastResult = FindNameRecord(file, &named);
  if (S.LastResult == 0 && named >= 0 && named != index) {
    uint32_t got = 0;
    S.LastResult = ReadRecordsAt(file, named, record, 1, &got);
    if (S.LastResult == 0) {
      PutU32(record + jam::kLrLastReadMsg, value);
      PutU32(record + jam::kLrHighReadMsg, std::max(GetU32(record + jam::kLrHighReadMsg), value));
      S.LastResult = WriteRecordsAt(file, named, record, 1);
    }
  }
  uint16_t closed = CloseFile(file);
  if (S.LastResult == 0) S.LastResult = closed;
}
