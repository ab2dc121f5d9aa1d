// libFuzzer target: a Squish base made of the input bytes (see
// squishtest::ExerciseInput for the form) in memory, walked, read and
// written, the message saved read back.
#include <cstddef>
#include <cstdint>

#include "msgbase/squish/squishexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFailure(squishtest::FuzzOne(data, size));
  return 0;
}
