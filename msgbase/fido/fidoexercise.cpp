#include "msgbase/fido/fidoexercise.h"

#include "msgbase/core/exercise.h"
#include "msgbase/fido/fidomsgbase.h"

void ExerciseFidoArea(const std::string& directory) {
  TFidoMsgBase base;
  base.AssignPath(directory);
  if (base.OpenBase() != 0) return;
  ExercisePlan plan;
  plan.Name2 = "Erika Muster";
  plan.EachMessage = [](TMsgBase& b) { static_cast<TFidoMsgBase&>(b).SkipLineLead(); };
  // A text that does not end within the bound would be a hang.
  if (!ExerciseBase(base, plan).Bounded) __builtin_trap();
}
