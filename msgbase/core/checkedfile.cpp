/*
 * Opens one file for reading, keeps the size it had then, and hands out byte ranges until the
 * destructor closes it.
 */
#include "msgbase/core/checkedfile.h"

#include "msgbase/core/checkreport.h"

uint16_t CheckedFile::Open(const std::string& path) {
  file_.Assign(path);
  file_.SetMode(OpenAccess::ReadOnly);
  if (uint16_t r = ResetRetry(file_, 1)) return r;
  size_ = FileSizeBytes(file_);
  return size_ < 0 ? DosErrReadFault : 0;
}

CheckedFile::~CheckedFile() {
  if (file_.IsOpen()) CloseFile(file_);
}

std::string CheckedFile::Name() const { return BaseName(ResolvePathCase(file_.Path())); }

bool CheckedFile::Read(int64_t offset, uint32_t count, std::vector<uint8_t>* bytes,
                       uint16_t* error) {
  bytes->assign(count, 0);
  uint32_t got = 0;
  *error = count == 0 ? 0 : ReadRecordsAt(file_, offset, bytes->data(), count, &got);
  // Cuts off the zero filling after a short read, and leaves nothing after an error.
  bytes->resize(*error == 0 ? got : 0);
  return *error == 0;
}
