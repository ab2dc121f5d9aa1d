/*
 * Turns arbitrary bytes into a *.MSG directory and drives a TFidoMsgBase over it. FidoFuzzOne does
 * everything inside RunInMemory: WriteFidoInput lays out the files, then ExerciseFidoArea opens
 * them and hands the base with a plan to ExerciseBase. FidoInputOf goes the other way, from files
 * to input bytes, so it and WriteFidoInput must change together.
 */
#include "msgbase/fido/fidoexercise.h"

#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/fido/fidomsgbase.h"
#include "msgbase/formattraits.h"

ExerciseResult ExerciseFidoArea(const std::string& directory, uint32_t seed, uint32_t parts) {
  ExerciseCreationAt<TFidoMsgBase>(directory, parts);
  TFidoMsgBase base;
  base.AssignPath(directory);
  // A directory refused for files that are no stored messages is walked
  // all the same: the refusal looks at two files only, and every slot must
  // stay sound on whatever a directory holds.
  const uint16_t opened = base.OpenBase();
  if (opened != 0 && opened != FidoErrNotMsgArea) return ExerciseResult{};
  ExercisePlan plan;
  plan.Name2 = "Erika Muster";
  plan.EachMessage = [](TMsgBase& b) { static_cast<TFidoMsgBase&>(b).SkipLineLead(); };
  plan.Seed = seed;
  plan.Parts = parts;
  plan.Form = &FormatByLetter('F')->Stored;
  plan.Reopen = [directory]() -> std::unique_ptr<TMsgBase> {
    auto b = std::make_unique<TFidoMsgBase>();
    b->AssignPath(directory);
    // Stricter than the first open above: here FidoErrNotMsgArea counts as a failure too.
    if (b->OpenBase() != 0) return nullptr;
    return b;
  };
  return ExerciseBase(base, plan);
}

void WriteFidoInput(const uint8_t* data, size_t size, const std::string& directory) {
  InputCursor in(data, size);
  const size_t count = 1 + in.U8() % 8;
  int number = 0;
  // All numbers and lengths are read before the first file's bytes, since the cursor only moves
  // forward. With count 2, gaps 0 and 1 give 1.msg and 3.msg.
  std::vector<std::pair<int, uint16_t>> files;
  for (size_t i = 0; i < count; ++i) {
    number += 1 + in.U8() % 4;
    files.emplace_back(number, in.U16());
  }
  for (const auto& [n, length] : files) {
    PutFileBytes(directory + "/" + std::to_string(n) + ".msg", in.Bytes(length));
  }
  PutFileBytes(directory + "/LastRead", in.Rest());
}

std::vector<uint8_t> FidoInputOf(const std::vector<FidoFile>& messages,
                                 const std::vector<uint8_t>& lastRead) {
  // Messages after the eighth are dropped, and an empty list still yields one empty file, as the
  // form cannot express zero files.
  const size_t count = std::clamp<size_t>(messages.size(), 1, 8);
  std::vector<uint8_t> input = {static_cast<uint8_t>(count - 1)};
  std::vector<uint8_t> bytes;
  int number = 0;
  for (size_t i = 0; i < count; ++i) {
    const FidoFile none{number + 1, {}};
    const FidoFile& f = i < messages.size() ? messages[i] : none;
    const size_t length = std::min<size_t>(f.Bytes.size(), 0xFFFF);
    input.push_back(static_cast<uint8_t>(std::clamp(f.Number - number - 1, 0, 3)));
    // Follows the number WriteFidoInput will compute, not f.Number. The two differ when a gap is
    // clamped: after 1, a message 10 gets gap 3 and becomes 5.
    number += 1 + input.back();
    input.push_back(static_cast<uint8_t>(length));
    input.push_back(static_cast<uint8_t>(length >> 8));
    bytes.insert(bytes.end(), f.Bytes.begin(),
                 f.Bytes.begin() + static_cast<std::ptrdiff_t>(length));
  }
  input.insert(input.end(), bytes.begin(), bytes.end());
  input.insert(input.end(), lastRead.begin(), lastRead.end());
  return input;
}

// The seed comes from the input itself, so a finding can be replayed from its bytes alone; parts 0
// means that the seed chooses.
FuzzVerdict FidoFuzzOne(const uint8_t* data, size_t size, uint32_t parts) {
  return RunInMemory([&] {
    WriteFidoInput(data, size, "/fuzz");
    const uint32_t seed = InputSeed(data, size);
    return ExerciseFidoArea("/fuzz", seed, parts != 0 ? parts : PartsOfSeed(seed)).Failure();
  });
}
