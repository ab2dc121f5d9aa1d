// Test support for the lock protocol: another program holding a byte-range
// lock, and an event pump that counts the pauses of the lock wait without
// sleeping.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Forks a process that opens each file and takes a classic POSIX write lock
// on the given range, as a tosser would; the locks are held until Release()
// or destruction.
class ForeignLock {
 public:
  struct Range {
    std::string Path;
    int64_t Offset = 0;
    int64_t Length = 1;
  };
  ForeignLock(const std::string& path, int64_t offset, int64_t length = 1);
  explicit ForeignLock(const std::vector<Range>& ranges);
  ~ForeignLock();
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;

  // True when the other process holds every lock.
  bool Held() const { return held_; }
  void Release();

 private:
  void Start(const std::vector<Range>& ranges);
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

// Installed as the core's event pump for its lifetime: counts the pauses
// (and their milliseconds) and returns at once.
class CountingPump {
 public:
  CountingPump();
  ~CountingPump();
  CountingPump(const CountingPump&) = delete;
  CountingPump& operator=(const CountingPump&) = delete;
  int calls = 0;
  int total_ms = 0;
};
