#include "msgbase/core/bufferedfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

TBufferedFile::TBufferedFile(uint32_t bufferSize)
    : Buffer(bufferSize == 0 ? 1 : bufferSize), BufSize(bufferSize == 0 ? 1 : bufferSize) {}

TBufferedFile::~TBufferedFile() {
  if (Open_) Close();
}

bool TBufferedFile::Open(const std::string& path, OpenAccess mode) {
  bool result = true;
  if (Open_) result = Close();
  if (result && !FileExists(path)) result = Succeeded(WriteFileAt(path, nullptr, 0, 0));
  if (result) {
    File.Assign(path);
    File.SetMode(mode);
    Open_ = Succeeded(ResetRetry(File, 1));
    CurPos = 0;
    BufStart = 0;
    BufCount = 0;
    Dirty = false;
    KnownSize = Open_ ? std::max<int64_t>(FileSize(), 0) : 0;
    result = Open_;
  }
  return result;
}

uint16_t TBufferedFile::OpenExisting(const std::string& path, OpenAccess mode) {
  if (Open_ && !Close()) return LastErrorCode;
  File.Assign(path);
  File.SetMode(mode);
  const uint16_t error = ResetRetry(File, 1);
  Open_ = Succeeded(error);
  CurPos = BufStart = BufCount = 0;
  Dirty = false;
  KnownSize = 0;
  if (!Open_) return error;
  // Until the window tells, the file may be of any size.
  KnownSize = INT64_MAX;
  if (!Fill()) {
    KnownSize = std::max<int64_t>(FileSize(), 0);
  } else if (BufCount == BufSize) {
    KnownSize = std::max<int64_t>(FileSize(), BufCount);
  }
  return 0;
}

bool TBufferedFile::Close() {
  bool result = Dirty ? Flush() : true;
  if (result && Open_) {
    result = Succeeded(CloseFile(File));
    if (result) Open_ = false;
  }
  if (!Open_) {
    BufStart = BufCount = CurPos = 0;
    Dirty = false;
  }
  return result && !Open_;
}

bool TBufferedFile::Seek(int64_t p) {
  bool result = Open_;
  if (p < 0) return false;
  if (p >= BufStart && p <= BufStart + BufCount - 1) {
    CurPos = p;
  } else if (p >= KnownSize && BufStart + BufCount >= KnownSize && p >= BufStart &&
             p < BufStart + BufSize - 1) {
    // Appending at the end stays in the window, but only when the window
    // already holds every byte up to the end of the file; a gap after the
    // end reads as zeros.
    CurPos = p;
    if (p - BufStart > BufCount) {
      std::fill(Buffer.begin() + BufCount, Buffer.begin() + (p - BufStart), 0);
      BufCount = p - BufStart;
    }
  } else {
    if (BufCount > 0 && Dirty) result = Flush() && result;
    BufStart = p;
    CurPos = p;
    BufCount = 0;
  }
  return result;
}

bool TBufferedFile::Read(void* buffer, uint32_t count, uint32_t* numRead) {
  *numRead = 0;
  bool result = Open_ && Seek(CurPos);
  auto* out = static_cast<uint8_t*>(buffer);
  while (*numRead < count && result) {
    if (BufCount == 0) result = Fill();
    if (!result) break;
    int64_t n = std::min<int64_t>(count - *numRead, BufCount - (CurPos - BufStart));
    if (n <= 0) break;  // nothing more to read here (end of the file)
    std::memcpy(out + *numRead, Buffer.data() + (CurPos - BufStart), static_cast<size_t>(n));
    *numRead += static_cast<uint32_t>(n);
    result = Seek(CurPos + n);
    if (CurPos >= KnownSize) count = *numRead;
  }
  return result;
}

bool TBufferedFile::Write(const void* buffer, uint32_t count) {
  uint32_t written = 0;
  bool result = Open_;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (written < count && result) {
    int64_t n = count - written;
    if (CurPos >= KnownSize) {
      BufCount = std::min(std::max(BufCount, CurPos - BufStart + n), BufSize);
    }
    n = std::min<int64_t>(n, BufCount - (CurPos - BufStart));
    if (n > 0) {
      std::memcpy(Buffer.data() + (CurPos - BufStart), in + written, static_cast<size_t>(n));
      written += static_cast<uint32_t>(n);
      Dirty = true;
    } else {
      n = 0;
    }
    result = Seek(CurPos + n);
    if (result && BufCount == 0) {
      // The window has just moved: load it unless it will be overwritten whole.
      if (count - written < BufSize) {
        result = Fill();
      } else {
        BufCount = BufSize;
      }
    }
  }
  return result;
}

bool TBufferedFile::Flush() {
  bool result =
      Succeeded(WriteRecordsAt(File, BufStart, Buffer.data(), static_cast<uint32_t>(BufCount)));
  if (BufStart + BufCount > KnownSize) KnownSize = BufStart + BufCount;
  if (result) Dirty = false;
  return result;
}

bool TBufferedFile::Fill() {
  if (Dirty) Flush();
  bool result = Succeeded(SeekFile(File, BufStart));
  if (!result) return false;
  // At or past the known end (appending) the file is asked for its size and
  // not read when it has nothing there; inside it a read that stops short
  // tells the end.
  if (BufStart >= KnownSize) {
    const int64_t size = FileSize();
    if (size >= 0 && size < KnownSize) KnownSize = size;
    if (size <= BufStart) {
      BufCount = 0;
      return true;
    }
  }
  uint32_t got = 0;
  result = Succeeded(ReadRecords(File, Buffer.data(), static_cast<uint32_t>(BufSize), &got));
  BufCount = result ? got : 0;
  // A file shortened by another program: its end is what counts now.
  if (result && BufCount < BufSize && BufStart + BufCount < KnownSize) {
    KnownSize = BufStart + BufCount;
  }
  return result;
}

int64_t TBufferedFile::FileSize() { return FileSizeBytes(File); }

bool TBufferedFile::Succeeded(uint16_t code) {
  if (code != 0) LastErrorCode = code;
  return code == 0;
}
