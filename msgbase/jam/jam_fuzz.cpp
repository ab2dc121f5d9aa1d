// libFuzzer target: a JAM base made in memory of the input bytes (see
// WriteJamInput for the form), walked, read and written, the message saved
// read back.
#include <cstddef>
#include <cstdint>

#include "msgbase/jam/jamexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFailure(JamFuzzOne(data, size));
  return 0;
}
