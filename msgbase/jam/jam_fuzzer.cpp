// Builds a JAM base from the input bytes and walks, reads and writes it.
// Input: u32 base number, u16 lengths of the message-header area, the text
// file and the index file, then those bytes; the rest is the last-read file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "msgbase/core/bytes.h"
#include "msgbase/core/testdir.h"
#include "msgbase/jam/jamexercise.h"
#include "msgbase/jam/jamlayout.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t U32() { return Take(4) ? GetU32(data_ + pos_ - 4) : 0; }
  uint16_t U16() { return Take(2) ? GetU16(data_ + pos_ - 2) : 0; }
  std::vector<uint8_t> Bytes(size_t n) {
    n = std::min(n, size_ - pos_);
    std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
  }

 private:
  bool Take(size_t n) {
    if (size_ - pos_ < n) return false;
    pos_ += n;
    return true;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  std::vector<uint8_t> header(jam::kBaseHeaderSize, 0);
  PutU32(header.data() + jam::kBhSignature, 0x004D414A);
  PutU32(header.data() + jam::kBhBaseMsgNum, in.U32());
  const uint16_t headerLength = in.U16();
  const uint16_t textLength = in.U16();
  const uint16_t indexLength = in.U16();
  std::vector<uint8_t> messages = in.Bytes(headerLength);
  header.insert(header.end(), messages.begin(), messages.end());
  std::vector<uint8_t> text = in.Bytes(textLength);
  std::vector<uint8_t> index = in.Bytes(indexLength);
  std::vector<uint8_t> lastRead = in.Bytes(size);

  TestDir dir;
  const std::string path = dir.File("base");
  WriteWholeFile(path + ".jhr", header);
  WriteWholeFile(path + ".jdt", text);
  WriteWholeFile(path + ".jdx", index);
  WriteWholeFile(path + ".jlr", lastRead);
  if (!ExerciseJamBase(path)) abort();  // a walk or a text that did not end
  return 0;
}
