// Creating an area, composing and saving a message with its index entries,
// rewriting and deleting.
#include <climits>
#include <new>

#include "msgbase/core/bytes.h"
#include "msgbase/core/datetime.h"
#include "msgbase/ezycom/ezycommsgbase.h"

using namespace ezycom;

uint16_t TEzycomMsgBase::CreateBase(uint16_t /*maxMsgs*/, uint16_t /*keepDays*/) {
  return CreateAreaFiles(/*empty=*/true);
}

// Creates the area's two files (emptying existing ones only when asked)
// and the shared index files that are missing. The area directory is the
// tosser's; a missing one makes this fail.
uint16_t TEzycomMsgBase::CreateAreaFiles(bool empty) {
  if (!AreaValid(S.Area)) return EzycomErrAreaNumber;
  uint16_t result = 0;
  for (const std::string& path : {HeaderPath(), TextPath()}) {
    DosFile file;
    file.Assign(path);
    uint16_t error = empty ? RewriteRetry(file, 1) : OpenOrCreateRetry(file, 1);
    if (error == 0) error = CloseFile(file);
    if (result == 0) result = error;
  }
  if (!FileExists(BasePath(kFastFileName))) {
    DosFile file;
    file.Assign(BasePath(kFastFileName));
    if (OpenOrCreateRetry(file, 1) == 0) CloseFile(file);
  }
  if (!FileExists(BasePath(kExportFileName)))
    ExtendFile(BasePath(kExportFileName), kExportSize);
  if (!FileExists(BasePath(kCountFileName))) ExtendFile(BasePath(kCountFileName), kCountSize);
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

// The recipient index, the export flag and the message count. Their
// failures leave the message saved.
void TEzycomMsgBase::UpdateIndexes() {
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
  DosFile file;
  file.Assign(BasePath(kCountFileName));
  if (ResetRetry(file, 2) == 0) {
    uint8_t word[2] = {0, 0};
    uint32_t got = 0;
    if (ReadRecordsAt(file, S.Area - 1, word, 1, &got) != 0 || got != 1) word[0] = word[1] = 0;
    PutU16(word, static_cast<uint16_t>(GetU16(word) + 1));
    WriteRecordsAt(file, S.Area - 1, word, 1);
    CloseFile(file);
  }
}

uint16_t TEzycomMsgBase::SaveMessage() {
  if (!AreaValid(S.Area)) return EzycomErrAreaNumber;
  if (!S.HeaderFile.IsOpen()) return EzycomErrNotOpen;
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
  if (result == 0) UpdateIndexes();
  uint16_t closed = CloseFile(textOut);
  return result != 0 ? result : closed;
}

uint16_t TEzycomMsgBase::WriteHeader() {
  if (S.HeaderNumber < 1 || S.HeaderNumber != S.Number || S.Number > HeaderRecords()) return 0;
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
  return WriteRecordsAt(S.HeaderFile, S.Number - 1, record.data(), 1);
}
