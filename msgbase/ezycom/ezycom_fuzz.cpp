// libFuzzer target: an Ezycom area made in memory of the input bytes (see
// WriteEzycomInput for the form), walked, read and written, the message
// saved read back.
#include <cstddef>
#include <cstdint>

#include "msgbase/ezycom/ezycomexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFailure(EzycomFuzzOne(data, size));
  return 0;
}
