// Telling an Ezycom area from other files: the format has no signature, so
// a sample of header records is checked for what no writer stores.
#include <set>
#include <vector>

#include "msgbase/core/bytes.h"
#include "msgbase/ezycom/ezycommsgbase.h"

using namespace ezycom;

namespace {

// Records looked at: the first and the last few. A save appends a record
// that is possible and pushes one of the others out of the sample, so an
// area that opened still opens after a save.
constexpr int32_t kSampleEnd = 8;

bool DateTimePossible(uint32_t packed) {
  const uint32_t date = packed >> 16, time = packed & 0xFFFF;
  const uint32_t month = (date >> 5) & 0x0F, day = date & 0x1F;
  const uint32_t hour = time >> 11, minute = (time >> 5) & 0x3F, halfSeconds = time & 0x1F;
  return month <= 12 && day <= 31 && hour <= 23 && minute <= 59 && halfSeconds <= 29;
}

bool RecordPossible(const std::array<uint8_t, kHeaderSize>& r, int64_t textSize) {
  if (r[kOffToName] > kNameCapacity || r[kOffFromName] > kNameCapacity ||
      r[kOffSubject] > kSubjectCapacity) {
    return false;
  }
  const int64_t start = GetI32(r.data() + kOffTextStart);
  const int64_t length = GetI32(r.data() + kOffTextLength);
  if (start < 0 || length < 0 || start + length > textSize) return false;
  return DateTimePossible(GetU32(r.data() + kOffWritten));
}

}  // namespace

bool TEzycomMsgBase::Plausible() {
  const int32_t records = HeaderRecords();
  if (records == 0) return true;
  std::set<int32_t> sample;
  for (int32_t i = 0; i < kSampleEnd && i < records; ++i) {
    sample.insert(1 + i);
    sample.insert(records - i);
  }
  std::vector<std::array<uint8_t, kHeaderSize>> read;
  for (int32_t number : sample) {
    std::array<uint8_t, kHeaderSize> record{};
    if (ReadRecord(number, &record) == 0) read.push_back(record);  // the reading reports others
  }
  // Texts are written before their headers: the size taken after the
  // records covers every text they name.
  const int64_t textSize = FileSizeBytes(S.TextFile);
  if (textSize < 0) return true;
  int impossible = 0;
  for (const auto& record : read) impossible += RecordPossible(record, textSize) ? 0 : 1;
  return impossible * 2 <= static_cast<int>(read.size());
}

uint16_t TEzycomMsgBase::CheckPlausible() {
  if (Plausible()) return 0;
  // A writer may be between its text and its header: look again while no
  // save of a program that takes the lock runs.
  DosFile counts;
  if (uint16_t error = LockArea(counts)) {
    return error == DosErrAccessDenied ? error : EzycomErrDamaged;
  }
  const bool plausible = Plausible();
  UnlockArea(counts);
  return plausible ? 0 : EzycomErrDamaged;
}
