// Bases on places the user may read but not write (a CD, a share mounted
// read-only, files of another user): every format opens its files for
// reading and writing, and would refuse such a base as a whole. Through
// this file system an existing file that cannot be opened for writing is
// opened for reading instead; the base then shows its messages, and what
// would change it (saving, deleting, the last-read pointer) fails with
// "access denied" (5) when it writes.
#pragma once

#include "msgbase/core/filesystem.h"

class ReadOnlyFallbackFileSystem : public FileSystem {
 public:
  // Every operation goes to base.
  explicit ReadOnlyFallbackFileSystem(FileSystem& base) : base_(base) {}

  uint16_t Open(const std::string& path, OpenAccess access, OpenDisposition disposition,
                std::unique_ptr<FsFile>* file) override;
  uint16_t CreateUnique(const std::string& directory, std::string* path) override {
    return base_.CreateUnique(directory, path);
  }
  uint16_t Stat(const std::string& path, FileInfo* info) override { return base_.Stat(path, info); }
  uint16_t List(const std::string& directory, std::vector<DirEntry>* entries) override {
    return base_.List(directory, entries);
  }
  uint16_t Rename(const std::string& from, const std::string& to) override {
    return base_.Rename(from, to);
  }
  uint16_t Replace(const std::string& from, const std::string& to) override {
    return base_.Replace(from, to);
  }
  uint16_t Remove(const std::string& path) override { return base_.Remove(path); }
  uint16_t MakeDirectory(const std::string& path) override { return base_.MakeDirectory(path); }

 private:
  FileSystem& base_;
};
