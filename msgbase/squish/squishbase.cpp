// Files of a Squish base: paths, opening and closing, the base header, the
// in-memory index, the base lock and the last-read file.
#include <algorithm>
#include <new>

#include "msgbase/core/siblingfile.h"
#include "msgbase/core/text.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squish;

TSquishMsgBase::TSquishMsgBase() = default;

// Nothing is unlocked or written back here: a caller that locked unlocks
// first. Closing the files releases a lock still held.
TSquishMsgBase::~TSquishMsgBase() {
  CloseDataFile();
  CloseIndexFile();
}

void TSquishMsgBase::AssignPath(const std::string& path) {
  std::string base = ExpandPath(path);
  // Only Squish's own extension goes, typed with the path: echo bases are
  // named after dotted tags (de.test.squish), and directories may hold dots.
  const size_t nameStart = base.rfind('/') + 1;  // npos + 1 is 0
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > nameStart && base.size() - dot == 4) {
    const std::string ext = base.substr(dot);
    if (EqualsNoCase(ext, ".sqd") || EqualsNoCase(ext, ".sqi") || EqualsNoCase(ext, ".sql")) {
      base.resize(dot);
    }
  }
  S.BasePath = base;
}

uint16_t TSquishMsgBase::OpenBase() {
  if (OpenIndexFile() != 0) return SquishErrNoIndexFile;
  uint16_t result = OpenDataFile();
  if (result == 0) result = CheckFirstFrame();
  LoadIndex();
  return result;
}

// The base header names where the frames begin; a Squish frame carries its
// id there. Files of another kind, or random bytes, have none, and their
// counts and ids are never shown as messages.
uint16_t TSquishMsgBase::CheckFirstFrame() {
  uint32_t first = S.Base.U32(kBeginFrame);
  if (first == 0) first = S.Base.U32(kFreeFrame);
  if (first == 0) return 0;
  FrameHeader header;
  if (ReadFrameHeader(header, first) != 0 || header.FrameId != kFrameId) {
    return S.LastError = SquishErrNotSquish;
  }
  return 0;
}

uint16_t TSquishMsgBase::CloseBase() {
  CloseDataFile();
  CloseIndexFile();
  return 0;
}

bool TSquishMsgBase::BaseExists() { return FileExists(FileName(".sqd")); }

uint16_t TSquishMsgBase::OpenDataFile() {
  if (S.Data.IsOpen()) return 0;
  S.Data.Assign(FileName(".sqd"));
  S.Data.SetMode(OpenAccess::ReadWrite);
  if (uint16_t r = ResetRetry(S.Data, 1)) return S.LastError = r;
  uint8_t length[2];
  if (uint16_t r = ReadAt(S.Data, 0, length, 2)) return r;
  uint16_t headerLength = GetU16(length);
  if (headerLength == 0) headerLength = S.BaseHeaderLength;
  if (headerLength > kMaxBaseHeaderLength || headerLength < kMinBaseHeaderLength) {
    return S.LastError = SquishErrBadHeader;
  }
  S.BaseHeaderLength = headerLength;
  if (uint16_t r = ReadBaseHeader()) return r;
  if (!S.BaseValid) return S.LastError = SquishErrBadHeader;
  return 0;
}

uint16_t TSquishMsgBase::OpenIndexFile() {
  if (S.Idx.IsOpen()) return 0;
  S.Idx.Assign(FileName(".sqi"));
  S.Idx.SetMode(OpenAccess::ReadWrite);
  if (uint16_t r = ResetRetry(S.Idx, kIndexEntrySize)) return S.LastError = r;
  return 0;
}

uint16_t TSquishMsgBase::CloseDataFile() {
  S.Locked = false;  // the lock goes with the handle
  S.BaseValid = false;
  S.FrameBytesOffset = 0;
  S.KnownDataSize = -1;
  return S.Data.IsOpen() ? CloseFile(S.Data) : 0;
}

uint16_t TSquishMsgBase::CloseIndexFile() {
  S.IndexValid = false;
  S.IndexReadBytes = {};
  S.Index.clear();
  return S.Idx.IsOpen() ? CloseFile(S.Idx) : 0;
}

int64_t TSquishMsgBase::DataSize() { return S.KnownDataSize = FileSizeBytes(S.Data); }

// Files only grow while another program appends; one that shrank gives a
// short read, which the callers take as the end of the file.
int64_t TSquishMsgBase::DataEndWithin(int64_t end) {
  if (S.KnownDataSize < 0 || end > S.KnownDataSize) DataSize();
  return std::min(end, std::max<int64_t>(S.KnownDataSize, 0));
}

uint16_t TSquishMsgBase::ReadAt(DosFile& file, int64_t offset, void* buffer, uint32_t count) {
  uint32_t got = 0;
  uint16_t r = ReadRecordsAt(file, offset, buffer, count, &got);
  if (r == 0 && got < count) r = SquishErrShortRead;
  S.LastError = r;
  return r;
}

uint16_t TSquishMsgBase::WriteAt(int64_t offset, const void* buffer, uint32_t count) {
  S.FrameBytesOffset = 0;
  S.KnownDataSize = -1;
  uint16_t r = WriteRecordsAt(S.Data, offset, buffer, count);
  S.LastError = r;
  return r;
}

// A frame header size of 0 stands for the size in effect; one too small
// for the frame fields, or a header length other than the one the base was
// opened with, marks the base header as unusable for writing.
void TSquishMsgBase::CheckBaseHeader() {
  uint16_t headerLength = S.Base.U16(kHeaderLength);
  S.BaseValid = false;
  S.BaseError = SquishErrBadHeader;
  if (headerLength != 0 && headerLength != S.BaseHeaderLength) return;
  uint16_t size = S.Base.U16(kFrameHeaderSize);
  if (size == 0) {
    size = S.FrameHeaderSize;
    S.Base.SetU16(kFrameHeaderSize, size);
  }
  if (size < kFrameHeaderFields) return;
  S.FrameHeaderSize = size;
  S.BaseValid = true;
}

uint16_t TSquishMsgBase::ReadBaseHeader() {
  S.BaseValid = false;
  uint32_t got = 0;
  // A data file shorter than its header is read as far as it goes.
  uint16_t r = ReadRecordsAt(S.Data, 0, S.Base.Bytes.data(), S.BaseHeaderLength, &got);
  S.LastError = r;
  if (r != 0) {
    S.BaseError = r;
    return r;
  }
  CheckBaseHeader();
  return 0;
}

uint16_t TSquishMsgBase::WriteBaseHeader() {
  return WriteAt(0, S.Base.Bytes.data(), S.BaseHeaderLength);
}

uint16_t TSquishMsgBase::LoadIndex() {
  S.IndexValid = false;
  S.IndexError = ReadIndexEntries();
  S.IndexValid = S.IndexError == 0;
  if (!S.IndexValid) S.Index.clear();
  S.HighestId = GetMaxUmsgid();
  return S.LastError = S.IndexError;
}

// A walk reloads the index at every SeekFrom: the entries are decoded over
// those in memory, through a buffer kept while the base is open, so a
// reload allocates nothing while the index keeps its length.
uint16_t TSquishMsgBase::ReadIndexEntries() {
  int64_t records = FileSizeRecords(S.Idx);
  if (records < 0) return SquishErrIndexSeek;
  // The base header counts the messages; entries beyond it are stale, and
  // a count beyond the file is cut to the entries that exist.
  uint64_t count = std::min<uint64_t>(static_cast<uint64_t>(records), S.Base.U32(kNumMsg));
  std::vector<uint8_t>& bytes = S.IndexReadBytes;
  try {
    bytes.resize(count * kIndexEntrySize);
    S.Index.reserve(count);
  } catch (const std::bad_alloc&) {
    return SquishErrNoIndex;
  }
  if (SeekFile(S.Idx, 0) != 0) return SquishErrIndexSeek;
  uint32_t got = 0;
  if (uint16_t r = ReadRecords(S.Idx, bytes.data(), static_cast<uint32_t>(count), &got)) return r;
  S.Index.resize(got);
  for (uint32_t i = 0; i < got; ++i) {
    S.Index[i].Decode(bytes.data() + static_cast<size_t>(i) * kIndexEntrySize);
  }
  // A delete rewrites the entries one place down before the header counts
  // one less; cut short in between, the last entry stands twice. Numbers
  // rise through the index, so an entry repeating the one before it whole
  // is that leftover and not a message.
  if (S.Index.size() >= 2) {
    const IndexEntry& last = S.Index.back();
    const IndexEntry& before = S.Index[S.Index.size() - 2];
    if (last.FrameOffset == before.FrameOffset && last.Umsgid == before.Umsgid) {
      S.Index.pop_back();
    }
  }
  return 0;
}

uint16_t TSquishMsgBase::SaveIndex() {
  if (uint16_t r = WriteIndexEntries()) return r;
  return CutIndex();
}

uint16_t TSquishMsgBase::WriteIndexEntries() {
  if (!S.IndexValid) return S.LastError = SquishErrNoIndex;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(S.Index.size() * kIndexEntrySize);
  } catch (const std::bad_alloc&) {
    return S.LastError = SquishErrNoIndex;
  }
  for (size_t i = 0; i < S.Index.size(); ++i) S.Index[i].Encode(bytes.data() + i * kIndexEntrySize);
  if (SeekFile(S.Idx, 0) != 0) return S.LastError = SquishErrIndexSeek;
  return S.LastError = WriteRecords(S.Idx, bytes.data(), static_cast<uint32_t>(S.Index.size()));
}

// Stale entries behind the messages go.
uint16_t TSquishMsgBase::CutIndex() {
  if (SeekFile(S.Idx, static_cast<int64_t>(S.Index.size())) != 0 || TruncateFile(S.Idx) != 0) {
    return S.LastError = SquishErrIndexSeek;
  }
  return S.LastError = 0;
}

bool TSquishMsgBase::LockBase() {
  if (S.Locked) return true;
  S.Locked = LockRegionRetry(S.Data, 0, 1) == 0;
  ReadBaseHeader();
  LoadIndex();
  S.FreeLoaded = false;
  return S.Locked;
}

bool TSquishMsgBase::UnlockBase() {
  if (S.Locked) UnlockWriting();
  return true;
}

// Writes the index and the base header back and releases the lock; the
// first error is the result. The order keeps every interruption readable:
// the index entries first (never cut before they are written), the header
// with the message count only after them, the index cut to that count last.
// A reader takes the smaller of count and entries, so a new message is
// either whole or not yet there, and a deleted one never hides another.
// Nothing read incompletely under the lock is written over the files.
uint16_t TSquishMsgBase::UnlockWriting() {
  uint16_t result = 0;
  if (S.BaseValid && S.IndexValid) {
    result = WriteIndexEntries();
    if (result == 0) {
      result = WriteBaseHeader();
      uint16_t cut = CutIndex();
      if (result == 0) result = cut;
    }
  }
  UnlockRegion(S.Data, 0, 1);
  S.Locked = false;
  return result;
}

int32_t TSquishMsgBase::CountMessages() {
  uint8_t header[kStandardBaseHeaderLength] = {};
  if (ReadFileAt(FileName(".sqd"), header, sizeof header, 0) != 0) return 0;
  return static_cast<int32_t>(std::min<uint32_t>(GetU32(header + kNumMsg), INT32_MAX));
}

// A last-read file made beside an existing base takes the spelling of its
// data file, so that the tosser and other readers find it.
std::string TSquishMsgBase::LastReadFileName() const {
  return SiblingFileName(S.BasePath, ".sqd", ".sql");
}

int32_t TSquishMsgBase::GetLastRead(int32_t user) {
  if (user < 0) return 0;
  const std::string name = LastReadFileName();
  int64_t offset = 4 * static_cast<int64_t>(user);
  if (FileSizeByName(name) < offset + 4) return 0;
  uint8_t bytes[4];
  if (ReadFileAt(name, bytes, 4, offset) != 0) return 0;
  return GetI32(bytes);
}

void TSquishMsgBase::PutLastRead(int32_t user, int32_t number) {
  if (user < 0) return;
  const std::string name = LastReadFileName();
  int64_t offset = 4 * static_cast<int64_t>(user);
  if (FileSizeByName(name) < offset + 4) {
    if (ExtendFile(name, offset + 4) != 0) return;
  }
  uint8_t bytes[4];
  PutI32(bytes, number);
  WriteFileAt(name, bytes, 4, offset);
}
