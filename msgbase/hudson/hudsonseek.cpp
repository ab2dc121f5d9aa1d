// Seeking: MSGIDX.BBS is walked through a window of 250 records, and only
// the live records of this board that the three parallel files all hold
// count. Numbers are compared as unsigned
// 16-bit values against a reference that may lie outside that range (the
// argument of SeekFrom).
#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/hudson/hudsonmsgbase.h"

using namespace hudson;

void THudsonMsgBase::ReadChunk(uint32_t records) {
  S.ChunkCount = 0;
  // Only records that all three parallel files hold are messages: beyond
  // them lies a save that is running or was cut short.
  records = static_cast<uint32_t>(std::clamp<int64_t>(StoredRecords() - S.ChunkBase, 0, records));
  if (records == 0) return;
  S.Chunk.resize(static_cast<size_t>(records) * kIdxSize);
  uint32_t got = 0;
  if (ReadRecordsAt(S.Idx, S.ChunkBase, S.Chunk.data(), records, &got) == 0) S.ChunkCount = got;
}

bool THudsonMsgBase::ChunkQualifies(int64_t cursor, uint16_t* number) const {
  if (cursor < 1 || cursor > S.ChunkCount) return false;
  const uint8_t* record = S.Chunk.data() + static_cast<size_t>(cursor - 1) * kIdxSize;
  *number = GetU16(record);
  return record[2] == S.Board && *number != kDeletedNumber;
}

void THudsonMsgBase::SearchForward(bool acceptEqual) {
  for (;;) {
    ++S.ChunkCursor;
    if (S.ChunkCursor > S.ChunkCount) {
      S.ChunkBase += S.ChunkCount;
      ReadChunk(kIndexChunk);
      S.ChunkCursor = 1;
    }
    if (S.ChunkCount == 0) {
      S.EndReached = true;
      return;
    }
    uint16_t number = 0;
    if (ChunkQualifies(S.ChunkCursor, &number) &&
        (number > S.Reference || (acceptEqual && number == S.Reference))) {
      S.Reference = number;
      return;
    }
  }
}

void THudsonMsgBase::UpdatePosition() { S.Position = S.ChunkBase + S.ChunkCursor - 1; }

// A walk begins: it sees the base as it is now.
void THudsonMsgBase::SeekFrom(int32_t number) {
  ForgetHeaderBlock();
  S.ChunkBase = 0;
  S.ChunkCount = 0;
  S.ChunkCursor = 0;
  S.EndReached = false;
  ReadChunk(kIndexChunk);
  S.Reference = number;
  SearchForward(true);
  UpdatePosition();
}

void THudsonMsgBase::SeekNext() {
  S.EndReached = false;
  SearchForward(false);
  UpdatePosition();
}

void THudsonMsgBase::SeekPrevious() {
  S.EndReached = false;
  for (;;) {
    --S.ChunkCursor;
    if (S.ChunkCursor < 1) {
      if (S.ChunkBase == 0) S.EndReached = true;
      int64_t k = std::min<int64_t>(S.ChunkBase, kIndexChunk);
      S.ChunkBase -= k;
      ReadChunk(static_cast<uint32_t>(k));
      S.ChunkCursor = S.ChunkCount;
      if (S.EndReached) break;
    }
    uint16_t number = 0;
    if (ChunkQualifies(S.ChunkCursor, &number) && number < S.Reference) {
      S.Reference = number;
      break;
    }
  }
  UpdatePosition();
}

// The shared steps, but the number comes from the index record found: the
// header in memory may still be another message's.
int32_t THudsonMsgBase::SeekLast() {
  SeekFrom(GetHighMsgNumber());
  if (!Found()) SeekPrevious();
  return Found() ? static_cast<int32_t>(S.Reference) : 0;
}

bool THudsonMsgBase::Found() { return !S.EndReached; }

int32_t THudsonMsgBase::GetMsgPosition() { return static_cast<int32_t>(S.Position); }

// A position set directly starts a walk of its own.
void THudsonMsgBase::PutMsgPosition(int32_t position) {
  ForgetHeaderBlock();
  S.Position = position;
}
