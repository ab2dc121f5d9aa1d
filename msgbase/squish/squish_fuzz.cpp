// libFuzzer target: a Squish base made of the input bytes (see
// ExerciseInput for the form), walked, read and written.
#include <cstdint>
#include <cstdlib>

#include "msgbase/core/testdir.h"
#include "msgbase/squish/squishexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TestDir dir;
  if (!squishtest::ExerciseInput(data, size, dir.Path())) abort();  // a walk that did not end
  return 0;
}
