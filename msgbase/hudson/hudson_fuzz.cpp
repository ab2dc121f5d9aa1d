// libFuzzer target: the input becomes the files of a Hudson base, which is
// then opened, walked, read and written.
#include <cstdint>
#include <cstdlib>

#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TestDir dir;
  WriteBaseFromBytes(dir.Path(), data, size);
  if (!ExerciseBase(dir.Path()).Bounded) abort();  // a walk or a text that did not end
  return 0;
}
