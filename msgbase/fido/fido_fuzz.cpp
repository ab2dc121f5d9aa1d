// libFuzzer target: the input becomes a *.MSG area in memory (see
// WriteFidoInput for the form), which is then walked, read, changed and
// written through every slot, the message saved read back.
#include <cstddef>
#include <cstdint>

#include "msgbase/fido/fidoexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortOnFailure(FidoFuzzOne(data, size));
  return 0;
}
