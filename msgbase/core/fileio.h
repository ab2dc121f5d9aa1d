// File helpers shared by every format, with the retry and lock policy for
// bases that tossers and mailers use at the same time: every open is shared,
// access conflicts (5) are retried, lock conflicts (33) wait between tries
// while the user interface keeps running. Results are DOS error codes
// (doserrors.h), 0 = success; nothing here keeps state between calls.
//
// Paths are matched without regard to letter case: a helper given
// MSGINFO.BBS works on msginfo.bbs when only that exists. A file that does
// not exist in any spelling is created with the spelling given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/core/filesystem.h"

inline constexpr int ShareRetries = 150;
inline constexpr int LockRetryDelayMs = 100;
inline constexpr uint16_t ErrFileMissing = 8888;
inline constexpr uint16_t ErrNoMemory = 10;

class DosFile;

// Opening, each retried while it fails with 5 (at most ShareRetries times in
// a row, without pause); the result is the last error, 0 once open.
// ResetRetry opens an existing file with the file's mode.
uint16_t ResetRetry(DosFile& file, uint32_t recordSize);
// Creates the file, or empties an existing one, read/write.
uint16_t RewriteRetry(DosFile& file, uint32_t recordSize);
// Opens the file read/write, creating it empty when missing.
uint16_t OpenOrCreateRetry(DosFile& file, uint32_t recordSize);

// Record I/O at the file position, which moves past the records done; each
// retried like opening. A read gives up to count records (*numRead of them,
// fewer at the end of the file, which is no error; a partial record at the
// end is not counted); a write all count records or an error.
uint16_t ReadRecords(DosFile& file, void* buffer, uint32_t count, uint32_t* numRead);
uint16_t WriteRecords(DosFile& file, const void* buffer, uint32_t count);
// The same at a record position: SeekFile, then the read or write.
uint16_t ReadRecordsAt(DosFile& file, int64_t record, void* buffer, uint32_t count,
                       uint32_t* numRead);
uint16_t WriteRecordsAt(DosFile& file, int64_t record, const void* buffer, uint32_t count);

// Positioning and size in records. On a closed file seeking, truncating,
// closing, reading and writing give 103, position and sizes -1.
uint16_t SeekFile(DosFile& file, int64_t record);
int64_t FilePosition(const DosFile& file);
int64_t FileSizeRecords(DosFile& file);
int64_t FileSizeBytes(DosFile& file);
// Cuts the file at its position.
uint16_t TruncateFile(DosFile& file);
uint16_t CloseFile(DosFile& file);

// One-byte-range lock and unlock (byte offsets); 1 (no locking) counts as 0,
// a closed file gives 6.
uint16_t LockRegion(DosFile& file, uint32_t offset, uint32_t length);
uint16_t UnlockRegion(DosFile& file, uint32_t offset, uint32_t length);
// LockRegion retried while it reports 33, with a PumpingDelay after each
// failed try: 33 after ShareRetries tries (about 15 seconds).
uint16_t LockRegionRetry(DosFile& file, uint32_t offset, uint32_t length);
// Forces the written data of an open file to disk.
void CommitFile(DosFile& file);

// A file as the formats use it: assigned to a path, opened with a record
// size, positioned in records. Seek, read, write and size count records of
// the record size, as the file layouts of the formats are described. Only
// the helpers above reach its handle and position.
class DosFile {
 public:
  DosFile() = default;
  DosFile(DosFile&&) = default;
  DosFile& operator=(DosFile&&) = default;
  ~DosFile() = default;

  // Remembers the path; closes nothing and touches no file.
  void Assign(const std::string& path) { path_ = path; }
  const std::string& Path() const { return path_; }
  bool IsOpen() const { return handle_ != nullptr; }

  // Access used by the next ResetRetry (the Pascal file mode); read/write
  // until set.
  void SetMode(OpenAccess mode) { mode_ = mode; }
  OpenAccess Mode() const { return mode_; }

 private:
  friend uint16_t ResetRetry(DosFile&, uint32_t);
  friend uint16_t RewriteRetry(DosFile&, uint32_t);
  friend uint16_t OpenOrCreateRetry(DosFile&, uint32_t);
  friend uint16_t ReadRecords(DosFile&, void*, uint32_t, uint32_t*);
  friend uint16_t WriteRecords(DosFile&, const void*, uint32_t);
  friend uint16_t SeekFile(DosFile&, int64_t);
  friend int64_t FilePosition(const DosFile&);
  friend int64_t FileSizeRecords(DosFile&);
  friend int64_t FileSizeBytes(DosFile&);
  friend uint16_t TruncateFile(DosFile&);
  friend uint16_t CloseFile(DosFile&);
  friend uint16_t LockRegion(DosFile&, uint32_t, uint32_t);
  friend uint16_t UnlockRegion(DosFile&, uint32_t, uint32_t);
  friend void CommitFile(DosFile&);

  // Opening as the three helpers do it, retried while it fails with 5.
  uint16_t Open(uint32_t recordSize, OpenAccess access, OpenDisposition disposition);

  std::unique_ptr<FsFile> handle_;
  std::string path_;
  OpenAccess mode_ = OpenAccess::ReadWrite;
  uint32_t recordSize_ = 1;
  int64_t position_ = 0;  // bytes
};

// One-shot access by name.
uint16_t ReadFileAt(const std::string& path, void* buffer, uint32_t count, int64_t offset);
uint16_t WriteFileAt(const std::string& path, const void* buffer, uint32_t count, int64_t offset);
uint16_t ExtendFile(const std::string& path, int64_t size);

// A plain or hidden file (not a directory).
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Size of whatever exists under the path, -1 when nothing does.
int32_t FileSizeByName(const std::string& path);
// The path made absolute, "." and ".." resolved.
std::string ExpandPath(const std::string& path);
// A file name that is free in the directory, or "" on failure.
std::string UniqueTempName(const std::string& directory);
// Creates the directory with all missing parents.
bool ForceDirectory(const std::string& path);

// Erases a file (found in any letter case).
uint16_t EraseFile(const std::string& path);
// Renames a file; fails with 80 when the target exists in any spelling.
uint16_t RenameFile(const std::string& from, const std::string& to);
// Creates the file with these bytes in one step, for the file whose
// presence makes a base exist: the bytes go into a new temporary file
// beside it, which is then renamed to the path. Another program never sees
// the file half written, and one that creates it at the same moment keeps
// its own: 80 when the file exists (in any spelling), and nothing changes.
uint16_t CreateWholeFile(const std::string& path, const void* buffer, uint32_t count);

// The spelling under which the path exists, matching every component without
// regard to case (an exact match first); the path itself when nothing matches
// (its existing directories still take their real spelling).
std::string ResolvePathCase(const std::string& path);

// The entries of a directory (found in any letter case); an error code.
uint16_t ListDirectory(const std::string& directory, std::vector<DirEntry>* entries);
