// Builds a JAM base from the input bytes and walks, reads and writes it.
// Input: u32 base number, u16 lengths of the message-header area, the text
// file and the index file, then those bytes; the rest is the last-read file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/bytes.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size != 0 && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
}

const std::string& WorkDir() {
  static const std::string dir = [] {
    char name[] = "/tmp/varnel-jam-fuzz-XXXXXX";
    if (!mkdtemp(name)) abort();
    return std::string(name);
  }();
  return dir;
}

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

void Walk(TMsgBase& base) {
  int steps = 0;
  for (base.SeekFrom(0); base.Found() && steps < 100000; base.SeekNext(), ++steps) {
    base.ReadHeader();
    base.GetFromName();
    base.GetToName();
    base.GetSubject();
    FidoAddress a;
    base.GetOrigAddr(a);
    base.RewindText();
    for (int lines = 0; !base.TextEnded() && lines < 100000; ++lines) base.NextTextLine(79);
  }
  if (steps >= 100000) abort();  // the walk must end
  for (base.SeekLast(), steps = 0; base.Found() && steps < 100000; base.SeekPrevious()) ++steps;
  if (steps >= 100000) abort();
  for (base.FindPersonalFirst("Sysop", ""), steps = 0; base.PersonalFound() && steps < 100000;
       base.FindPersonalNext()) {
    ++steps;
  }
  if (steps >= 100000) abort();
}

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

  const std::string path = WorkDir() + "/base";
  WriteFile(path + ".jhr", header.data(), header.size());
  WriteFile(path + ".jdt", text.data(), text.size());
  WriteFile(path + ".jdx", index.data(), index.size());
  WriteFile(path + ".jlr", lastRead.data(), lastRead.size());

  TJamMsgBase base;
  base.AssignPath(path);
  if (base.OpenBase() != 0) return 0;
  Walk(base);
  base.PutLastRead(0, base.GetLastRead(0) + 1);
  base.PutMailType(MailTypeEcho);
  base.StartNewMessage();
  base.PutToName("Sysop");
  base.AppendKludge("\x01MSGID: 2:240/5 1");
  base.AppendLine("text");
  base.SaveMessage();
  base.SeekFrom(0);
  base.DeleteMessage();
  base.SeekFrom(0);
  base.ReadHeader();
  base.PutReceivedFlag(true);
  base.RewriteHeader();
  Walk(base);
  base.CloseBase();
  return 0;
}
