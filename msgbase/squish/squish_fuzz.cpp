// libFuzzer target: a Squish base made of the input bytes (the first two
// bytes split them into .sqd and .sqi), walked, read and written.
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "msgbase/squish/squishexercise.h"

namespace {

void Write(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t split = (static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8));
  data += 2;
  size -= 2;
  if (split > size) split = size;
  char dir[] = "/tmp/varnel-squish-fuzz-XXXXXX";
  if (::mkdtemp(dir) == nullptr) return 0;
  std::string base = std::string(dir) + "/area";
  Write(base + ".sqd", data, size - split);
  Write(base + ".sqi", data + (size - split), split);
  if (!squishtest::ExerciseBase(base)) abort();  // a walk that did not end
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
