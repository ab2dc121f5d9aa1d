// The POSIX implementation of the file-system seam.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "msgbase/core/filesystem.h"

// Only EIO depends on the direction, which writing gives; an errno without a case of its own
// becomes DosErrGeneralFailure.
uint16_t ErrnoToDos(int error, bool writing) {
  switch (error) {
    case 0: return 0;
    case ENOENT: return DosErrFileNotFound;
    case ENOTDIR: return DosErrPathNotFound;
    case EMFILE:
    case ENFILE: return DosErrTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS: return DosErrAccessDenied;
    case EBADF: return DosErrBadHandle;
    case ENOMEM: return DosErrNoMemory;
    case EEXIST: return DosErrFileExists;
    case ENOSPC: return DosErrDiskFull;
    case EIO: return writing ? DosErrWriteFault : DosErrReadFault;
    default: return DosErrGeneralFailure;
  }
}

namespace {

// Owns its descriptor. After Close fd_ is -1 and further calls give DosErrBadHandle; the
// destructor closes a file still open but has no way to report an error.
class PosixFile : public FsFile {
 public:
  PosixFile(int fd, bool writable) : fd_(fd), writable_(writable) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  // Loops because pread may return fewer bytes than asked. Reaching the end of the file is success
  // with a short *done: 100 bytes asked at offset 50 of a 120-byte file return 0 with *done 70.
  // After an error *done still counts the bytes read before it.
  uint16_t ReadAt(int64_t offset, void* buffer, size_t count, size_t* done) override {
    *done = 0;
    if (fd_ < 0) return DosErrBadHandle;
    if (offset < 0) return DosErrSeek;
    char* p = static_cast<char*>(buffer);
    while (*done < count) {
      ssize_t n = ::pread(fd_, p + *done, count - *done, offset + static_cast<int64_t>(*done));
      if (n < 0) {
        // A signal came before any byte was moved; the offset is worked out from *done, so the
        // retry neither skips nor repeats data.
        if (errno == EINTR) continue;
        return ErrnoToDos(errno, false);
      }
      if (n == 0) break;
      *done += static_cast<size_t>(n);
    }
    return 0;
  }

  // Returns 0 only when all count bytes are written. An error midway leaves the first part in the
  // file.
  uint16_t WriteAt(int64_t offset, const void* buffer, size_t count) override {
    if (fd_ < 0) return DosErrBadHandle;
    if (!writable_) return DosErrAccessDenied;
    if (offset < 0) return DosErrSeek;
    const char* p = static_cast<const char*>(buffer);
    size_t written = 0;
    while (written < count) {
      ssize_t n = ::pwrite(fd_, p + written, count - written, offset + static_cast<int64_t>(written));
      if (n < 0) {
        if (errno == EINTR) continue;
        return ErrnoToDos(errno, true);
      }
      // Without this a write that makes no progress would loop forever.
      if (n == 0) return DosErrWriteFault;
      written += static_cast<size_t>(n);
    }
    return 0;
  }

  uint16_t GetSize(int64_t* size) override {
    *size = 0;
    if (fd_ < 0) return DosErrBadHandle;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return ErrnoToDos(errno, false);
    *size = st.st_size;
    return 0;
  }

  uint16_t Truncate(int64_t size) override {
    if (fd_ < 0) return DosErrBadHandle;
    if (!writable_) return DosErrAccessDenied;
    if (::ftruncate(fd_, size) != 0) return ErrnoToDos(errno, true);
    return 0;
  }

  uint16_t Sync() override {
    if (fd_ < 0) return DosErrBadHandle;
    // EINVAL means the descriptor does not support syncing, which counts as success.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) return ErrnoToDos(errno, true);
    return 0;
  }

  uint16_t Lock(int64_t offset, int64_t length) override {
    // A write lock needs a descriptor open for writing, so a read-only file takes a shared lock;
    // two readers can hold the same range together.
    return SetLock(writable_ ? F_WRLCK : F_RDLCK, offset, length);
  }

  uint16_t Unlock(int64_t offset, int64_t length) override {
    return SetLock(F_UNLCK, offset, length);
  }

  uint16_t Close() override {
    if (fd_ < 0) return DosErrBadHandle;
    // fd_ is cleared before the close, so that after a failure the destructor does not close a
    // number that may already belong to another file.
    int fd = fd_;
    fd_ = -1;
    // Linux has released the descriptor even when close reports EINTR, so that counts as closed.
    if (::close(fd) != 0 && errno != EINTR) return ErrnoToDos(errno, true);
    return 0;
  }

 private:
  // Does not wait: a range held by another fails at once with DosErrLockViolation. The lock
  // belongs to the open file description, so two opens of one file conflict even within a process,
  // and closing one does not drop the other's lock. A length of 0 reaches to the end of the file,
  // however far it grows.
  uint16_t SetLock(short type, int64_t offset, int64_t length) {
    if (fd_ < 0) return DosErrBadHandle;
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    fl.l_pid = 0;  // required for open-file-description locks
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return 0;
    switch (errno) {
      case EAGAIN:
      case EACCES: return DosErrLockViolation;
      // Locking that cannot be had here gets its own code, so a caller can tell it from a range
      // that is taken.
      case ENOLCK:
      case EINVAL:
      case EOPNOTSUPP: return DosErrInvalidFunction;
      default: return ErrnoToDos(errno, true);
    }
  }

  int fd_;
  bool writable_;
};

// The directory part of a path: "." without a slash, "/" for the root.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/file" the slash is at 0, and substr(0, 0) would give "" instead of the root.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The file a path finally names: the path itself, or for a symbolic link
// (and a chain of them) the last target, which need not exist yet. A
// relative target counts from its link's directory.
uint16_t FinalTarget(const std::string& path, std::string* target, bool* isLink) {
  *target = path;
  *isLink = false;
  // The limit ends a circle of links, which then fails with ELOOP.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target->c_str(), &st) != 0) {
      // A missing path is a valid answer: for a dangling link *target names the file to be created
      // and *isLink is already true.
      return errno == ENOENT ? 0 : ErrnoToDos(errno, true);
    }
    if (!S_ISLNK(st.st_mode)) return 0;
    // st_size is the length of the link's text, but some file systems such as /proc report 0,
    // hence the 255. The extra byte shows truncation: a buffer filled to the brim means the link
    // grew after lstat.
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(target->c_str(), buf.data(), buf.size());
    if (n < 0) return ErrnoToDos(errno, true);
    if (static_cast<size_t>(n) >= buf.size()) return 31;  // changed while read
    std::string next(buf.data(), static_cast<size_t>(n));
    if (next.empty()) return 2;
    *target = next.front() == '/' ? next : DirectoryOf(*target) + "/" + next;
    *isLink = true;
  }
  return ErrnoToDos(ELOOP, true);
}

// The permission bits new files get: 0666 less the process's umask.
mode_t NewFileMode() {
  // The umask is read from /proc because umask() can only tell it by changing it, which would
  // affect files other threads create at that moment. 022 stands when the file has no Umask line.
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[128];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned int value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) mask = static_cast<mode_t>(value);
    }
    std::fclose(status);
  } else {
    // Without /proc the mask is set and put straight back.
    mask = ::umask(022);
    ::umask(mask);
  }
  // A umask of 022 gives 0644, one of 077 gives 0600.
  return 0666 & ~mask;
}

// Gives a replacement the owner (where allowed) and permission bits of the
// file it replaces, or those of a new file when there was none. Best
// effort: file systems without modes refuse, and the write goes on.
void TakeAttributes(const std::string& path, const struct stat* old) {
  // mkostemp creates files with mode 0600, so a new file would otherwise stay private to its
  // owner. For an old file the owner is set before the mode, because chown can clear the
  // set-user-ID and set-group-ID bits.
  if (old == nullptr) {
    (void)::chmod(path.c_str(), NewFileMode());
    return;
  }
  (void)::chown(path.c_str(), old->st_uid, old->st_gid);
  (void)::chmod(path.c_str(), old->st_mode & 07777);
}

// Copies a small file into a new temporary file of a directory, forced to
// disk; *temp is its path.
uint16_t CopyToTemporary(const std::string& from, const std::string& directory, std::string* temp) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return ErrnoToDos(errno, false);
  // Made in the given directory so that the later rename stays within one file system.
  std::string pattern = directory + "/vnl~XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int out = ::mkostemp(name.data(), O_CLOEXEC);
  if (out < 0) {
    // Taken before close, which may overwrite errno.
    const uint16_t err = ErrnoToDos(errno, true);
    ::close(in);
    return err;
  }
  uint16_t err = 0;
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = ErrnoToDos(errno, false);
    // Leaves at the end of the file and on a read error alike; err tells them apart.
    if (n <= 0) break;
    // write may take only part of the block, so the rest is offered again from done on.
    for (ssize_t done = 0; done < n && err == 0;) {
      const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) err = w < 0 ? ErrnoToDos(errno, true) : 29;
      if (w > 0) done += w;
    }
    if (err != 0) break;
  }
  // The data must be on disk before the caller renames the copy into place, or a crash could leave
  // the name on an incomplete file.
  if (err == 0 && ::fdatasync(out) != 0 && errno != EINVAL) err = ErrnoToDos(errno, true);
  // A close error counts only when nothing failed earlier, so the first error is the one returned.
  if (::close(out) != 0 && err == 0 && errno != EINTR) err = ErrnoToDos(errno, true);
  ::close(in);
  // No partial copy stays behind, and *temp is set only on success.
  if (err != 0) {
    ::unlink(name.data());
    return err;
  }
  *temp = name.data();
  return 0;
}

class PosixFs : public FileSystem {
 public:
  uint16_t Open(const std::string& path, OpenAccess access, OpenDisposition disposition,
                std::unique_ptr<FsFile>* file) override {
    file->reset();
    // O_CLOEXEC keeps the descriptor out of programs started with exec.
    int flags = O_CLOEXEC | (access == OpenAccess::ReadWrite ? O_RDWR : O_RDONLY);
    // A disposition other than Existing creates a missing file; only CreateOrEmpty also drops the
    // contents of one that is there.
    if (disposition != OpenDisposition::Existing) flags |= O_CREAT;
    if (disposition == OpenDisposition::CreateOrEmpty) flags |= O_TRUNC;
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    // EISDIR is turned into EACCES so that opening a directory gives DosErrAccessDenied for
    // writing just as for reading.
    if (fd < 0) return ErrnoToDos(errno == EISDIR ? EACCES : errno, false);
    // A directory opens only for reading (for writing it gives EISDIR).
    struct stat st {};
    if (access == OpenAccess::ReadOnly && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return DosErrAccessDenied;
    }
    *file = std::make_unique<PosixFile>(fd, access == OpenAccess::ReadWrite);
    return 0;
  }

  // Reserves a name by leaving an empty file under it, which the caller has to remove or replace.
  // An empty directory means the current one.
  uint16_t CreateUnique(const std::string& directory, std::string* path) override {
    path->clear();
    std::string pattern = directory;
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern += "vnl~XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return ErrnoToDos(errno, true);
    if (::close(fd) != 0) {
      uint16_t err = ErrnoToDos(errno, true);
      ::unlink(buf.data());
      return err;
    }
    *path = buf.data();
    return 0;
  }

  // Follows symbolic links, so a dangling link is reported as not found.
  uint16_t Stat(const std::string& path, FileInfo* info) override {
    *info = FileInfo{};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return ErrnoToDos(errno, false);
    info->IsDirectory = S_ISDIR(st.st_mode);
    info->Size = st.st_size;
    // Widened before multiplying, so the product is computed in 64 bits: 2 s and 5 ns give
    // 2000000005.
    info->ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return 0;
  }

  // Entries come in the order the directory yields them, unsorted.
  uint16_t List(const std::string& directory, std::vector<DirEntry>* entries) override {
    entries->clear();
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return ErrnoToDos(errno, false);
    std::string prefix = directory.empty() ? std::string() : directory;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    while (struct dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      DirEntry entry;
      entry.Name = e->d_name;
      // These types do not settle whether the entry is a directory, so stat follows it: a link to
      // a directory counts as one, a dangling link as a file.
      if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
        struct stat st {};
        entry.IsDirectory =
            ::stat((prefix + entry.Name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      } else {
        entry.IsDirectory = e->d_type == DT_DIR;
      }
      entries->push_back(std::move(entry));
    }
    ::closedir(dir);
    return 0;
  }

  // Gives an error when the target exists instead of replacing it, trying three ways from the
  // strictest down to what simple file systems offer.
  uint16_t Rename(const std::string& from, const std::string& to) override {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these codes suggest that the flag is not supported; others, such as EEXIST, are the
    // real answer.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return ErrnoToDos(errno, true);
    // File systems without the flag: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0) {
      if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return ErrnoToDos(errno, true);
      // Without hard links (FAT shares) test for the target, then rename.
      struct stat st {};
      // lstat, not stat, so that a dangling link under the new name also counts as existing.
      if (::lstat(to.c_str(), &st) == 0) return DosErrFileExists;
      if (::rename(from.c_str(), to.c_str()) != 0) return ErrnoToDos(errno, true);
      return 0;
    }
    // At this point both names lead to the same file. If the old one cannot be removed, the new
    // one is taken back, so a failed rename leaves things as they were.
    if (::unlink(from.c_str()) != 0) {
      uint16_t err = ErrnoToDos(errno, true);
      ::unlink(to.c_str());
      return err;
    }
    return 0;
  }

  // The file keeps the permissions of the one it replaces. Where the old
  // path is a symbolic link (a dotfile manager's), the link stays and its
  // target is replaced by a copy made in the target's directory, so the
  // rename there is atomic as well.
  uint16_t Replace(const std::string& from, const std::string& to) override {
    std::string target;
    bool isLink = false;
    if (uint16_t e = FinalTarget(to, &target, &isLink)) return e;
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // Only ENOENT means there is nothing to replace; another error stops before anything is
    // changed.
    if (!existed && errno != ENOENT) return ErrnoToDos(errno, true);
    std::string source = from;
    if (isLink) {
      if (uint16_t e = CopyToTemporary(from, DirectoryOf(target), &source)) return e;
    }
    // Done before the rename, so the file does not appear under its final name with the wrong
    // mode.
    TakeAttributes(source, existed ? &old : nullptr);
    // The swap is atomic: a reader opening the path gets the whole old file or the whole new one.
    if (::rename(source.c_str(), target.c_str()) != 0) {
      const uint16_t err = ErrnoToDos(errno, true);
      // Only the copy is removed; from is still there for the caller to retry.
      if (isLink) ::unlink(source.c_str());
      return err;
    }
    // The rename consumed the copy, so the original is removed here; the replacement already
    // stands, and a failure is not reported.
    if (isLink) ::unlink(from.c_str());
    return 0;
  }

  // Removes a symbolic link itself, not its target.
  uint16_t Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return ErrnoToDos(errno, true);
    return 0;
  }

  // Creates one level only: a missing parent or an existing name is an error.
  uint16_t MakeDirectory(const std::string& path) override {
    if (::mkdir(path.c_str(), 0777) != 0) return ErrnoToDos(errno, true);
    return 0;
  }
};

// Read by every thread that opens a file; set only by tests.
std::atomic<FileSystem*> installed{nullptr};

}  // namespace

// Built on first use, which C++ makes thread-safe; PosixFs has no fields, so threads can share it.
FileSystem& PosixFileSystem() {
  static PosixFs fs;
  return fs;
}

FileSystem& Fs() {
  // Pairs with the release store in SetFileSystem, so a thread that sees the pointer also sees the
  // object behind it set up.
  FileSystem* fs = installed.load(std::memory_order_acquire);
  return fs ? *fs : PosixFileSystem();
}

// Takes no ownership: fs must outlive its use. Null brings the POSIX implementation back.
void SetFileSystem(FileSystem* fs) { installed.store(fs, std::memory_order_release); }

// Keeps the previous pointer, null included, so nested scopes restore correctly when they end in
// reverse order.
ScopedFileSystem::ScopedFileSystem(FileSystem* fs)
    : previous_(installed.load(std::memory_order_acquire)) {
  SetFileSystem(fs);
}
ScopedFileSystem::~ScopedFileSystem() { SetFileSystem(previous_); }
