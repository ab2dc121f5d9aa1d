// libFuzzer target: the input becomes a *.MSG area (the first bytes pick
// how it is split into message files and a last-read file), which is then
// walked, read, changed and written through every slot.
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/testdir.h"
#include "msgbase/fido/fidoexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TestDir dir;
  // Byte 0: where the first message ends; byte 1: where the last-read file
  // begins; the rest is cut there into 1.msg, 2.msg and LastRead.
  if (size >= 2) {
    const uint8_t* body = data + 2;
    size_t n = size - 2;
    size_t first = n * data[0] / 255;
    size_t last = first + (n - first) * data[1] / 255;
    WriteWholeFile(dir.File("1.msg"), std::vector<uint8_t>(body, body + first));
    WriteWholeFile(dir.File("2.msg"), std::vector<uint8_t>(body + first, body + last));
    WriteWholeFile(dir.File("LastRead"), std::vector<uint8_t>(body + last, body + n));
  }
  ExerciseFidoArea(dir.Path());
  return 0;
}
