#include "msgbase/squish/squishexercise.h"

#include <filesystem>
#include <vector>

#include "msgbase/core/exercise.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/squish/squishmsgbase.h"

namespace squishtest {

namespace {

int64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

// Walks end within the records of the index file (the index in memory holds
// no more, however often a lock reloads it); every line takes at least one
// byte of the data file.
ExercisePlan PlanFor(const std::string& basePath) {
  ExercisePlan plan;
  plan.MaxMessages = FileSize(basePath + ".sqi") / 12 + 4;
  plan.MaxLines = FileSize(basePath + ".sqd") + 4;
  plan.Name2 = "Hans Meier";
  return plan;
}

uint16_t PostText(TSquishMsgBase& b, const std::string& text) {
  TestMessage m;
  m.To = "Sysop";
  m.Text = text;
  return Post(b, m);
}

}  // namespace

bool ExerciseBase(const std::string& basePath) {
  bool bounded = true;
  {
    TSquishMsgBase b;
    b.AssignPath(basePath);
    b.OpenBase();
    bounded = ::ExerciseBase(b, PlanFor(basePath)).Bounded;
    // Frames taken and freed within one lock period.
    if (b.LockBase()) {
      PostText(b, std::string(300, 'x'));
      PostText(b, "kurz");
      b.SeekFrom(2);
      b.DeleteMessage();
      b.UnlockBase();
    }
    b.CloseBase();
  }
  TSquishMsgBase again;
  again.AssignPath(basePath);
  again.OpenBase();
  bounded = WalkAndReadAll(again, PlanFor(basePath)) && bounded;
  again.CloseBase();
  return bounded;
}

bool ExerciseInput(const uint8_t* data, size_t size, const std::string& directory) {
  if (size < 2) return true;
  size_t split = static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8);
  data += 2;
  size -= 2;
  if (split > size) split = size;
  std::string base = directory + "/area";
  WriteWholeFile(base + ".sqd", std::vector<uint8_t>(data, data + (size - split)));
  WriteWholeFile(base + ".sqi", std::vector<uint8_t>(data + (size - split), data + size));
  return ExerciseBase(base);
}

}  // namespace squishtest
