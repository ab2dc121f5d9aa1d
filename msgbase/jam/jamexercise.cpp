/*
 * Turns one flat byte string into the four files of a JAM base and back, and drives the shared
 * exercise over such a base. JamFuzzOne joins the steps inside RunInMemory: WriteJamInput lays the
 * files down first, then ExerciseJamBase opens them with a seed taken from the same bytes.
 * JamInputOf goes the other way, from the bytes of an existing base to an input.
 */
#include "msgbase/jam/jamexercise.h"

#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/core/fileio.h"
#include "msgbase/formattraits.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

// A negative size counts as zero, so the limits built from it never drop below their spare 4.
int64_t FileSize(const std::string& path) { return std::max(FileSizeByName(path), 0); }

}  // namespace

ExerciseResult ExerciseJamBase(const std::string& basePath, uint32_t seed, uint32_t parts) {
  ExerciseCreationAt<TJamMsgBase>(basePath, parts);
  TJamMsgBase base;
  base.AssignPath(basePath);
  if (base.OpenBase() != 0) return ExerciseResult{};
  ExercisePlan plan;
  // A walk visits each index record at most once; a line takes at least one
  // byte of the text or of the header file's control lines.
  plan.MaxMessages = FileSize(basePath + ".jdx") / jam::kIndexRecordSize + 4;
  plan.MaxLines = FileSize(basePath + ".jdt") + FileSize(basePath + ".jhr") + 4;
  plan.Name2 = "All";
  plan.MailType = MailTypeEcho;
  plan.Seed = seed;
  plan.Parts = parts;
  plan.Form = &FormatByLetter('J')->Stored;
  // The path is captured by value, so the function holds its own copy; a base that does not open
  // comes back as null.
  plan.Reopen = [basePath]() -> std::unique_ptr<TMsgBase> {
    auto b = std::make_unique<TJamMsgBase>();
    b->AssignPath(basePath);
    if (b->OpenBase() != 0) return nullptr;
    return b;
  };
  ExerciseResult result = ExerciseBase(base, plan);
  base.CloseBase();
  return result;
}

void WriteJamInput(const uint8_t* data, size_t size, const std::string& basePath) {
  // The cursor moves with each read, so the order here is the input form: 4 bytes of base number
  // and three 2-byte lengths come before any file bytes.
  InputCursor in(data, size);
  // Apart from the signature and the base number the base header stays zero, counters included.
  std::vector<uint8_t> header(jam::kBaseHeaderSize, 0);
  PutU32(header.data() + jam::kBhSignature, jam::kSignature);
  PutU32(header.data() + jam::kBhBaseMsgNum, in.U32());
  const uint16_t headerLength = in.U16();
  const uint16_t textLength = in.U16();
  const uint16_t indexLength = in.U16();
  std::vector<uint8_t> messages = in.Bytes(headerLength);
  header.insert(header.end(), messages.begin(), messages.end());
  PutFileBytes(basePath + ".jhr", header);
  PutFileBytes(basePath + ".jdt", in.Bytes(textLength));
  PutFileBytes(basePath + ".jdx", in.Bytes(indexLength));
  PutFileBytes(basePath + ".jlr", in.Rest());
}

std::vector<uint8_t> JamInputOf(const std::vector<uint8_t>& jhr, const std::vector<uint8_t>& jdt,
                                const std::vector<uint8_t>& jdx, const std::vector<uint8_t>& jlr) {
  auto cut = [](auto begin, auto end) {
    // The length fields have 16 bits: a part of 65536 bytes left uncut would be recorded as length
    // 0.
    return std::vector<uint8_t>(begin, begin + std::min<std::ptrdiff_t>(end - begin, 0xFFFF));
  };
  // A header file of 1024 bytes or fewer has no message area and gives an empty part.
  const auto messages =
      jhr.size() > jam::kBaseHeaderSize ? jhr.begin() + jam::kBaseHeaderSize : jhr.end();
  const std::vector<uint8_t> parts[] = {cut(messages, jhr.end()), cut(jdt.begin(), jdt.end()),
                                        cut(jdx.begin(), jdx.end())};
  std::vector<uint8_t> input(10, 0);
  PutU32(input.data(), GetU32At(jhr, jam::kBhBaseMsgNum));
  for (size_t i = 0; i < 3; ++i) {
    // The three lengths land at offsets 4, 6 and 8, while the parts themselves are appended from
    // offset 10 on.
    PutU16(input.data() + 4 + 2 * i, static_cast<uint16_t>(parts[i].size()));
    input.insert(input.end(), parts[i].begin(), parts[i].end());
  }
  input.insert(input.end(), jlr.begin(), jlr.end());
  return input;
}

FuzzVerdict JamFuzzOne(const uint8_t* data, size_t size, uint32_t parts) {
  return RunInMemory([&] {
    WriteJamInput(data, size, "/fuzz/base");
    const uint32_t seed = InputSeed(data, size);
    return ExerciseJamBase("/fuzz/base", seed, parts != 0 ? parts : PartsOfSeed(seed)).Failure();
  });
}
