// Creating an area, composing and saving a message with its index entries,
// rewriting and deleting.
#include <climits>
#include <new>

#include "msgbase/core/bytes.h"
#include "msgbase/core/datetime.h"
#include "msgbase/ezycom/ezycommsgbase.h"

uint16_t TEzycomMsgBase::CreateBase(uint16_t /*maxMsgs*/, uint16_t /*keepDays*/) {
  return CreateAreaFiles(/*empty=*/true);
}

// Creates the area's two files (emptying existing ones only when asked)
// and the shared index files that are missing. The area directory is the
// tosser's; a missing one makes this fail.
uint16_t TEzycomMsgBase::CreateAreaFiles(bool empty) {
  if (!EzyAreaValid(s_.area)) return EzyErrAreaNumber;
  uint16_t result = 0;
  for (const std::string& path : {HeaderPath(), TextPath()}) {
    DosFile file;
    file.Assign(path);
    uint16_t error = empty ? RewriteRetry(file, 1) : OpenOrCreateRetry(file, 1);
    if (error == 0) error = CloseFile(file);
    if (result == 0) result = error;
  }
  if (!FileExists(BasePath(EzyFastFileName))) {
    DosFile file;
    file.Assign(BasePath(EzyFastFileName));
    if (OpenOrCreateRetry(file, 1) == 0) CloseFile(file);
  }
  if (!FileExists(BasePath(EzyExportFileName)))
    ExtendFile(BasePath(EzyExportFileName), EzyExportSize);
  if (!FileExists(BasePath(EzyCountFileName))) ExtendFile(BasePath(EzyCountFileName), EzyCountSize);
  return result;
}

bool TEzycomMsgBase::StartNewMessage() {
  s_.text.clear();
  s_.textPos = 0;
  s_.header.fill(0);
  s_.headerNumber = 0;  // the header is the new message's now
  return true;
}

void TEzycomMsgBase::AppendChar(uint8_t ch) {
  if (s_.textPos >= INT32_MAX - 1) return;
  size_t pos = static_cast<size_t>(s_.textPos);
  try {
    if (pos >= s_.text.size()) s_.text.resize(pos + 1);
  } catch (const std::bad_alloc&) {
    return;
  }
  if (ch == 13) {
    s_.lastAppendedCr = true;
  } else if (ch != 10) {
    s_.lastAppendedCr = false;
  }
  s_.text[pos] = ch;
  ++s_.textPos;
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
  int64_t length = s_.textPos;
  if (start + length > INT32_MAX) return EzyErrTextFull;
  if (uint16_t error =
          WriteRecordsAt(textFile, start, s_.text.data(), static_cast<uint32_t>(length))) {
    return error;
  }
  PutI32(s_.header.data() + EzyOffTextStart, static_cast<int32_t>(start));
  PutI32(s_.header.data() + EzyOffTextLength, static_cast<int32_t>(length));
  return 0;
}

// The recipient index, the export flag and the message count. Their
// failures leave the message saved.
void TEzycomMsgBase::UpdateIndexes() {
  if (!GetReceivedFlag() && FileExists(BasePath(EzyFastFileName))) {
    DosFile file;
    file.Assign(BasePath(EzyFastFileName));
    if (ResetRetry(file, EzyFastEntrySize) == 0) {
      uint8_t entry[EzyFastEntrySize];
      PutU32(entry, EzyNameCrc(GetToName()));
      PutU16(entry + 4, static_cast<uint16_t>(s_.area));
      PutU16(entry + 6, static_cast<uint16_t>(s_.number));
      int64_t records = FileSizeRecords(file);
      if (records >= 0) WriteRecordsAt(file, records, entry, 1);
      CloseFile(file);
    }
  }
  if (GetEchoedFlag()) {
    DosFile file;
    file.Assign(BasePath(EzyExportFileName));
    if (ResetRetry(file, 1) == 0) {
      const uint8_t one = 1;
      WriteRecordsAt(file, s_.area - 1, &one, 1);
      CloseFile(file);
    }
  }
  DosFile file;
  file.Assign(BasePath(EzyCountFileName));
  if (ResetRetry(file, 2) == 0) {
    uint8_t word[2] = {0, 0};
    uint32_t got = 0;
    if (ReadRecordsAt(file, s_.area - 1, word, 1, &got) != 0 || got != 1) word[0] = word[1] = 0;
    PutU16(word, static_cast<uint16_t>(GetU16(word) + 1));
    WriteRecordsAt(file, s_.area - 1, word, 1);
    CloseFile(file);
  }
}

uint16_t TEzycomMsgBase::SaveMessage() {
  if (!EzyAreaValid(s_.area)) return EzyErrAreaNumber;
  if (!s_.headerFile.IsOpen()) return EzyErrNotOpen;
  if (!s_.lastAppendedCr) AppendChar(13);
  AppendChar(0);

  DosDateTime written = PackDateTime(FieldsFromDateTimeText(s_.dateText, s_.timeText));
  PutU32(s_.header.data() + EzyOffWritten, written);
  PutU32(s_.header.data() + EzyOffWrittenCopy, written);

  DosFile textOut;
  textOut.Assign(TextPath());
  textOut.SetMode(OpenAccess::ReadWrite);
  if (ResetRetry(textOut, 1) != 0) return DosErrAccessDenied;

  uint16_t result = WriteText(textOut);
  if (result == 0) {
    int64_t records = FileSizeRecords(s_.headerFile);
    if (records < 0) {
      result = DosErrReadFault;
    } else if (records >= INT32_MAX) {
      result = EzyErrTextFull;
    } else if ((result = WriteRecordsAt(s_.headerFile, records, s_.header.data(), 1)) == 0) {
      s_.number = static_cast<int32_t>(records) + 1;
      s_.headerNumber = s_.number;
      s_.found = true;
    }
  }
  if (result == 0) UpdateIndexes();
  uint16_t closed = CloseFile(textOut);
  return result != 0 ? result : closed;
}

uint16_t TEzycomMsgBase::WriteHeader() {
  if (s_.headerNumber < 1 || s_.headerNumber != s_.number || s_.number > HeaderRecords()) return 0;
  return WriteRecordsAt(s_.headerFile, s_.number - 1, s_.header.data(), 1);
}

void TEzycomMsgBase::RewriteHeader() { WriteHeader(); }

uint16_t TEzycomMsgBase::DeleteMessage() {
  if (!s_.found || s_.number < 1 || s_.number > HeaderRecords()) return EzyErrNoMessage;
  if (s_.headerNumber == s_.number) {
    SetBit(EzyOffMsgAttr, EzyMsgDeleted, true);
    return WriteHeader();
  }
  // Only the cursor was moved: mark the record on disk and leave the
  // header in memory (perhaps a message being composed) alone.
  std::array<uint8_t, EzyHeaderSize> record{};
  if (uint16_t error = ReadRecord(s_.number, &record)) return error;
  record[EzyOffMsgAttr] = static_cast<uint8_t>(record[EzyOffMsgAttr] | EzyMsgDeleted);
  return WriteRecordsAt(s_.headerFile, s_.number - 1, record.data(), 1);
}
