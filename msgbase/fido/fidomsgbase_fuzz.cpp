// libFuzzer target: the input becomes a *.MSG area (the first bytes pick
// how it is split into message files and a last-read file), which is then
// walked, read, changed and written through every slot.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "msgbase/fido/fidoexercise.h"

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char pattern[] = "/tmp/varnel-fuzz-fido-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 0;
  const std::string dir = pattern;
  // Byte 0: where the first message ends; byte 1: where the last-read file
  // begins; the rest is cut there into 1.msg, 2.msg and LastRead.
  if (size >= 2) {
    const uint8_t* body = data + 2;
    size_t n = size - 2;
    size_t first = n * data[0] / 255;
    size_t last = first + (n - first) * data[1] / 255;
    WriteFile(dir + "/1.msg", body, first);
    WriteFile(dir + "/2.msg", body + first, last - first);
    WriteFile(dir + "/LastRead", body + last, n - last);
  }
  ExerciseFidoArea(dir);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
