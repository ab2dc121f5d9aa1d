// What the five files of a base are, and a second look under the lock at a
// base that did not look consistent: there no save or creation of a program
// that keeps the lock is running, so what is seen then is what there is.
#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/hudson/hudsonmsgbase.h"

using namespace hudson;

THudsonMsgBase::BaseState THudsonMsgBase::Inspect() {
  const int32_t info = FileSizeByName(FilePath(kInfoName));
  struct Part {
    const char* Name;
    uint32_t RecordSize;
    int32_t Bytes;
  };
  Part parts[] = {{kHdrName, kHdrSize, -1},
                  {kTxtName, kTxtSize, -1},
                  {kIdxName, kIdxSize, -1},
                  {kToIdxName, kToIdxSize, -1}};
  bool anyPart = false, allParts = true, partsEmpty = true;
  for (Part& p : parts) {
    p.Bytes = FileSizeByName(FilePath(p.Name));
    anyPart = anyPart || p.Bytes >= 0;
    allParts = allParts && p.Bytes >= 0;
    partsEmpty = partsEmpty && p.Bytes <= 0;
  }
  if (info < 0) return anyPart ? BaseState::Damaged : BaseState::Missing;
  if (info == 0 && partsEmpty) return BaseState::Unfinished;
  if (info != static_cast<int32_t>(kInfoSize) || !allParts) return BaseState::Damaged;

  // The size of MSGTXT.BBS plays no part; a partial record at the end of a
  // file is none.
  const int64_t counts[] = {parts[0].Bytes / kHdrSize, parts[2].Bytes / kIdxSize,
                            parts[3].Bytes / kToIdxSize};
  const int64_t common = *std::min_element(std::begin(counts), std::end(counts));
  const int64_t longest = *std::max_element(std::begin(counts), std::end(counts));
  // A save adds one record to each: a crash leaves at most one more.
  if (longest - common > 1) return BaseState::Damaged;
  if (!PlausibleContents(common, longest)) return BaseState::Damaged;
  return longest == common ? BaseState::Consistent : BaseState::Torn;
}

// Files that only have the right sizes: counters that count more messages
// than there are records (in the longest file: a cut save may have counted
// its message), or index records of live messages outside the boards. A file
// that cannot be read tells nothing here; opening reports it.
bool THudsonMsgBase::PlausibleContents(int64_t records, int64_t longest) {
  Counters counters{};
  if (ReadFileAt(FilePath(kInfoName), counters.data(), kInfoSize, 0) != 0) return true;
  if (GetU16(counters.data() + info::kTotal) > longest) return false;
  for (int board = 1; board <= kBoards; ++board) {
    if (BoardCount(counters, board) > longest) return false;
  }
  if (records == 0) return true;
  DosFile index;
  index.Assign(FilePath(kIdxName));
  index.SetMode(OpenAccess::ReadOnly);
  if (ResetRetry(index, kIdxSize) != 0) return true;
  bool plausible = true;
  for (int64_t record : {int64_t{0}, records - 1}) {
    uint8_t idx[kIdxSize] = {};
    uint32_t got = 0;
    if (ReadRecordsAt(index, record, idx, 1, &got) != 0 || got != 1) break;
    if (GetU16(idx) != kDeletedNumber && !ValidBoard(idx[2])) plausible = false;
  }
  CloseFile(index);
  return plausible;
}

uint16_t THudsonMsgBase::Settle(BaseState seen) {
  const bool create = seen == BaseState::Missing;
  // Without MSGINFO.BBS there is nothing to lock, and other files without
  // it are no base this program makes.
  if (!create && !FileExists(FilePath(kInfoName))) return HudsonErrDamaged;
  if (create && !ForceDirectory(S.Directory)) return HudsonErrCounters;
  DosFile info;
  info.Assign(FilePath(kInfoName));
  info.SetMode(OpenAccess::ReadWrite);
  if (uint16_t r = create ? OpenOrCreateRetry(info, 1) : ResetRetry(info, 1)) return r;
  if (LockRegionRetry(info, kLockOffset, kLockLength) != 0) {
    CloseFile(info);
    return HudsonErrLock;
  }
  uint16_t result = 0;
  switch (Inspect()) {
    case BaseState::Consistent:
    case BaseState::Torn:
      break;
    case BaseState::Unfinished:
      result = FinishCreation(info);
      break;
    default:
      result = HudsonErrDamaged;
      break;
  }
  UnlockRegion(info, kLockOffset, kLockLength);
  uint16_t closed = CloseFile(info);
  return result != 0 ? result : closed;
}

// The four other files where they are missing, never emptying one, and then
// the counters, whose 406 bytes make the base complete; a creation cut short
// at any point is finished by the next open.
uint16_t THudsonMsgBase::FinishCreation(DosFile& info) {
  for (const char* name : {kIdxName, kToIdxName, kHdrName, kTxtName}) {
    DosFile file;
    file.Assign(FilePath(name));
    uint16_t r = OpenOrCreateRetry(file, 1);
    if (r == 0) r = CloseFile(file);
    if (r != 0) return r;
  }
  Counters counters = EmptyCounters();
  return WriteRecordsAt(info, 0, counters.data(), kInfoSize);
}
