/*
 * Each operation, on the file system or on an open file, first asks Check, which counts it and
 * answers with 0 or the error to inject; on 0 the call goes on to the base. Open wraps the base's
 * handle in a File, which enters itself in the shared Handles list so that Die can close what is
 * still open. The mutex in Handles guards the counters, the plans and that list, and Check
 * releases it before the operation is passed on.
 */
#include "msgbase/core/faultfs.h"

#include <algorithm>
#include <numeric>

class FaultInjectingFileSystem::File : public FsFile {
 public:
  File(FaultInjectingFileSystem& fs, std::unique_ptr<FsFile> base)
      : fs_(fs), open_(fs.open_), base_(std::move(base)) {
    std::lock_guard<std::mutex> hold(open_->Lock);
    open_->Open.push_back(this);
  }
  // Works through open_ alone, as fs_ may be gone by now. Destroying a handle is not counted as a
  // Close and cannot be made to fail.
  ~File() override {
    std::lock_guard<std::mutex> hold(open_->Lock);
    std::erase(open_->Open, this);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Closes the handle beneath as a process exit does; nothing more reaches it.
  void Kill() { base_->Close(); }

  uint16_t ReadAt(int64_t offset, void* buffer, size_t count, size_t* done) override {
    *done = 0;
    if (uint16_t e = fs_.Check(FsOp::Read)) return e;
    return base_->ReadAt(offset, buffer, count, done);
  }
  uint16_t WriteAt(int64_t offset, const void* buffer, size_t count) override {
    if (uint16_t e = fs_.Check(FsOp::Write)) return e;
    return base_->WriteAt(offset, buffer, count);
  }
  uint16_t GetSize(int64_t* size) override {
    *size = 0;
    if (uint16_t e = fs_.Check(FsOp::Size)) return e;
    return base_->GetSize(size);
  }
  uint16_t Truncate(int64_t size) override {
    if (uint16_t e = fs_.Check(FsOp::Truncate)) return e;
    return base_->Truncate(size);
  }
  uint16_t Sync() override {
    if (uint16_t e = fs_.Check(FsOp::Sync)) return e;
    return base_->Sync();
  }
  uint16_t Lock(int64_t offset, int64_t length) override {
    if (uint16_t e = fs_.Check(FsOp::Lock)) return e;
    return base_->Lock(offset, length);
  }
  uint16_t Unlock(int64_t offset, int64_t length) override {
    if (uint16_t e = fs_.Check(FsOp::Unlock)) return e;
    return base_->Unlock(offset, length);
  }
  uint16_t Close() override {
    // The handle is released either way, as a failed close does.
    uint16_t e = fs_.Check(FsOp::Close);
    uint16_t r = base_->Close();
    // The injected error takes precedence over the base's own result.
    return e ? e : r;
  }

 private:
  FaultInjectingFileSystem& fs_;
  std::shared_ptr<Handles> open_;  // may outlive fs_
  std::unique_ptr<FsFile> base_;
};

FaultInjectingFileSystem::FaultInjectingFileSystem(FileSystem& base) : base_(base) {}

// Replaces an earlier fault plan but leaves a planned stop and the counts as they are. With n of 0
// or less nothing is planned, since Check acts only on a countdown above 0.
void FaultInjectingFileSystem::FailAt(int n, uint16_t error, std::optional<FsOp> kind,
                                      bool persistent) {
  std::lock_guard<std::mutex> hold(open_->Lock);
  countdown_ = n;
  error_ = error;
  kind_ = kind;
  persistent_ = persistent;
  struck_ = false;
}

void FaultInjectingFileSystem::ClearFault() {
  std::lock_guard<std::mutex> hold(open_->Lock);
  countdown_ = 0;
  persistent_ = false;
  struck_ = false;
  deadCountdown_ = -1;
  dead_ = false;
}

void FaultInjectingFileSystem::StopDeadAfter(int n, uint16_t error) {
  std::lock_guard<std::mutex> hold(open_->Lock);
  // -1 stands for no plan, so a negative n becomes 0 and stops the very next operation.
  deadCountdown_ = n < 0 ? 0 : n;
  deadError_ = error;
  dead_ = false;
}

// With the lock held.
void FaultInjectingFileSystem::Die() {
  dead_ = true;
  deadCountdown_ = -1;
  // Kill goes straight to the base handle. File::Close would call Check, which locks the mutex
  // already held here.
  for (File* file : open_->Open) file->Kill();
}

bool FaultInjectingFileSystem::FaultStruck() const {
  std::lock_guard<std::mutex> hold(open_->Lock);
  return struck_;
}

bool FaultInjectingFileSystem::Dead() const {
  std::lock_guard<std::mutex> hold(open_->Lock);
  return dead_;
}

int FaultInjectingFileSystem::Count(FsOp op) const {
  std::lock_guard<std::mutex> hold(open_->Lock);
  return counts_[static_cast<size_t>(op)];
}

int FaultInjectingFileSystem::TotalCount() const {
  std::lock_guard<std::mutex> hold(open_->Lock);
  return std::accumulate(counts_.begin(), counts_.end(), 0);
}

void FaultInjectingFileSystem::ResetCounts() {
  std::lock_guard<std::mutex> hold(open_->Lock);
  counts_.fill(0);
}

uint16_t FaultInjectingFileSystem::Check(FsOp op) {
  std::lock_guard<std::mutex> hold(open_->Lock);
  // Counted before anything is decided, so operations that are made to fail count too.
  ++counts_[static_cast<size_t>(op)];
  // The stop takes effect at the start of the operation after the last allowed one. After
  // StopDeadAfter(2) two calls take the countdown to 1 and 0; the third finds 0, closes the
  // handles and fails.
  if (!dead_ && deadCountdown_ == 0) Die();
  if (dead_) return deadError_;
  if (deadCountdown_ > 0) --deadCountdown_;
  // Operations of another kind leave the fault countdown alone, though they have already used up
  // one step of a planned stop.
  if (kind_ && *kind_ != op) return 0;
  if (struck_ && persistent_) return error_;
  // After FailAt(3) the countdown goes to 2, 1 and 0, and the third matching call fails. It then
  // rests at 0, so without persistent the later calls pass.
  if (countdown_ > 0 && --countdown_ == 0) {
    struck_ = true;
    return error_;
  }
  return 0;
}

uint16_t FaultInjectingFileSystem::Open(const std::string& path, OpenAccess access,
                                        OpenDisposition disposition,
                                        std::unique_ptr<FsFile>* file) {
  // Outputs are cleared before Check, here and in the methods below that have one, so an injected
  // error leaves no stale result behind.
  file->reset();
  if (uint16_t e = Check(FsOp::Open)) return e;
  std::unique_ptr<FsFile> inner;
  uint16_t r = base_.Open(path, access, disposition, &inner);
  if (r == 0) *file = std::make_unique<File>(*this, std::move(inner));
  return r;
}

uint16_t FaultInjectingFileSystem::CreateUnique(const std::string& directory, std::string* path) {
  path->clear();
  if (uint16_t e = Check(FsOp::CreateUnique)) return e;
  return base_.CreateUnique(directory, path);
}

uint16_t FaultInjectingFileSystem::Stat(const std::string& path, FileInfo* info) {
  *info = FileInfo{};
  if (uint16_t e = Check(FsOp::Stat)) return e;
  return base_.Stat(path, info);
}

uint16_t FaultInjectingFileSystem::List(const std::string& directory,
                                        std::vector<DirEntry>* entries) {
  entries->clear();
  if (uint16_t e = Check(FsOp::List)) return e;
  return base_.List(directory, entries);
}

uint16_t FaultInjectingFileSystem::Rename(const std::string& from, const std::string& to) {
  if (uint16_t e = Check(FsOp::Rename)) return e;
  return base_.Rename(from, to);
}

uint16_t FaultInjectingFileSystem::Replace(const std::string& from, const std::string& to) {
  if (uint16_t e = Check(FsOp::Replace)) return e;
  return base_.Replace(from, to);
}

uint16_t FaultInjectingFileSystem::Remove(const std::string& path) {
  if (uint16_t e = Check(FsOp::Remove)) return e;
  return base_.Remove(path);
}

uint16_t FaultInjectingFileSystem::MakeDirectory(const std::string& path) {
  if (uint16_t e = Check(FsOp::MakeDirectory)) return e;
  return base_.MakeDirectory(path);
}
