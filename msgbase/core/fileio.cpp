/*
 * Puts two things on top of Fs(): paths that match in any letter case, and record-based access
 * through DosFile. ResolvePathCase finds the existing spelling, and DosFile::Open uses it before
 * the record helpers work on the handle. The position is kept in the DosFile and passed as a byte
 * offset with each read and write, so seeking touches no file. The helpers that take a name open,
 * work and close within one call, and report the first error they meet.
 */
#include "msgbase/core/fileio.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "msgbase/core/hooks.h"
#include "msgbase/core/text.h"

namespace {

// Runs op while it fails with 5, at most ShareRetries times, without pause;
// the last error.
template <typename Op>
uint16_t RetryShared(Op op) {
  // Starts as the retried error so that the loop is entered; any other result, success included,
  // ends it.
  uint16_t error = DosErrAccessDenied;
  for (int tries = ShareRetries; error == DosErrAccessDenied && tries > 0; --tries) error = op();
  return error;
}

// Splits "a/b/c" into "a/b" and "c"; "/c" into "/" and "c"; "c" into "" and "c".
void SplitPath(const std::string& path, std::string* dir, std::string* name) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir->clear();
    *name = path;
  } else {
    *dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    *name = path.substr(slash + 1);
  }
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  // An empty directory must not gain a slash, or a relative name would turn into one at the root.
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool Exists(const std::string& path) {
  FileInfo info;
  return Fs().Stat(path, &info) == 0;
}

// What exists under the path in any letter case: the spelling given first,
// which is the one that exists nearly always.
uint16_t StatAnyCase(const std::string& path, FileInfo* info) {
  if (Fs().Stat(path, info) == 0) return 0;
  const std::string real = ResolvePathCase(path);
  // No other spelling was found, so a second Stat would only repeat the first.
  return real == path ? DosErrFileNotFound : Fs().Stat(real, info);
}

}  // namespace

// Resolves the parent first by calling itself, then looks for the name in the parent's listing.
// With /mail/x.bbs on disk, "/Mail/X.BBS" is split into "/Mail" and "X.BBS"; the parent becomes
// "/mail", the listing offers "x.bbs", and the result is "/mail/x.bbs".
std::string ResolvePathCase(const std::string& input) {
  std::string path = input;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Ends the recursion at the root, at an empty path or at the first parent that exists as
  // spelled, so the usual case costs one Stat and no listing.
  if (path.empty() || path == "/" || Exists(path)) return input;
  std::string dir, name;
  SplitPath(path, &dir, &name);
  if (name.empty() || name == "." || name == "..") return input;
  std::string realDir = dir.empty() ? dir : ResolvePathCase(dir);
  std::vector<DirEntry> entries;
  std::string match;
  if (Fs().List(realDir, &entries) == 0) {
    for (const DirEntry& e : entries) {
      // When several names differ only in case, the smallest by character code is taken, whatever
      // order the listing has: "Readme" goes before "readme".
      if (EqualsNoCase(e.Name, name) && (match.empty() || e.Name < match)) match = e.Name;
    }
  }
  std::string result = JoinPath(realDir, match.empty() ? name : match);
  // Trailing slashes were stripped for the lookup; one is put back, even when there were several.
  if (input.size() > path.size()) result += '/';
  return result;
}

uint16_t DosFile::Open(uint32_t recordSize, OpenAccess access, OpenDisposition disposition) {
  handle_.reset();
  position_ = 0;
  // The record size is a divisor in the helpers below, so 0 must not be stored.
  recordSize_ = recordSize == 0 ? 1 : recordSize;
  auto open = [&](const std::string& path) {
    return RetryShared([&] { return Fs().Open(path, access, disposition, &handle_); });
  };
  // An existing file is opened under the spelling given when that is its
  // own; another spelling is looked for only when it is not. A file that
  // may be created needs its existing spelling first.
  if (disposition == OpenDisposition::Existing) {
    const uint16_t error = open(path_);
    if (error == 0) return 0;
    const std::string real = ResolvePathCase(path_);
    return real == path_ ? error : open(real);
  }
  // Without the lookup, creating MSGINFO.BBS beside an existing msginfo.bbs could leave two files.
  return open(ResolvePathCase(path_));
}

uint16_t ResetRetry(DosFile& file, uint32_t recordSize) {
  return file.Open(recordSize, file.mode_, OpenDisposition::Existing);
}

// Opens read/write whatever SetMode chose, as OpenOrCreateRetry does too; the mode counts for
// ResetRetry alone.
uint16_t RewriteRetry(DosFile& file, uint32_t recordSize) {
  return file.Open(recordSize, OpenAccess::ReadWrite, OpenDisposition::CreateOrEmpty);
}

uint16_t OpenOrCreateRetry(DosFile& file, uint32_t recordSize) {
  return file.Open(recordSize, OpenAccess::ReadWrite, OpenDisposition::CreateIfMissing);
}

uint16_t ReadRecords(DosFile& file, void* buffer, uint32_t count, uint32_t* numRead) {
  if (numRead) *numRead = 0;
  if (!file.IsOpen()) return DosErrFileNotOpen;
  // Widened before multiplying, so that a large count does not wrap at 32 bits where size_t is
  // larger.
  size_t bytes = static_cast<size_t>(count) * file.recordSize_;
  size_t done = 0;
  uint16_t error =
      RetryShared([&] { return file.handle_->ReadAt(file.position_, buffer, bytes, &done); });
  if (error != 0) return error;
  // Only whole records move the position. With records of 100 bytes and 250 bytes left, a read of
  // 5 gives 2 records and moves on by 200, so the next read starts at the partial record.
  uint32_t records = static_cast<uint32_t>(done / file.recordSize_);
  file.position_ += static_cast<int64_t>(records) * file.recordSize_;
  if (numRead) *numRead = records;
  return 0;
}

uint16_t WriteRecords(DosFile& file, const void* buffer, uint32_t count) {
  if (!file.IsOpen()) return DosErrFileNotOpen;
  size_t bytes = static_cast<size_t>(count) * file.recordSize_;
  uint16_t error =
      RetryShared([&] { return file.handle_->WriteAt(file.position_, buffer, bytes); });
  // After an error the position stays, so the caller can repeat the write at the same place.
  if (error == 0) file.position_ += static_cast<int64_t>(bytes);
  return error;
}

uint16_t ReadRecordsAt(DosFile& file, int64_t record, void* buffer, uint32_t count,
                       uint32_t* numRead) {
  // Set here as well, because a failed seek returns before ReadRecords would do it.
  if (numRead) *numRead = 0;
  if (uint16_t error = SeekFile(file, record)) return error;
  return ReadRecords(file, buffer, count, numRead);
}

uint16_t WriteRecordsAt(DosFile& file, int64_t record, const void* buffer, uint32_t count) {
  if (uint16_t error = SeekFile(file, record)) return error;
  return WriteRecords(file, buffer, count);
}

uint16_t SeekFile(DosFile& file, int64_t record) {
  if (!file.IsOpen()) return DosErrFileNotOpen;
  if (record < 0) return DosErrNegativeSeek;
  file.position_ = record * file.recordSize_;
  return 0;
}

int64_t FilePosition(const DosFile& file) {
  return file.IsOpen() ? file.position_ / file.recordSize_ : -1;
}

int64_t FileSizeBytes(DosFile& file) {
  if (!file.IsOpen()) return -1;
  int64_t size = 0;
  if (file.handle_->GetSize(&size) != 0) return -1;
  return size;
}

int64_t FileSizeRecords(DosFile& file) {
  int64_t size = FileSizeBytes(file);
  // The error is tested before the division, since -1 / 100 is 0 and would look like an empty
  // file.
  return size < 0 ? -1 : size / file.recordSize_;
}

uint16_t TruncateFile(DosFile& file) {
  if (!file.IsOpen()) return DosErrFileNotOpen;
  return file.handle_->Truncate(file.position_);
}

uint16_t CloseFile(DosFile& file) {
  if (!file.IsOpen()) return DosErrFileNotOpen;
  uint16_t r = file.handle_->Close();
  // The handle goes even when closing fails, so a second CloseFile gives DosErrFileNotOpen and
  // does not try again.
  file.handle_.reset();
  file.position_ = 0;
  return r;
}

uint16_t LockRegion(DosFile& file, uint32_t offset, uint32_t length) {
  if (!file.IsOpen()) return DosErrBadHandle;
  uint16_t r = file.handle_->Lock(offset, length);
  return r == DosErrInvalidFunction ? 0 : r;
}

uint16_t UnlockRegion(DosFile& file, uint32_t offset, uint32_t length) {
  if (!file.IsOpen()) return DosErrBadHandle;
  uint16_t r = file.handle_->Unlock(offset, length);
  return r == DosErrInvalidFunction ? 0 : r;
}

uint16_t LockRegionRetry(DosFile& file, uint32_t offset, uint32_t length) {
  uint16_t error = DosErrLockViolation;
  // Only a lock conflict is repeated; any other error is returned at once.
  for (int tries = ShareRetries; error == DosErrLockViolation && tries > 0; --tries) {
    error = LockRegion(file, offset, length);
    if (error == DosErrLockViolation) PumpingDelay(LockRetryDelayMs);
  }
  return error;
}

void CommitFile(DosFile& file) {
  if (file.IsOpen()) file.handle_->Sync();
}

uint16_t ReadFileAt(const std::string& path, void* buffer, uint32_t count, int64_t offset) {
  // Tested first so that a missing file, or a directory of that name, gives ErrFileMissing and not
  // an error from opening.
  if (!FileExists(path)) return ErrFileMissing;
  DosFile file;
  file.Assign(path);
  file.SetMode(OpenAccess::ReadOnly);
  if (uint16_t error = ResetRetry(file, 1)) return error;
  uint32_t got = 0;
  // A read that meets the end of the file early still returns 0, as the number of bytes read is
  // not passed on.
  uint16_t result = ReadRecordsAt(file, offset, buffer, count, &got);
  CloseFile(file);
  return result;
}

uint16_t WriteFileAt(const std::string& path, const void* buffer, uint32_t count, int64_t offset) {
  DosFile file;
  file.Assign(path);
  if (uint16_t error = OpenOrCreateRetry(file, 1)) return error;
  uint16_t result = SeekFile(file, offset);
  // With a count of 0 the call just makes sure that the file exists.
  if (result == 0 && count != 0) result = WriteRecords(file, buffer, count);
  uint16_t closed = CloseFile(file);
  return result != 0 ? result : closed;
}

// Appends zeros until the file has the given size; a file that is already as long or longer keeps
// its length.
uint16_t ExtendFile(const std::string& path, int64_t size) {
  constexpr uint32_t kChunk = 8000;
  std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[kChunk]());
  if (!zeros) return ErrNoMemory;
  DosFile file;
  file.Assign(path);
  if (uint16_t error = OpenOrCreateRetry(file, 1)) return error;
  int64_t length = FileSizeBytes(file);
  uint16_t result = length < 0 ? DosErrReadFault : SeekFile(file, length);
  // The comparison is signed, so a size below one chunk skips the loop. Growing from 1000 to 20000
  // bytes, it runs while length is below 12000, reaching 9000 and then 17000; the last 3000 are
  // written after it.
  while (result == 0 && length < size - kChunk) {
    result = WriteRecords(file, zeros.get(), kChunk);
    length += kChunk;
  }
  if (result == 0 && length < size) {
    result = WriteRecords(file, zeros.get(), static_cast<uint32_t>(size - length));
  }
  uint16_t closed = CloseFile(file);
  return result != 0 ? result : closed;
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  FileInfo info;
  return StatAnyCase(path, &info) == 0 && !info.IsDirectory;
}

bool DirectoryExists(const std::string& path) {
  if (path.empty()) return false;
  FileInfo info;
  return StatAnyCase(path, &info) == 0 && info.IsDirectory;
}

int32_t FileSizeByName(const std::string& path) {
  if (path.empty()) return -1;
  FileInfo info;
  if (StatAnyCase(path, &info) != 0) return -1;
  // Larger files are reported as INT32_MAX, so a huge file does not turn into a negative size,
  // which would read as missing.
  return info.Size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.Size);
}

std::string ExpandPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return path;
  // Works on the text alone: the path need not exist, and ".." removes the component before it
  // even when that is a symbolic link.
  return p.lexically_normal().string();
}

std::string UniqueTempName(const std::string& directory) {
  std::string dir = directory.empty() ? std::string() : ResolvePathCase(directory);
  std::string name;
  if (Fs().CreateUnique(dir, &name) != 0) return std::string();
  // The file is removed again, so the name is free but not reserved. CreateWholeFile keeps its
  // temporary file for that reason.
  if (Fs().Remove(name) != 0) return std::string();
  return name;
}

bool ForceDirectory(const std::string& input) {
  std::string path = AddBackslash(input);
  if (DirectoryExists(path)) return true;
  // Makes a directory for each slash after the first character, parents first: "/a/b/" gives "/a"
  // and then "/a/b". The slash after a colon is skipped, as in "C:/".
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/' || path[i - 1] == ':') continue;
    std::string prefix = path.substr(0, i);
    if (!DirectoryExists(prefix)) Fs().MakeDirectory(ResolvePathCase(prefix));
  }
  // Errors in the loop are not looked at; what counts is whether the directory is there at the
  // end, whoever made it.
  return DirectoryExists(path);
}

uint16_t EraseFile(const std::string& path) { return Fs().Remove(ResolvePathCase(path)); }

uint16_t RenameFile(const std::string& from, const std::string& to) {
  std::string target = ResolvePathCase(to);
  // The target is already resolved, so this finds it in any case. Renaming a.txt to A.TXT
  // therefore fails too, because the target resolves to the file itself.
  if (Exists(target)) return DosErrFileExists;
  return Fs().Rename(ResolvePathCase(from), target);
}

uint16_t CreateWholeFile(const std::string& path, const void* buffer, uint32_t count) {
  if (FileExists(path)) return DosErrFileExists;
  const size_t slash = path.rfind('/');
  // The slash stays on, so that "/x" gives "/" and not the empty directory of a relative name.
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string temp;
  if (uint16_t created = Fs().CreateUnique(dir.empty() ? dir : ResolvePathCase(dir), &temp)) {
    return created;
  }
  uint16_t result = WriteFileAt(temp, buffer, count, 0);
  // By now WriteFileAt has closed the temporary file, so the name appears with all its bytes
  // written.
  if (result == 0) result = RenameFile(temp, path);
  // Whether writing or renaming failed, the temporary file must not stay behind in the directory.
  if (result != 0) Fs().Remove(temp);
  return result;
}

uint16_t ListDirectory(const std::string& directory, std::vector<DirEntry>* entries) {
  std::string dir = directory.empty() ? std::string() : ResolvePathCase(directory);
  return Fs().List(dir, entries);
}
