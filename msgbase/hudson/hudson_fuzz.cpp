// libFuzzer target: the input becomes the files of a Hudson base in memory
// (see WriteBaseFromBytes for the form), which is then opened, walked, read
// and written, the message saved read back.
#include <cstddef>
#include <cstdint>

#include "msgbase/hudson/hudsonexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFailure(HudsonFuzzOne(data, size));
  return 0;
}
