// A file of a base for the consistency check: opened for reading only,
// never created.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/fileio.h"

// A file of a base opened for reading only (found in any letter case),
// read through the file-system seam.
class CheckedFile {
 public:
  // 0, 2 when the file does not exist, or the error of opening it.
  uint16_t Open(const std::string& path);
  ~CheckedFile();
  bool IsOpen() const { return file_.IsOpen(); }
  // The name as found on disk, for the findings.
  std::string Name() const;
  int64_t Size() const { return size_; }
  // count bytes at offset; fewer at the end of the file. False on an error
  // of reading (its code in *error).
  bool Read(int64_t offset, uint32_t count, std::vector<uint8_t>* bytes, uint16_t* error);
  bool ReadAll(std::vector<uint8_t>* bytes, uint16_t* error) {
    return Read(0, static_cast<uint32_t>(size_ < 0 ? 0 : size_), bytes, error);
  }

 private:
  DosFile file_;
  int64_t size_ = -1;
};
