// libFuzzer target: a Squish base made of the input bytes (see
// ExerciseInput for the form), walked, read and written.
#include <stdint.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "msgbase/squish/squishexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char dir[] = "/tmp/varnel-squish-fuzz-XXXXXX";
  if (::mkdtemp(dir) == nullptr) return 0;
  bool bounded = squishtest::ExerciseInput(data, size, dir);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!bounded) abort();  // a walk that did not end
  return 0;
}
