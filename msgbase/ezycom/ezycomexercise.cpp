#include "msgbase/ezycom/ezycomexercise.h"

#include "msgbase/core/exercise.h"
#include "msgbase/core/fileio.h"
#include "msgbase/ezycom/ezycommsgbase.h"

namespace {

// Every bound follows from the sizes of the area's files.
ExercisePlan PlanFor(TEzycomMsgBase& base) {
  int64_t headerSize = FileSizeByName(base.HeaderPath());
  int64_t textSize = FileSizeByName(base.TextPath());
  ExercisePlan plan;
  plan.MaxMessages = (headerSize < 0 ? 0 : headerSize / 186) + 4;
  plan.MaxLines = (textSize < 0 ? 0 : textSize) + 4;
  plan.Name1 = "Joe User";
  plan.Name2 = "SYSOP";
  plan.MailType = MailTypeEcho;
  return plan;
}

}  // namespace

bool ExerciseEzycomArea(const std::string& location) {
  TEzycomMsgBase base;
  base.AssignPath(location);
  if (base.OpenBase() != 0) return true;
  bool bounded = ExerciseBase(base, PlanFor(base)).Bounded;
  base.CloseBase();

  // What a fresh open sees after the changes.
  if (base.OpenBase() != 0) return bounded;
  bounded = WalkAndReadAll(base, PlanFor(base)) && bounded;
  base.CloseBase();
  return bounded;
}
