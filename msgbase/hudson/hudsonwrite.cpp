// Changing the base: saving a new message (appended to all four files and
// the export list, counters raised under the lock), writing a header back,
// deleting. A save either stores the whole message or takes every appended
// byte back, so a failure never leaves files that no longer fit together.
#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/hudson/hudsonmsgbase.h"

using namespace hudson;

namespace {

uint16_t Raised(uint16_t value) {
  return value == 0xFFFF ? value : static_cast<uint16_t>(value + 1);
}
uint16_t Lowered(uint16_t value) { return value == 0 ? value : static_cast<uint16_t>(value - 1); }

uint16_t TruncateRecords(DosFile& file, int64_t records) {
  uint16_t r = SeekFile(file, records);
  return r != 0 ? r : TruncateFile(file);
}

void TruncateByName(const std::string& path, uint32_t recordSize, int64_t records) {
  DosFile file;
  file.Assign(path);
  if (ResetRetry(file, recordSize) != 0) return;
  TruncateRecords(file, records);
  CloseFile(file);
}

}  // namespace

bool THudsonMsgBase::FullText() const {
  return S.WriteCursor.Char >= kBlockChars && S.WriteCursor.Block >= kMaxWriteBlocks;
}

// Records of this base that all three parallel files hold, -1 on error.
int64_t THudsonMsgBase::StoredRecords() {
  int64_t h = FileSizeRecords(S.Hdr), t = FileSizeRecords(S.ToIdx), i = FileSizeRecords(S.Idx);
  if (h < 0 || t < 0 || i < 0) return -1;
  return std::min({h, t, i});
}

// Writes header, recipient index and index record at the three files'
// positions, each only after the one before succeeded. The index record
// takes the header's board, or this object's where the header names none
// of the 200: an index record outside the boards would hide the message and
// make the base look like none.
uint16_t THudsonMsgBase::WriteMessageRecords(const Header& header, const std::string& name,
                                             uint16_t indexNumber) {
  ForgetHeaderBlock();
  if (uint16_t r = WriteRecords(S.Hdr, header.data(), 1)) return r;
  uint8_t toIdx[kToIdxSize];
  PutPascalString(toIdx, hdr::kNameCap, name);
  if (uint16_t r = WriteRecords(S.ToIdx, toIdx, 1)) return r;
  uint8_t idx[kIdxSize];
  PutU16(idx, indexNumber);
  idx[2] = ValidBoard(header[hdr::kBoard]) ? header[hdr::kBoard] : static_cast<uint8_t>(S.Board);
  return WriteRecords(S.Idx, idx, 1);
}

// The highest number of a live message among the first records of
// MSGIDX.BBS, read in chunks.
uint16_t THudsonMsgBase::HighestIndexNumber(int64_t records, uint16_t* highest) {
  *highest = 0;
  std::vector<uint8_t> chunk(static_cast<size_t>(kIndexChunk) * kIdxSize);
  for (int64_t at = 0; at < records; at += kIndexChunk) {
    const auto want = static_cast<uint32_t>(std::min<int64_t>(kIndexChunk, records - at));
    uint32_t got = 0;
    if (uint16_t r = ReadRecordsAt(S.Idx, at, chunk.data(), want, &got)) return r;
    for (uint32_t i = 0; i < got; ++i) {
      const uint16_t number = GetU16(chunk.data() + static_cast<size_t>(i) * kIdxSize);
      if (number != kDeletedNumber) *highest = std::max(*highest, number);
    }
    if (got < want) break;
  }
  return 0;
}

uint16_t THudsonMsgBase::AppendExport(const std::string& fileName, int32_t position,
                                      int64_t* oldRecords) {
  DosFile file;
  file.Assign(FilePath(fileName));
  if (uint16_t r = OpenOrCreateRetry(file, kExportSize)) return r;
  int64_t records = FileSizeRecords(file);
  uint16_t result = records < 0 ? DosErrReadFault : SeekFile(file, records);
  if (oldRecords) *oldRecords = records;
  uint8_t word[kExportSize];
  PutU16(word, static_cast<uint16_t>(position));
  if (result == 0) result = WriteRecords(file, word, 1);
  uint16_t closed = CloseFile(file);
  return result != 0 ? result : closed;
}

uint16_t THudsonMsgBase::AppendExportRecord(const std::string& fileName, int32_t position) {
  return AppendExport(fileName, position, nullptr);
}

uint16_t THudsonMsgBase::SaveMessage() {
  // A text that does not fit the 64 blocks is refused whole.
  if (S.TextOverflow) return HudsonErrTextTooLong;
  if (!S.LastWasCr && !FullText()) AppendChar(13);

  Header& h = S.Header;
  PutU16(h.data() + hdr::kNumBlocks, static_cast<uint16_t>(S.WriteCursor.Block));
  WriteByte(S.WriteCursor.Block, 0) = static_cast<uint8_t>(S.WriteCursor.Char);
  uint8_t& attr = h[hdr::kMsgAttr];
  switch (S.MailType) {
    case MailTypeLocal:
      attr &= static_cast<uint8_t>(~(kMsgNetPending | kMsgNetmail | kMsgEchoPending));
      break;
    case MailTypeEcho:
      attr &= static_cast<uint8_t>(~(kMsgNetPending | kMsgNetmail));
      if (S.Echo) attr |= kMsgEchoPending;
      break;
    case MailTypeNet:
      attr &= static_cast<uint8_t>(~kMsgEchoPending);
      attr |= kMsgNetmail;
      if (S.Echo) attr |= kMsgNetPending;
      break;
    default:
      break;
  }
  h[hdr::kBoard] = static_cast<uint8_t>(S.Board);

  const bool wasLocked = S.Locked;
  if (!wasLocked && !LockBase()) return HudsonErrLock;
  auto giveUp = [&](uint16_t error) {
    if (!wasLocked) ReleaseLock();
    return error;
  };

  // Sizes under the lock: nobody else appends now. Records that only some
  // of the three parallel files hold are a save cut short; this message
  // takes their place.
  const int64_t txtBlocks = FileSizeRecords(S.Txt);
  const int64_t records = StoredRecords();
  if (txtBlocks < 0 || records < 0) return giveUp(DosErrReadFault);
  // The start block and the export lists hold 16-bit record numbers.
  if (txtBlocks > kMaxTextBlocks || records > 0xFFFF) return giveUp(HudsonErrTextFull);
  // A message of a cut save may have its number without the counters; and
  // seeks find a message only behind the lower numbers of its board, so the
  // new number goes above every number of the index too.
  uint16_t high = GetU16(S.Counters.data() + info::kHighMsg);
  if (records > 0) {
    Header last{};
    uint32_t got = 0;
    if (uint16_t r = ReadRecordsAt(S.Hdr, records - 1, last.data(), 1, &got)) return giveUp(r);
    if (got == 1) high = std::max(high, GetU16(last.data() + hdr::kNumber));
    uint16_t indexed = 0;
    if (uint16_t r = HighestIndexNumber(records, &indexed)) return giveUp(r);
    high = std::max(high, indexed);
  }
  // 0xFFFF marks a deleted index record, so 65534 is the last number to give.
  if (high >= kDeletedNumber - 1) return giveUp(HudsonErrNoNumber);
  struct Parallel {
    DosFile* File;
    uint32_t RecordSize;
  };
  const Parallel parallel[] = {{&S.Hdr, kHdrSize}, {&S.ToIdx, kToIdxSize}, {&S.Idx, kIdxSize}};
  for (const Parallel& p : parallel) {
    if (FileSizeBytes(*p.File) != records * p.RecordSize) {
      if (uint16_t r = TruncateRecords(*p.File, records)) return giveUp(r);
    }
    if (uint16_t r = SeekFile(*p.File, records)) return giveUp(r);
  }
  if (uint16_t r = SeekFile(S.Txt, txtBlocks)) return giveUp(r);

  const Counters before = S.Counters;
  const int64_t newPosition = records;
  PutU16(h.data() + hdr::kStartBlock, static_cast<uint16_t>(txtBlocks));
  uint16_t number = static_cast<uint16_t>(high + 1);
  PutU16(S.Counters.data() + info::kHighMsg, number);
  PutU16(h.data() + hdr::kNumber, number);
  PutU16(S.Counters.data() + info::kTotal, Raised(GetU16(S.Counters.data() + info::kTotal)));
  SetBoardCount(S.Counters, S.Board, Raised(BoardCount(S.Counters, S.Board)));

  // The text first: a reader that finds the index record finds the whole
  // message, and a crash before the three records leaves only unused blocks.
  const uint32_t blocks = GetU16(h.data() + hdr::kNumBlocks);
  S.KnownTextBlocks = -1;
  uint16_t error = WriteRecords(S.Txt, S.WriteText.data(), blocks);
  if (error == 0) {
    error = WriteMessageRecords(h, GetPascalString(h.data() + hdr::kTo, hdr::kNameCap), number);
  }

  const char* list = S.MailType == MailTypeEcho  ? kEchoMailName
                     : S.MailType == MailTypeNet ? kNetMailName
                                                 : nullptr;
  int64_t listRecords = -1;
  if (error == 0 && list && S.Echo) {
    error = AppendExport(list, static_cast<int32_t>(newPosition), &listRecords);
  }
  if (error == 0) error = WriteCounters();

  if (error != 0) {
    // Take the message back out of every file it reached.
    for (const Parallel& p : parallel) TruncateRecords(*p.File, records);
    TruncateRecords(S.Txt, txtBlocks);
    if (listRecords >= 0) TruncateByName(FilePath(list), kExportSize, listRecords);
    S.Counters = before;
    WriteCounters();
    return giveUp(error);
  }

  for (DosFile* f : {&S.Info, &S.Txt, &S.Hdr, &S.Info, &S.ToIdx, &S.Idx}) CommitFile(*f);

  // The stored message becomes the current one.
  S.Position = newPosition;
  S.HeaderPosition = newPosition;
  S.ChunkBase = newPosition;
  S.ChunkCount = 0;
  S.ChunkCursor = 1;
  S.Reference = number;
  S.EndReached = false;

  if (!wasLocked && !UnlockBase()) return HudsonErrLock;
  return 0;
}

void THudsonMsgBase::RewriteHeader() {
  // Only the header read from (or saved at) this very position is written,
  // and never beyond the stored records.
  if (!S.Open || S.Position < 0 || S.HeaderPosition != S.Position) return;
  if (S.Position >= StoredRecords()) return;
  const Header& h = S.Header;
  std::string name = (h[hdr::kMsgAttr] & kMsgReceived)
                         ? std::string(kReceivedName)
                         : GetPascalString(h.data() + hdr::kTo, hdr::kNameCap);
  uint16_t indexNumber = GetU16(h.data() + hdr::kNumber);
  if (h[hdr::kMsgAttr] & kMsgDeleted) {
    name = kDeletedName;
    indexNumber = kDeletedNumber;
  }
  if (SeekRecord(static_cast<int32_t>(S.Position)) != 0) return;
  WriteMessageRecords(h, name, indexNumber);
}

uint16_t THudsonMsgBase::DeleteMessage() {
  const bool tookLock = !S.Locked;
  if (!LockBase()) return HudsonErrLock;
  // A lock the caller held stays held for the rest of its changes.
  auto done = [&](uint16_t error) {
    if (tookLock) ReleaseLock();
    return error;
  };

  const int64_t position = S.Position;
  if (position < 0 || position >= StoredRecords()) return done(HudsonErrNoMessage);
  // The three records as they are, to put back should any write fail.
  Header original{};
  uint8_t toIdx[kToIdxSize] = {};
  uint8_t idx[kIdxSize] = {};
  if (uint16_t r = SeekRecord(static_cast<int32_t>(position))) return done(r);
  uint32_t got[3] = {0, 0, 0};
  uint16_t read = ReadRecords(S.Hdr, original.data(), 1, &got[0]);
  if (read == 0) read = ReadRecords(S.ToIdx, toIdx, 1, &got[1]);
  if (read == 0) read = ReadRecords(S.Idx, idx, 1, &got[2]);
  if (read != 0) return done(read);
  if (got[0] != 1 || got[1] != 1 || got[2] != 1) return done(HudsonErrNoMessage);

  const Counters before = S.Counters;
  Header deleted = original;
  if (!(deleted[hdr::kMsgAttr] & kMsgDeleted)) {
    PutU16(S.Counters.data() + info::kTotal, Lowered(GetU16(S.Counters.data() + info::kTotal)));
    int board = deleted[hdr::kBoard];
    SetBoardCount(S.Counters, board, Lowered(BoardCount(S.Counters, board)));
  }
  deleted[hdr::kMsgAttr] |= kMsgDeleted;

  uint16_t error = SeekRecord(static_cast<int32_t>(position));
  if (error == 0) error = WriteMessageRecords(deleted, kDeletedName, kDeletedNumber);
  if (error == 0) error = WriteCounters();
  if (error != 0) {
    // All or nothing: a second try then counts the same way.
    ForgetHeaderBlock();
    if (SeekRecord(static_cast<int32_t>(position)) == 0) {
      WriteRecords(S.Hdr, original.data(), 1);
      WriteRecords(S.ToIdx, toIdx, 1);
      WriteRecords(S.Idx, idx, 1);
    }
    S.Counters = before;
    WriteCounters();
    return done(error);
  }
  S.Header = deleted;
  S.HeaderPosition = position;
  return done(0);
}
