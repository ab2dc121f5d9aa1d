// File helpers shared by every format, with the retry and lock policy for
// bases that tossers and mailers use at the same time: every open is shared,
// access conflicts (5) are retried, lock conflicts (33) wait between tries
// while the user interface keeps running.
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

constexpr int ShareRetries = 150;
constexpr int LockRetryDelayMs = 100;
constexpr uint16_t ErrFileMissing = 8888;
constexpr uint16_t ErrNoMemory = 10;

// The error code of the last retried open, read or write (0 after success).
extern uint16_t LastIoError;

// A file as the formats use it: assigned to a path, opened with a record
// size, positioned in records. Seek, read, write and size count records of
// RecordSize bytes, as the file layouts of the formats are described.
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

  // Access used by the next ResetRetry (the Pascal file mode).
  OpenAccess Mode = OpenAccess::ReadWrite;

  // Internals for the helpers below.
  std::unique_ptr<FsFile> handle_;
  std::string path_;
  uint32_t recordSize_ = 1;
  int64_t position_ = 0;  // bytes
};

// Opens an existing file (Mode), retried while it fails with 5.
bool ResetRetry(DosFile& file, uint32_t recordSize);
// Creates the file, or empties an existing one, read/write; retried likewise.
bool RewriteRetry(DosFile& file, uint32_t recordSize);
// Opens the file read/write, creating it empty when missing; retried likewise.
bool OpenOrCreateRetry(DosFile& file, uint32_t recordSize);
// Reads up to count records at the position; a short read is no error.
bool BlockReadRetry(DosFile& file, void* buffer, uint32_t count, uint32_t* numRead);
// Writes count records at the position.
bool BlockWriteRetry(DosFile& file, const void* buffer, uint32_t count);

// Positioning and size in records; a closed file gives 6 (or -1).
uint16_t SeekFile(DosFile& file, int64_t record);
int64_t FilePosition(const DosFile& file);
int64_t FileSizeRecords(DosFile& file);
int64_t FileSizeBytes(DosFile& file);
// Cuts the file at its position.
uint16_t TruncateFile(DosFile& file);
uint16_t CloseFile(DosFile& file);

// One-byte-range lock and unlock (byte offsets); 1 (no locking) counts as 0.
uint16_t LockRegion(DosFile& file, uint32_t offset, uint32_t length);
uint16_t UnlockRegion(DosFile& file, uint32_t offset, uint32_t length);
// LockRegion retried while it reports 33, with a PumpingDelay after each
// failed try: 33 after ShareRetries tries (about 15 seconds).
uint16_t LockRegionRetry(DosFile& file, uint32_t offset, uint32_t length);
// Forces the written data of an open file to disk.
void CommitFile(DosFile& file);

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

// The spelling under which the path exists, matching every component without
// regard to case (an exact match first); the path itself when nothing matches
// (its existing directories still take their real spelling).
std::string ResolvePathCase(const std::string& path);

// The entries of a directory (found in any letter case); an error code.
uint16_t ListDirectory(const std::string& directory, std::vector<DirEntry>* entries);
