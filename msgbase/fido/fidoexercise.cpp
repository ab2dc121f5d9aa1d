#include "msgbase/fido/fidoexercise.h"

#include "msgbase/core/exercise.h"
#include "msgbase/fido/fidomsgbase.h"

void ExerciseFidoArea(const std::string& directory) {
  TFidoMsgBase base;
  base.AssignPath(directory);
  // A directory refused for files that are no stored messages is walked
  // all the same: the refusal looks at two files only, and every slot must
  // stay sound on whatever a directory holds.
  const uint16_t opened = base.OpenBase();
  if (opened != 0 && opened != FidoErrNotMsgArea) return;
  ExercisePlan plan;
  plan.Name2 = "Erika Muster";
  plan.EachMessage = [](TMsgBase& b) { static_cast<TFidoMsgBase&>(b).SkipLineLead(); };
  // A text that does not end within the bound would be a hang.
  if (!ExerciseBase(base, plan).Bounded) __builtin_trap();
}
