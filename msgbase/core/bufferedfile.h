// Random access to one file through a single memory window. Reads and
// writes at any position are served from the window; the file is touched
// only to load the window, or to write changed bytes back when the window
// moves, on Fill and on Close. Appending at the end stays in the window, and
// a window that will be overwritten whole is not read first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/fileio.h"

class TBufferedFile {
 public:
  // Init: the window of bufferSize bytes; the file is closed.
  explicit TBufferedFile(uint32_t bufferSize);
  // Done: closes the file when open and releases the window.
  virtual ~TBufferedFile();
  TBufferedFile(const TBufferedFile&) = delete;
  TBufferedFile& operator=(const TBufferedFile&) = delete;

  // Opens the file (created empty when missing), shared with other programs.
  virtual bool Open(const std::string& path, OpenAccess mode);
  // Opens a file that exists, never making one, and loads the window from
  // its first byte; a file shorter than the window is known whole from that
  // one read. 0, or the error of opening (2 when there is no such file).
  uint16_t OpenExisting(const std::string& path, OpenAccess mode);
  // Writes pending changes and closes the file.
  virtual bool Close();
  virtual bool Read(void* buffer, uint32_t count, uint32_t* numRead);
  virtual bool Write(const void* buffer, uint32_t count);
  virtual bool Seek(int64_t position);
  virtual bool Flush();
  virtual bool Fill();
  // The size of the file as the file system reports it now (-1 when closed).
  virtual int64_t FileSize();
  virtual int64_t Position() { return CurPos; }

  bool IsOpen() const { return Open_; }
  int64_t KnownSizeValue() const { return KnownSize; }
  // The error code of the file access that failed last (opening, loading or
  // writing back the window, closing), 0 while none has.
  uint16_t LastError() const { return LastErrorCode; }

 private:
  DosFile File;
  std::vector<uint8_t> Buffer;
  int64_t BufStart = 0;
  int64_t BufSize;
  int64_t BufCount = 0;
  int64_t KnownSize = 0;
  bool Dirty = false;
  bool Open_ = false;
  int64_t CurPos = 0;
  uint16_t LastErrorCode = 0;

  // Keeps a failed access's code; true when it succeeded.
  bool Succeeded(uint16_t code);
};
