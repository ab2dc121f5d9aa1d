#include "msgbase/squish/squishexercise.h"

#include <algorithm>
#include <vector>

#include "msgbase/core/fileio.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/formattraits.h"
#include "msgbase/squish/squishmsgbase.h"

namespace squishtest {

namespace {

int64_t FileSize(const std::string& path) { return std::max(FileSizeByName(path), 0); }

// Walks end within the records of the index file (the index in memory holds
// no more, however often a lock reloads it); every line takes at least one
// byte of the data file.
ExercisePlan PlanFor(const std::string& basePath, uint32_t seed) {
  ExercisePlan plan;
  plan.MaxMessages = FileSize(basePath + ".sqi") / 12 + 4;
  plan.MaxLines = FileSize(basePath + ".sqd") + 4;
  plan.Name2 = "Hans Meier";
  plan.Seed = seed;
  plan.Form = &FormatByLetter('S')->Stored;
  plan.Reopen = [basePath]() -> std::unique_ptr<TMsgBase> {
    auto b = std::make_unique<TSquishMsgBase>();
    b->AssignPath(basePath);
    if (b->OpenBase() != 0) return nullptr;
    return b;
  };
  return plan;
}

uint16_t PostText(TSquishMsgBase& b, const std::string& text) {
  TestMessage m;
  m.To = "Sysop";
  m.Text = text;
  return Post(b, m);
}

}  // namespace

ExerciseResult ExerciseBase(const std::string& basePath, uint32_t seed, uint32_t parts) {
  ExerciseCreationAt<TSquishMsgBase>(basePath, parts);
  ExerciseResult result;
  {
    TSquishMsgBase b;
    b.AssignPath(basePath);
    // A base that does not open is driven all the same, but only a base that
    // opened promises to give back what it saved.
    ExercisePlan plan = PlanFor(basePath, seed);
    plan.Parts = parts;
    if (b.OpenBase() != 0) plan.Form = nullptr;
    result = ::ExerciseBase(b, plan);
    // Frames taken and freed within one lock period.
    if ((parts & kPartChange) && b.LockBase()) {
      PostText(b, std::string(300, 'x'));
      PostText(b, "kurz");
      b.SeekFrom(2);
      b.DeleteMessage();
      b.UnlockBase();
    }
    b.CloseBase();
  }
  if (!(parts & kPartAfter)) return result;
  TSquishMsgBase again;
  again.AssignPath(basePath);
  again.OpenBase();
  result.Bounded = WalkAndReadAll(again, PlanFor(basePath, seed)) && result.Bounded;
  again.CloseBase();
  return result;
}

ExerciseResult ExerciseInput(const uint8_t* data, size_t size, const std::string& directory,
                             uint32_t parts) {
  if (size < 2) return ExerciseResult{};
  size_t split = static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8);
  const uint32_t seed = InputSeed(data, size);
  data += 2;
  size -= 2;
  if (split > size) split = size;
  std::string base = directory + "/area";
  PutFileBytes(base + ".sqd", std::vector<uint8_t>(data, data + (size - split)));
  PutFileBytes(base + ".sqi", std::vector<uint8_t>(data + (size - split), data + size));
  return ExerciseBase(base, seed, parts);
}

std::vector<uint8_t> InputOf(const std::vector<uint8_t>& sqd, const std::vector<uint8_t>& sqi) {
  const size_t split = std::min<size_t>(sqi.size(), 0xFFFF);
  std::vector<uint8_t> input = {static_cast<uint8_t>(split), static_cast<uint8_t>(split >> 8)};
  input.insert(input.end(), sqd.begin(), sqd.end());
  input.insert(input.end(), sqi.begin(), sqi.begin() + static_cast<std::ptrdiff_t>(split));
  return input;
}

FuzzVerdict FuzzOne(const uint8_t* data, size_t size, uint32_t parts) {
  return RunInMemory([&] {
    return ExerciseInput(data, size, "/fuzz", parts != 0 ? parts : PartsOfSeed(InputSeed(data, size))).Failure();
  });
}

}  // namespace squishtest
