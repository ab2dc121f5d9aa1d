/*
 * Reads and replaces whole files through Fs(), passing on its error codes, with 0 for success.
 * Reading collects chunks until one comes back empty. Writing goes through a temporary file that
 * takes the target's name only after every earlier step succeeded.
 */
#include "msgbase/core/wholefile.h"

#include <memory>

#include "msgbase/core/doserrors.h"
#include "msgbase/core/filesystem.h"

namespace {

// "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

uint16_t ReadFileWhole(const std::string& path, std::string* bytes, bool* exists) {
  bytes->clear();
  *exists = false;
  std::unique_ptr<FsFile> file;
  uint16_t code = Fs().Open(path, OpenAccess::ReadOnly, OpenDisposition::Existing, &file);
  if (code == DosErrFileNotFound || code == DosErrPathNotFound) return 0;
  if (code != 0) return code;
  *exists = true;
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    size_t old = bytes->size();
    bytes->resize(old + kChunk);
    size_t done = 0;
    code = file->ReadAt(static_cast<int64_t>(old), bytes->data() + old, kChunk, &done);
    // Cuts the unused part of the chunk; a short read goes on from the new end.
    bytes->resize(old + done);
    if (code != 0 || done == 0) break;
  }
  file->Close();  // nothing was written; a failing close changes nothing
  if (code != 0) bytes->clear();
  return code;
}

uint16_t WriteFileReplacing(const std::string& path, const std::string& bytes) {
  std::string temp;
  // Created in the target's own directory, because a rename cannot cross file systems.
  uint16_t code = Fs().CreateUnique(DirectoryOf(path), &temp);
  if (code != 0) return code;
  std::unique_ptr<FsFile> file;
  code = Fs().Open(temp, OpenAccess::ReadWrite, OpenDisposition::Existing, &file);
  if (code == 0) code = file->WriteAt(0, bytes.data(), bytes.size());
  if (code == 0) code = file->Sync();
  if (file) {
    uint16_t closed = file->Close();
    // An earlier error wins over the one from closing.
    if (code == 0) code = closed;
  }
  if (code == 0) code = Fs().Replace(temp, path);
  if (code != 0) Fs().Remove(temp);
  return code;
}
