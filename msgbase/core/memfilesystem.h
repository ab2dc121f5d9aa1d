// A file system held in memory, behind the same seam as the POSIX one and
// with the same results and error codes: for fuzz targets and for tests that
// need many bases. Byte-range locks belong to the open handle (one open file
// description) as on Linux: two handles of one file exclude each other,
// closing a handle drops its locks, a read-only handle takes a shared lock.
//
// Paths are resolved component by component as the kernel does ("." and
// ".." included); a relative path starts at "/". One mutex guards the whole
// tree, so separate threads may work on it at the same time. Every change
// of a file stamps its time of last change (FileInfo::ModifiedNs) with the
// real time, each stamp later than the one before.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/core/filesystem.h"

class MemFileSystem : public FileSystem {
 public:
  // The size of the disk: a write or truncate that would need more fails
  // with 39 (disk full) and changes nothing.
  static constexpr int64_t kDefaultCapacity = int64_t{1} << 30;
  explicit MemFileSystem(int64_t capacityBytes = kDefaultCapacity);
  ~MemFileSystem() override;
  MemFileSystem(const MemFileSystem&) = delete;
  MemFileSystem& operator=(const MemFileSystem&) = delete;

  uint16_t Open(const std::string& path, OpenAccess access, OpenDisposition disposition,
                std::unique_ptr<FsFile>* file) override;
  uint16_t CreateUnique(const std::string& directory, std::string* path) override;
  uint16_t Stat(const std::string& path, FileInfo* info) override;
  uint16_t List(const std::string& directory, std::vector<DirEntry>* entries) override;
  uint16_t Rename(const std::string& from, const std::string& to) override;
  uint16_t Replace(const std::string& from, const std::string& to) override;
  uint16_t Remove(const std::string& path) override;
  uint16_t MakeDirectory(const std::string& path) override;

  // Whole-file access for setting up and checking a test: PutFile creates
  // missing parent directories and replaces what was there.
  uint16_t PutFile(const std::string& path, std::string_view bytes);
  uint16_t GetFile(const std::string& path, std::string* bytes);
  // Drops every file and directory; open handles keep their data.
  void Clear();
  // Bytes held by all files, those still open after removal included.
  int64_t UsedBytes() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};
