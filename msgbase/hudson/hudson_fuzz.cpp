// libFuzzer target: the input becomes the files of a Hudson base, which is
// then opened, walked, read and written.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "msgbase/hudson/hudsonexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    std::string base = std::filesystem::temp_directory_path().string() + "/varnel-hudson-fuzz-XXXXXX";
    char* made = mkdtemp(base.data());
    return std::string(made ? made : ".");
  }();
  const std::string dir = root + "/base";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directory(dir, ec);
  WriteBaseFromBytes(dir, data, size);
  ExerciseBase(dir);
  return 0;
}
