#include "reader/readonlyfallback.h"

uint16_t ReadOnlyFallbackFileSystem::Open(const std::string& path, OpenAccess access,
                                          OpenDisposition disposition,
                                          std::unique_ptr<FsFile>* file) {
  const uint16_t result = base_.Open(path, access, disposition, file);
  // Only a file that exists, and that the caller does not mean to empty.
  if (result != DosErrAccessDenied || access != OpenAccess::ReadWrite ||
      disposition == OpenDisposition::CreateOrEmpty) {
    return result;
  }
  if (base_.Open(path, OpenAccess::ReadOnly, OpenDisposition::Existing, file) == 0) return 0;
  file->reset();
  return result;
}
