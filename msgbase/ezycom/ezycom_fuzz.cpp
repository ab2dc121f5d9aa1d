// Fuzz target: an Ezycom area whose files are cut from the input bytes,
// walked, read and written through every kind of slot.
//
// Input: two bytes giving the header file's length (taken modulo what is
// left), the header file, then the text file; the index files and the
// last-read file are fixed small files, so the input concentrates on the
// area's own records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "msgbase/core/testdir.h"
#include "msgbase/ezycom/ezycomexercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TestDir dir;
  std::filesystem::create_directory(dir.File("AREA1"));
  size_t headerSize = 0;
  if (size >= 2) {
    headerSize = (data[0] | (data[1] << 8)) % (size - 1);
    data += 2;
    size -= 2;
  }
  if (headerSize > size) headerSize = size;
  WriteWholeFile(dir.File("AREA1/MsgH007.BBS"), std::vector<uint8_t>(data, data + headerSize));
  WriteWholeFile(dir.File("AREA1/MsgT007.BBS"),
                 std::vector<uint8_t>(data + headerSize, data + size));
  WriteWholeFile(dir.File("MsgFast.Bbs"), std::vector<uint8_t>());
  WriteWholeFile(dir.File("MsgExprt.Bbs"), std::vector<uint8_t>(1024, 0));
  WriteWholeFile(dir.File("MsgCount.Bbs"), std::vector<uint8_t>(2048, 0));
  WriteWholeFile(dir.File("LastComb.Bbs"), std::vector<uint8_t>(64, 0));
  if (!ExerciseEzycomArea("0007" + dir.Path())) abort();  // a walk that did not end
  return 0;
}
