// The file-system seam: every file access of the message-base layer goes
// through one FileSystem object, so tests can count operations and make the
// n-th one fail. Results are DOS error codes (0 = success, doserrors.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/core/doserrors.h"

enum class OpenAccess : uint8_t { ReadOnly, ReadWrite };

// How Open treats a missing or existing file.
enum class OpenDisposition : uint8_t {
  Existing,        // the file must exist
  CreateIfMissing, // create it empty when missing, keep its contents otherwise
  CreateOrEmpty,   // create it, or empty an existing one
};

// One open file. Offsets are byte positions; nothing keeps a file position.
class FsFile {
 public:
  virtual ~FsFile() = default;
  // Reads up to count bytes; *done is the number read (fewer at the end).
  virtual uint16_t ReadAt(int64_t offset, void* buffer, size_t count, size_t* done) = 0;
  // Writes all count bytes or reports an error.
  virtual uint16_t WriteAt(int64_t offset, const void* buffer, size_t count) = 0;
  virtual uint16_t GetSize(int64_t* size) = 0;
  virtual uint16_t Truncate(int64_t size) = 0;
  virtual uint16_t Sync() = 0;
  // Non-blocking lock of a byte range: an exclusive (write) lock on a file
  // opened for writing, a shared (read) lock on a read-only one. 0, 33 (held
  // elsewhere), 1 (locking not available here) or another error.
  // Open-file-description locks: two handles in one process exclude each
  // other as on DOS, they conflict with the classic POSIX locks other Linux
  // tools take, and closing one descriptor never drops another handle's lock.
  virtual uint16_t Lock(int64_t offset, int64_t length) = 0;
  virtual uint16_t Unlock(int64_t offset, int64_t length) = 0;
  // Closes the file and reports the error of closing; later calls fail with 6.
  virtual uint16_t Close() = 0;
};

struct FileInfo {
  bool IsDirectory = false;
  int64_t Size = 0;
  // Time of the last change, nanoseconds since 1970 (0 where unknown); lets
  // a cache see that a file was replaced by one of the same size.
  int64_t ModifiedNs = 0;
};

struct DirEntry {
  std::string Name;
  bool IsDirectory = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual uint16_t Open(const std::string& path, OpenAccess access, OpenDisposition disposition,
                        std::unique_ptr<FsFile>* file) = 0;
  // Creates a new, uniquely named empty file in the directory and closes it.
  virtual uint16_t CreateUnique(const std::string& directory, std::string* path) = 0;
  // 2 when nothing exists under the path.
  virtual uint16_t Stat(const std::string& path, FileInfo* info) = 0;
  // The entries of a directory, without "." and "..".
  virtual uint16_t List(const std::string& directory, std::vector<DirEntry>* entries) = 0;
  // Renames a file; never replaces an existing one (80 when the target exists).
  virtual uint16_t Rename(const std::string& from, const std::string& to) = 0;
  // Renames a file over an existing one in one step. The file keeps the
  // permissions of the one it replaces; where `to` is a symbolic link, the
  // link stays and its target gets the new contents.
  virtual uint16_t Replace(const std::string& from, const std::string& to) = 0;
  virtual uint16_t Remove(const std::string& path) = 0;
  virtual uint16_t MakeDirectory(const std::string& path) = 0;
};

// The file system in use: the POSIX one unless a test installed another.
// The POSIX one keeps no state, so any thread may use it; an installed one is
// seen by every thread.
FileSystem& Fs();
FileSystem& PosixFileSystem();
// Installs another file system; nullptr restores the POSIX one.
void SetFileSystem(FileSystem* fs);

// Installs a file system for the lifetime of the object.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem* fs);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

// errno to DOS error code; EIO is 29 when writing, 30 when reading.
uint16_t ErrnoToDos(int error, bool writing);
