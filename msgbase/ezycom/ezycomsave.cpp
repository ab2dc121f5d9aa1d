// Creating an area, composing and saving a message with its index entries,
// rewriting and deleting.
#include <climits>
#include <new>
#include <vector>

#include "msgbase/core/bytes.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/namecase.h"
#include "msgbase/ezycom/ezycommsgbase.h"

using namespace ezycom;

uint16_t TEzycomMsgBase::CreateBase(uint16_t /*maxMsgs*/, uint16_t /*keepDays*/) {
  return CreateAreaFiles();
}

namespace {

// A file of zero bytes where none exists, made whole under its name; a file
// another program has just made (and perhaps counted in) stays.
void CreateZeroFileOnce(const std::string& path, uint32_t size) {
  if (FileExists(path)) return;
  const std::vector<uint8_t> zeros(size, 0);
  CreateWholeFile(path, zeros.data(), size);
}

}  // namespace

std::string TEzycomMsgBase::NewFilePath(const std::string& dir, const std::string& name,
                                        bool areaFirst) {
  const std::string area[] = {HeaderPath(), TextPath()};
  const std::string base[] = {BasePath(kCountFileName), BasePath(kFastFileName),
                              BasePath(kExportFileName), BasePath(kLastReadFileName)};
  NameCase found = NameCase::Upper;
  auto look = [&found](const auto& paths) {
    for (const std::string& path : paths) {
      if (ExistingNameCase(path, &found)) return true;
    }
    return false;
  };
  if (areaFirst) {
    look(area) || look(base);
  } else {
    look(base) || look(area);
  }
  return dir + InCase(name, found);
}

// The area directory, the area's two files and the shared index files,
// where missing. Nothing that exists is emptied: another program may have
// just made it, or it holds messages. The header file comes last: once it
// is there, an open takes the area as made.
uint16_t TEzycomMsgBase::CreateAreaFiles() {
  if (!AreaValid(S.Area)) return EzycomErrAreaNumber;
  if (!DirectoryExists(S.AreaDir)) {
    ForceDirectory(NewFilePath(S.BaseDir, AreaDirectoryName(S.Area), false));
  }
  auto createEmpty = [this](const std::string& dir, const std::string& name, bool areaFirst) {
    if (FileExists(dir + name)) return uint16_t{0};
    DosFile file;
    file.Assign(NewFilePath(dir, name, areaFirst));
    uint16_t error = OpenOrCreateRetry(file, 1);
    return error != 0 ? error : CloseFile(file);
  };
  uint16_t result = createEmpty(S.AreaDir, TextFileName(S.Area), true);
  createEmpty(S.BaseDir, kFastFileName, false);
  CreateZeroFileOnce(NewFilePath(S.BaseDir, kExportFileName, false), kExportSize);
  CreateZeroFileOnce(NewFilePath(S.BaseDir, kCountFileName, false), kCountSize);
  if (result == 0) result = createEmpty(S.AreaDir, HeaderFileName(S.Area), true);
  return result;
}

bool TEzycomMsgBase::StartNewMessage() {
  S.Text.clear();
  S.TextPos = 0;
  S.Header.fill(0);
  S.HeaderNumber = 0;  // the header is the new message's now
  return true;
}

void TEzycomMsgBase::AppendChar(uint8_t ch) {
  if (S.TextPos >= INT32_MAX - 1) return;
  size_t pos = static_cast<size_t>(S.TextPos);
  try {
    if (pos >= S.Text.size()) S.Text.resize(pos + 1);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (ch == 13) {
    S.LastAppendedCr = true;
  } else if (ch != 10) {
    S.LastAppendedCr = false;
  }
  S.Text[pos] = ch;
  ++S.TextPos;
}

void TEzycomMsgBase::AppendText(const std::string& text) {
  for (char c : text) AppendChar(static_cast<uint8_t>(c));
}

void TEzycomMsgBase::AppendLine(const std::string& text) {
  AppendText(text);
  AppendChar(13);
}

// Appends the composed text at the end of the text file and records its
// place in the header.
uint16_t TEzycomMsgBase::WriteText(DosFile& textFile) {
  int64_t start = FileSizeBytes(textFile);
  if (start < 0) return DosErrReadFault;
  int64_t length = S.TextPos;
  if (start + length > INT32_MAX) return EzycomErrTextFull;
  if (uint16_t error =
          WriteRecordsAt(textFile, start, S.Text.data(), static_cast<uint32_t>(length))) {
    return error;
  }
  PutI32(S.Header.data() + kOffTextStart, static_cast<int32_t>(start));
  PutI32(S.Header.data() + kOffTextLength, static_cast<int32_t>(length));
  return 0;
}

// The recipient index, the export flag and the message count (through the
// locked MSGCOUNT.BBS). Their failures leave the message saved.
void TEzycomMsgBase::UpdateIndexes(DosFile& counts) {
  if (!GetReceivedFlag() && FileExists(BasePath(kFastFileName))) {
    DosFile file;
    file.Assign(BasePath(kFastFileName));
    if (ResetRetry(file, kFastEntrySize) == 0) {
      uint8_t entry[kFastEntrySize];
      PutU32(entry, NameCrc(GetToName()));
      PutU16(entry + 4, static_cast<uint16_t>(S.Area));
      PutU16(entry + 6, static_cast<uint16_t>(S.Number));
      int64_t records = FileSizeRecords(file);
      if (records >= 0) WriteRecordsAt(file, records, entry, 1);
      CloseFile(file);
    }
  }
  if (GetEchoedFlag()) {
    DosFile file;
    file.Assign(BasePath(kExportFileName));
    if (ResetRetry(file, 1) == 0) {
      const uint8_t one = 1;
      WriteRecordsAt(file, S.Area - 1, &one, 1);
      CloseFile(file);
    }
  }
  uint8_t word[2] = {0, 0};
  uint32_t got = 0;
  if (ReadRecordsAt(counts, S.Area - 1, word, 1, &got) != 0 || got != 1) word[0] = word[1] = 0;
  PutU16(word, static_cast<uint16_t>(GetU16(word) + 1));
  WriteRecordsAt(counts, S.Area - 1, word, 1);
}

uint16_t TEzycomMsgBase::SaveMessage() {
  if (!AreaValid(S.Area)) return EzycomErrAreaNumber;
  if (!S.HeaderFile.IsOpen()) return EzycomErrNotOpen;

  // The lock lives in MSGCOUNT.BBS; a base that lost the file gets it.
  CreateZeroFileOnce(NewFilePath(S.BaseDir, kCountFileName, false), kCountSize);
  DosFile counts;
  if (uint16_t error = LockArea(counts)) return error;

  // A failed save leaves the text as composed, so that it can be tried again.
  const int32_t composed = S.TextPos;
  const bool lastCr = S.LastAppendedCr;
  uint16_t result = SaveLocked(counts);
  if (result != 0) {
    S.TextPos = composed;
    S.LastAppendedCr = lastCr;
  }
  UnlockArea(counts);
  return result;
}

uint16_t TEzycomMsgBase::LockArea(DosFile& counts) {
  counts.Assign(BasePath(kCountFileName));
  counts.SetMode(OpenAccess::ReadWrite);
  if (uint16_t error = ResetRetry(counts, 2)) return error;
  if (LockRegionRetry(counts, static_cast<uint32_t>(S.Area - 1) * 2, 2) != 0) {
    CloseFile(counts);
    return DosErrAccessDenied;
  }
  return 0;
}

void TEzycomMsgBase::UnlockArea(DosFile& counts) {
  UnlockRegion(counts, static_cast<uint32_t>(S.Area - 1) * 2, 2);
  CloseFile(counts);
}

// The save under the lock: text, header, indexes.
uint16_t TEzycomMsgBase::SaveLocked(DosFile& counts) {
  if (!S.LastAppendedCr) AppendChar(13);
  AppendChar(0);

  DosDateTime written = PackDateTime(FieldsFromDateTimeText(S.DateText, S.TimeText));
  PutU32(S.Header.data() + kOffWritten, written);
  PutU32(S.Header.data() + kOffWrittenCopy, written);

  DosFile textOut;
  textOut.Assign(TextPath());
  textOut.SetMode(OpenAccess::ReadWrite);
  if (ResetRetry(textOut, 1) != 0) return DosErrAccessDenied;

  uint16_t result = WriteText(textOut);
  ForgetWalk();
  S.KnownTextSize = -1;
  if (result == 0) {
    int64_t records = FileSizeRecords(S.HeaderFile);
    if (records < 0) {
      result = DosErrReadFault;
    } else if (records >= INT32_MAX) {
      result = EzycomErrTextFull;
    } else if ((result = WriteRecordsAt(S.HeaderFile, records, S.Header.data(), 1)) == 0) {
      S.Number = static_cast<int32_t>(records) + 1;
      S.HeaderNumber = S.Number;
      S.Found = true;
    }
  }
  if (result == 0) UpdateIndexes(counts);
  uint16_t closed = CloseFile(textOut);
  return result != 0 ? result : closed;
}

uint16_t TEzycomMsgBase::WriteHeader() {
  ForgetWalk();
  if (S.HeaderNumber < 1 || S.HeaderNumber != S.Number) return 0;
  // A header file whose size cannot be had is a failed write, not a
  // message that is gone.
  const int64_t records = FileSizeRecords(S.HeaderFile);
  if (records < 0) return DosErrReadFault;
  if (S.Number > records) return 0;
  return WriteRecordsAt(S.HeaderFile, S.Number - 1, S.Header.data(), 1);
}

void TEzycomMsgBase::RewriteHeader() { WriteHeader(); }

uint16_t TEzycomMsgBase::DeleteMessage() {
  if (!S.Found || S.Number < 1 || S.Number > HeaderRecords()) return EzycomErrNoMessage;
  if (S.HeaderNumber == S.Number) {
    SetBit(kOffMsgAttr, kMsgDeleted, true);
    return WriteHeader();
  }
  // Only the cursor was moved: mark the record on disk and leave the
  // header in memory (perhaps a message being composed) alone.
  std::array<uint8_t, kHeaderSize> record{};
  if (uint16_t error = ReadRecord(S.Number, &record)) return error;
  record[kOffMsgAttr] = static_cast<uint8_t>(record[kOffMsgAttr] | kMsgDeleted);
  ForgetWalk();
  return WriteRecordsAt(S.HeaderFile, S.Number - 1, record.data(), 1);
}
