// Life cycle of a Hudson board: path, checking, creating, opening and
// closing the five files, the lock with its counters, and the base-wide
// figures.
#include "msgbase/hudson/hudsonmsgbase.h"

#include "msgbase/core/bytes.h"
#include "msgbase/core/namecase.h"
#include "msgbase/core/text.h"

using namespace hudson;

// Turns a path into a board number and a directory, brings the five files there into a usable
// state and opens them for the rest of the class. AssignPath has to come first, as the board check
// and the file names build on it; OpenBase then inspects the files, has disagreements settled,
// opens them and loads the counters. All steps share the state S. Its counters are a copy of the
// record in MSGINFO.BBS: LockBase reads it afresh and UnlockBase writes it back, so counters are
// to be changed between these two.
THudsonMsgBase::THudsonMsgBase() {
  S.WriteText.assign(static_cast<size_t>(kMaxWriteBlocks) * kTxtSize, 0);
}

THudsonMsgBase::~THudsonMsgBase() = default;

// "005/var/spool" gives board 5 and directory /var/spool with a trailing slash. Nothing is refused
// here: a bad number is stored as it comes out and stopped by ValidBoard later.
void THudsonMsgBase::AssignPath(const std::string& path) {
  S.Board = StrToIntDef0(path.substr(0, 3));
  // The whole rest is the directory: cutting it would open another one.
  S.Directory = AddBackslash(path.size() > 3 ? path.substr(3) : std::string());
  S.CaseKnown = false;
}

// The case is remembered only once MSGINFO.BBS has been found. The lower case answered for a new
// base is not kept, so files that another program makes in capitals meanwhile are still found by
// the next call.
NameCase THudsonMsgBase::BaseCase() {
  if (!S.CaseKnown) {
    NameCase found = NameCase::Lower;
    if (!ExistingNameCase(S.Directory + InCase(kInfoName, NameCase::Lower), &found)) {
      return NameCase::Lower;  // a new base
    }
    S.Case = found;
    S.CaseKnown = true;
  }
  return S.Case;
}

std::string THudsonMsgBase::FilePath(const std::string& name) {
  return S.Directory + InCase(name, BaseCase());
}

void THudsonMsgBase::AssignFiles() {
  S.Idx.Assign(FilePath(kIdxName));
  S.ToIdx.Assign(FilePath(kToIdxName));
  S.Hdr.Assign(FilePath(kHdrName));
  S.Txt.Assign(FilePath(kTxtName));
  S.Info.Assign(FilePath(kInfoName));
}

uint8_t THudsonMsgBase::CheckFiles() {
  switch (Inspect()) {
    case BaseState::Consistent:
      return 0;
    case BaseState::Missing:
      return 1;
    default:
      return 2;
  }
}

bool THudsonMsgBase::BaseExists() { return Inspect() != BaseState::Missing; }

uint16_t THudsonMsgBase::CreateBase(uint16_t /*maxMsgs*/, uint16_t /*keepDays*/) {
  if (!ValidBoard(S.Board)) return HudsonErrBadBoard;
  // The files hold every board of the directory: an existing base is kept,
  // never emptied, and a damaged one is left for repair.
  BaseState state = Inspect();
  return state == BaseState::Consistent ? 0 : Settle(state);
}

uint16_t THudsonMsgBase::OpenBase() {
  if (!ValidBoard(S.Board)) return HudsonErrBadBoard;
  CloseAll();
  // Sizes seen without the lock may be those of a save or a creation that
  // is running: only what is still seen under the lock counts.
  BaseState state = Inspect();
  if (state != BaseState::Consistent) {
    if (uint16_t r = Settle(state)) return r;
  }
  AssignFiles();
  uint16_t result = 0;
  struct OpenFile {
    DosFile* File;
    uint32_t RecordSize;
  };
  const OpenFile files[] = {{&S.Idx, kIdxSize}, {&S.ToIdx, kToIdxSize}, {&S.Txt, kTxtSize},
                            {&S.Hdr, kHdrSize}, {&S.Info, kInfoSize}};
  // The loop goes on after a failure and keeps the first error; CloseAll below then closes
  // whichever files did open.
  for (const OpenFile& f : files) {
    f.File->SetMode(OpenAccess::ReadWrite);
    uint16_t r = ResetRetry(*f.File, f.RecordSize);
    if (result == 0) result = r;
  }
  if (result == 0 && ReadCounters() != 0) result = HudsonErrCounters;
  if (result != 0) {
    CloseAll();
    return result;
  }
  S.Open = true;
  S.Locked = false;
  S.EndReached = true;
  S.Position = -1;
  S.HeaderPosition = -1;
  return 0;
}

// Goes by each file's own state rather than S.Open, which is still false when OpenBase fails
// halfway, and drops close errors so that they cannot hide the first one.
void THudsonMsgBase::CloseAll() {
  ForgetHeaderBlock();
  S.KnownTextBlocks = -1;
  for (DosFile* f : {&S.Idx, &S.ToIdx, &S.Txt, &S.Hdr, &S.Info}) {
    if (f->IsOpen()) CloseFile(*f);
  }
  S.Open = false;
  S.Locked = false;
}

uint16_t THudsonMsgBase::CloseBase() {
  ForgetHeaderBlock();
  S.KnownTextBlocks = -1;
  if (!S.Open) return 0;
  uint16_t result = 0;
  for (DosFile* f : {&S.Idx, &S.ToIdx, &S.Txt, &S.Hdr, &S.Info}) {
    uint16_t r = f->IsOpen() ? CloseFile(*f) : 0;
    if (result == 0) result = r;
  }
  // Closing MSGINFO.BBS gives up a lock still held.
  S.Open = false;
  S.Locked = false;
  return result;
}

uint16_t THudsonMsgBase::ReadCounters() {
  // Reading into a fresh record leaves the counters in memory untouched when the read fails or
  // comes up short.
  Counters fresh{};
  uint32_t got = 0;
  if (uint16_t r = ReadRecordsAt(S.Info, 0, fresh.data(), 1, &got)) return r;
  if (got != 1) return HudsonErrCounters;
  S.Counters = fresh;
  return 0;
}

uint16_t THudsonMsgBase::WriteCounters() { return WriteRecordsAt(S.Info, 0, S.Counters.data(), 1); }

bool THudsonMsgBase::LockBase() {
  // Reading again here would throw away counter changes made since the lock was taken.
  if (S.Locked) return true;
  if (!S.Open) return false;
  if (LockRegionRetry(S.Info, kLockOffset, kLockLength) != 0) return false;
  // Counters older than the file must never be written back under the lock.
  if (ReadCounters() != 0) {
    UnlockRegion(S.Info, kLockOffset, kLockLength);
    return false;
  }
  S.Locked = true;
  return true;
}

void THudsonMsgBase::ReleaseLock() {
  if (S.Locked) UnlockRegion(S.Info, kLockOffset, kLockLength);
  S.Locked = false;
}

bool THudsonMsgBase::UnlockBase() {
  if (!S.Locked) return true;
  WriteCounters();  // not reported, as the lock must go in any case
  bool ok = UnlockRegion(S.Info, kLockOffset, kLockLength) == 0;
  S.Locked = false;
  return ok;
}

uint16_t THudsonMsgBase::SeekFilesToEnd() {
  uint16_t result = 0;
  for (DosFile* f : {&S.Idx, &S.ToIdx, &S.Txt, &S.Hdr}) {
    int64_t size = FileSizeRecords(*f);
    uint16_t r = size < 0 ? DosErrBadHandle : SeekFile(*f, size);
    if (result == 0) result = r;
  }
  return result;
}

uint16_t THudsonMsgBase::SeekRecord(int32_t record) {
  uint16_t result = 0;
  // MSGTXT.BBS is left out because a message may take several blocks, so its record number is no
  // place there.
  for (DosFile* f : {&S.Idx, &S.ToIdx, &S.Hdr}) {
    uint16_t r = SeekFile(*f, record);
    if (result == 0) result = r;
  }
  return result;
}

int32_t THudsonMsgBase::GetIndexRecordCount() {
  if (S.Directory.empty()) return 0;
  int32_t size = FileSizeByName(FilePath(kIdxName));
  return size < 0 ? 0 : size / static_cast<int32_t>(kIdxSize);
}

int32_t THudsonMsgBase::GetTotalMessages() { return GetU16(S.Counters.data() + info::kTotal); }
int32_t THudsonMsgBase::GetLowMsgNumber() { return GetU16(S.Counters.data() + info::kLowMsg); }
int32_t THudsonMsgBase::GetHighMsgNumber() { return GetU16(S.Counters.data() + info::kHighMsg); }

int32_t THudsonMsgBase::CountMessages() {
  if (!ValidBoard(S.Board)) return 0;
  uint8_t word[2] = {0, 0};
  // Read from the file by name, so this works on a closed base and sees other programs' saves,
  // unlike the totals above, which come from the copy in memory.
  if (ReadFileAt(FilePath(kInfoName), word, 2, info::BoardCount(S.Board)) != 0) return 0;
  return GetU16(word);
}

void THudsonMsgBase::GetHighestPerBoard(std::array<uint16_t, kBoards>& highest) {
  highest.fill(0);
  DosFile file;
  file.Assign(FilePath(kIdxName));
  file.SetMode(OpenAccess::ReadOnly);
  if (ResetRetry(file, kIdxSize) != 0) return;
  std::vector<uint8_t> chunk(static_cast<size_t>(kIndexChunk) * kIdxSize);
  uint32_t got = 0;
  while (ReadRecords(file, chunk.data(), kIndexChunk, &got) == 0 && got > 0) {
    for (uint32_t i = 0; i < got; ++i) {
      const uint8_t* record = chunk.data() + static_cast<size_t>(i) * kIdxSize;
      uint16_t number = GetU16(record);
      int board = record[2];
      // The deleted mark sits in the number field and must not compete as a number; the board
      // check keeps board - 1 inside the array. Board 2 with numbers 5, 9 and 7 leaves 9 in
      // highest[1].
      if (number == kDeletedNumber || !ValidBoard(board)) continue;
      if (number > highest[board - 1]) highest[board - 1] = number;
    }
  }
  CloseFile(file);
}

void THudsonMsgBase::PutMailType(uint8_t kind) { S.MailType = kind; }
uint16_t THudsonMsgBase::GetSubArea() { return S.Header[hdr::kBoard]; }
void THudsonMsgBase::PutEcho(bool value) { S.Echo = value; }
bool THudsonMsgBase::EchoRequested(MsgAttribute) { return S.Echo; }
