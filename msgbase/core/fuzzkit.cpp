/*
 * Turns raw fuzz input into values, files and messages, runs a check on them in memory and reports
 * the outcome as a verdict string. InputCursor takes the input apart, while InputSeed condenses it
 * to a number from which VariedMessage builds a message. The same seed gives the same message,
 * which lets a saved input repeat its finding. A verdict ends either in AbortOnFailure, for a live
 * fuzz target, or in the list that ReplayFolder returns.
 */
#include "msgbase/core/fuzzkit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "msgbase/core/bytes.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/memfilesystem.h"
#include "msgbase/core/testdir.h"

uint8_t InputCursor::U8() {
  std::vector<uint8_t> b = Padded(1);
  return b[0];
}

uint16_t InputCursor::U16() { return GetU16(Padded(2).data()); }

uint32_t InputCursor::U32() { return GetU32(Padded(4).data()); }

std::vector<uint8_t> InputCursor::Bytes(size_t n) {
  // pos_ never passes size_, so the subtraction cannot wrap, and a huge n is cut to what is left.
  n = std::min(n, size_ - pos_);
  std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
  pos_ += n;
  return out;
}

// The result has n bytes whatever is left: Padded(4) with only 1, 2 remaining gives 1, 2, 0, 0.
// The fixed-size readers rely on this to index without a check.
std::vector<uint8_t> InputCursor::Padded(size_t n) {
  std::vector<uint8_t> out = Bytes(n);
  out.resize(n, 0);
  return out;
}

uint16_t PutFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const size_t slash = path.rfind('/');
  // For "a/b/c" this makes "a/b/". A bare name or a file directly under the root needs no
  // directory.
  if (slash != std::string::npos && slash > 0) ForceDirectory(path.substr(0, slash + 1));
  std::unique_ptr<FsFile> file;
  if (uint16_t r = Fs().Open(path, OpenAccess::ReadWrite, OpenDisposition::CreateOrEmpty, &file)) {
    return r;
  }
  // Opening has already emptied the file, so empty contents need no write. The file is closed even
  // after a failed write, and the write's error takes precedence over the one from closing.
  uint16_t r = bytes.empty() ? 0 : file->WriteAt(0, bytes.data(), bytes.size());
  uint16_t closed = file->Close();
  return r != 0 ? r : closed;
}

std::vector<uint8_t> GetFileBytes(const std::string& path) {
  std::unique_ptr<FsFile> file;
  if (Fs().Open(ResolvePathCase(path), OpenAccess::ReadOnly, OpenDisposition::Existing, &file)) {
    return {};
  }
  int64_t size = 0;
  std::vector<uint8_t> bytes;
  size_t done = 0;
  if (file->GetSize(&size) == 0 && size > 0) {
    bytes.resize(static_cast<size_t>(size));
    // A failed read drops everything, a short one keeps the bytes that arrived. Callers cannot
    // tell an unreadable file from an empty one.
    if (file->ReadAt(0, bytes.data(), bytes.size(), &done) != 0) done = 0;
    bytes.resize(done);
  }
  file->Close();
  return bytes;
}

uint32_t InputSeed(const uint8_t* data, size_t size) {
  // FNV-1a over the size and the bytes at both ends, where the input forms
  // keep their lengths and indexes: enough to move on with most changes,
  // and quick for long inputs.
  uint32_t h = 2166136261u ^ static_cast<uint32_t>(size);
  auto mix = [&h](uint8_t b) { h = (h ^ b) * 16777619u; };
  const size_t head = std::min<size_t>(size, 512);
  for (size_t i = 0; i < head; ++i) mix(data[i]);
  // Starting at head or later keeps bytes from being mixed twice. With 700 bytes the tail starts
  // at 512 and all are covered; with 2000 it starts at 1488, and bytes 512 to 1487 have no
  // influence.
  for (size_t i = std::max(head, size - std::min<size_t>(size, 512)); i < size; ++i) mix(data[i]);
  return h;
}

namespace {

// The cases of the fields, each a case the conformance suite reads back.
const char* const kNames[] = {"Hans Meier", "Erika Muster",      "Alle",
                              "Sysop",      "J\xF6rg M\xFCller", ""};
// (Octal escapes where a letter follows that a hex escape would take.)
const char* const kSubjects[] = {"Test", "Gr\374\337e aus K\366ln", "Re: Frage", ""};
const char* const kKludges[] = {"\x01MSGID: 2:240/5 1a2b3c4d", "\x01PID: Varnel 0.35",
                                "\x01TZUTC: 0100", "\001CHRS: CP850 2",
                                "\x01REPLY: 2:240/1 5a5a5a5a"};
const char* const kTexts[] = {
    "Hallo\r",
    "Hallo Welt,\r\rzweiter Absatz mit \xE4\xF6\xFC.\r--- Varnel\r",
    "ohne Zeilenende",
    "",
    ("\x01PID: Varnel 0.35\rHallo\r\001FLAGS DIR\rWelt\r * Origin: Hier (2:240/5)\rSEEN-BY: "
     "240/5\r\x01PATH: 240/5\r\x01Via 2:240/5\r"),
    "Zeile mit LF\r\nund weicher\x8D Zeilenende\r",
};
const FidoAddress kAddresses[] = {{2, 240, 5, 0}, {2, 240, 5, 1}, {1, 105, 42, 3}, {2, 2, 0, 0}};
const char* const kDates[][2] = {
    {"03-07-96", "09:05"}, {"12-31-79", "23:59"}, {"01-01-80", "00:00"}, {"06-15-24", "18:30"}};
const int32_t kLinks[] = {0, 3, 4, 0x12345};

// A small generator that every call moves on.
class Picker {
 public:
  // Multiplying by an odd number keeps different seeds different and spreads neighbouring ones
  // apart.
  explicit Picker(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  // One xorshift step, then a value from 0 to below - 1. The state moves on even when below is 0.
  uint32_t Next(uint32_t below) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return below == 0 ? 0 : state_ % below;
  }
  template <class T, size_t N>
  const T& From(const T (&table)[N]) {
    return table[Next(N)];
  }

 private:
  uint32_t state_;
};

}  // namespace

// Every pick advances the same generator, so the order of the calls and the table sizes are part
// of the result. Adding or moving a pick changes the messages that kept inputs lead to.
TestMessage VariedMessage(uint32_t seed, uint8_t mailType) {
  Picker pick(seed);
  TestMessage m;
  m.MailType = mailType;
  m.From = pick.Next(8) == 0 ? std::string(80, 'f') : pick.From(kNames);
  m.To = pick.Next(8) == 0 ? std::string(80, 't') : pick.From(kNames);
  m.Subject = pick.Next(8) == 0 ? std::string(120, 's') : pick.From(kSubjects);
  m.Orig = pick.From(kAddresses);
  m.Dest = pick.From(kAddresses);
  const auto& date = pick.From(kDates);
  m.Date = date[0];
  m.Time = date[1];
  m.ReplyTo = pick.From(kLinks);
  m.ReplyNext = pick.From(kLinks);
  for (const AttributeSlots& a : kSettableAttributes) {
    if (pick.Next(4) == 0) m.Attributes.insert(a.Attribute);
  }
  m.Echo = pick.Next(2) == 0;
  // Adds 0 to 3 lines; the same one may come twice.
  for (uint32_t n = pick.Next(4); n > 0; --n) m.Kludges.push_back(pick.From(kKludges));
  m.Text = pick.From(kTexts);
  // Now and then a long text: more lines than one read, one block or one
  // buffer of a format holds.
  if (pick.Next(16) == 0) {
    // Adds 20 to 219 lines of 19 bytes each, that is 380 to 4161 bytes.
    for (uint32_t n = 20 + pick.Next(200); n > 0; --n) m.Text += "Eine l\xE4ngere Zeile\r";
  }
  return m;
}

// The scope object is destroyed before the memory file system, so the previous one is back in
// place before this one goes away. The body must not keep open files beyond its return.
FuzzVerdict RunInMemory(const std::function<FuzzVerdict()>& body) {
  MemFileSystem memory;
  ScopedFileSystem use(&memory);
  return body();
}

void AbortOnFailure(const FuzzVerdict& verdict) {
  if (verdict.empty()) return;
  std::fprintf(stderr, "%s\n", verdict.c_str());
  // Fuzzers recognise a finding by the crash, so a bad verdict has to end the process.
  std::abort();
}

std::vector<ReplayedInput> ReplayFolder(
    const std::string& folder, const std::function<FuzzVerdict(const uint8_t*, size_t)>& run) {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error code a folder that cannot be opened yields no files instead of an exception;
  // callers should check that the result is not empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".fuzz") files.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting keeps the replay order the same on every run.
  std::sort(files.begin(), files.end());
  std::vector<ReplayedInput> replayed;
  for (const std::string& file : files) {
    std::vector<uint8_t> input = ReadWholeFile(file);
    replayed.push_back({file, run(input.data(), input.size())});
  }
  return replayed;
}
