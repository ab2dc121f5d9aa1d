#include "msgbase/jam/jamexercise.h"

#include <filesystem>

#include "msgbase/core/exercise.h"
#include "msgbase/jam/jamlayout.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

int64_t FileSize(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

}  // namespace

bool ExerciseJamBase(const std::string& basePath) {
  TJamMsgBase base;
  base.AssignPath(basePath);
  if (base.OpenBase() != 0) return true;
  ExercisePlan plan;
  // A walk visits each index record at most once; a line takes at least one
  // byte of the text or of the header file's control lines.
  plan.MaxMessages = FileSize(basePath + ".jdx") / jam::kIndexRecordSize + 4;
  plan.MaxLines = FileSize(basePath + ".jdt") + FileSize(basePath + ".jhr") + 4;
  plan.Name2 = "All";
  plan.MailType = MailTypeEcho;
  bool bounded = ExerciseBase(base, plan).Bounded;
  base.CloseBase();
  return bounded;
}
