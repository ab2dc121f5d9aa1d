// A file system for tests: passes every operation to another one, counts
// them by kind, and makes a chosen operation fail with a chosen error, or
// stops the writer dead as a killed process stops. Threads may use it at
// once (the program counts unread mail on worker threads while a test runs
// it on this file system).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "msgbase/core/filesystem.h"

enum class FsOp : uint8_t {
  Open, CreateUnique, Stat, List, Rename, Replace, Remove, MakeDirectory,
  Read, Write, Size, Truncate, Sync, Lock, Unlock, Close,
  Count_  // number of kinds
};

class FaultInjectingFileSystem : public FileSystem {
 public:
  explicit FaultInjectingFileSystem(FileSystem& base = PosixFileSystem());

  // The n-th operation from now (n >= 1; of the given kind only, when
  // given) fails with error; with persistent, every later one of that kind
  // fails as well.
  void FailAt(int n, uint16_t error, std::optional<FsOp> kind = std::nullopt,
              bool persistent = false);
  void ClearFault();
  // True once the planned fault has struck.
  bool FaultStruck() const;

  // Stops the writer dead after its n-th operation from now (n >= 0, of any
  // kind): every later operation fails with error and reaches nothing, and
  // at that moment every handle opened through this file system is closed,
  // its locks released, as the exit of a killed process closes them. The
  // files keep what was written before. ClearFault() ends the mode; the
  // closed handles stay closed.
  void StopDeadAfter(int n, uint16_t error = 31);
  // True once the writer was stopped dead.
  bool Dead() const;

  int Count(FsOp op) const;
  int TotalCount() const;
  void ResetCounts();

  uint16_t Open(const std::string& path, OpenAccess access, OpenDisposition disposition,
                std::unique_ptr<FsFile>* file) override;
  uint16_t CreateUnique(const std::string& directory, std::string* path) override;
  uint16_t Stat(const std::string& path, FileInfo* info) override;
  uint16_t List(const std::string& directory, std::vector<DirEntry>* entries) override;
  uint16_t Rename(const std::string& from, const std::string& to) override;
  uint16_t Replace(const std::string& from, const std::string& to) override;
  uint16_t Remove(const std::string& path) override;
  uint16_t MakeDirectory(const std::string& path) override;

  // Counts one operation; the error it must fail with, or 0.
  uint16_t Check(FsOp op);

 private:
  class File;
  void Die();

  FileSystem& base_;
  std::array<int, static_cast<size_t>(FsOp::Count_)> counts_{};
  int countdown_ = 0;  // 0: no fault planned
  uint16_t error_ = 0;
  std::optional<FsOp> kind_;
  bool persistent_ = false;
  bool struck_ = false;
  int deadCountdown_ = -1;  // -1: not planned
  uint16_t deadError_ = 0;
  bool dead_ = false;
  // Handles not yet destroyed, for Die(), with the lock of everything
  // here; shared with them, since a test may drop this file system before
  // the last handle.
  struct Handles {
    std::mutex Lock;
    std::vector<File*> Open;
  };
  std::shared_ptr<Handles> open_ = std::make_shared<Handles>();
};
