// Fuzz target: an Ezycom area whose files are cut from the input bytes,
// walked, read and written through every kind of slot.
//
// Input: two bytes giving the header file's length (taken modulo what is
// left), the header file, then the text file; the index files and the
// last-read file are fixed small files, so the input concentrates on the
// area's own records.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "msgbase/ezycom/ezycomexercise.h"

namespace {

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const std::string& BaseDir() {
  static const std::string dir = [] {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/ezycom-fuzz-XXXXXX";
    std::string made = mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    std::filesystem::create_directory(made + "/AREA1");
    return made;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = BaseDir();
  size_t headerSize = 0;
  if (size >= 2) {
    headerSize = (data[0] | (data[1] << 8)) % (size - 1);
    data += 2;
    size -= 2;
  }
  if (headerSize > size) headerSize = size;
  Write(dir + "/AREA1/MsgH007.BBS", data, headerSize);
  Write(dir + "/AREA1/MsgT007.BBS", data + headerSize, size - headerSize);
  static const uint8_t zeros[2048] = {};
  Write(dir + "/MsgFast.Bbs", zeros, 0);
  Write(dir + "/MsgExprt.Bbs", zeros, 1024);
  Write(dir + "/MsgCount.Bbs", zeros, 2048);
  Write(dir + "/LastComb.Bbs", zeros, 64);
  if (!ExerciseEzycomArea("0007" + dir)) abort();  // a walk that did not end
  return 0;
}
