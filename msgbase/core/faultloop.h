// Test support: an operation run once without trouble to count its file
// operations, then once for every n with its n-th file operation failing,
// each time on a fresh scene, with a check after every run.
#pragma once

#include <cstdint>
#include <optional>

#include "msgbase/core/faultfs.h"

struct FaultPlan {
  uint16_t Error = 29;                      // the code the failing operation gives
  bool Persistent = false;                  // every later operation (of the kind) fails too
  std::optional<FsOp> Kind = std::nullopt;  // count and fail only operations of this kind
  int DenseUpTo = 1 << 30;                  // every n up to this, then every Stride-th
  int Stride = 1;
};

// One run of ForEachFault: N is the failing operation, 0 for the counting
// run without a fault; Struck tells whether the fault was met.
struct FaultStep {
  int N = 0;
  bool Struck = false;
  bool Clean() const { return N == 0; }
};

// Scene: default-constructible, builds the files and objects of one run (its
// construction is not counted); operation(Scene&) is what fails;
// check(Scene&, const FaultStep&) runs after the fault is cleared, the
// first time for the counting run. The fault file system is installed for
// the whole loop and outlives every scene. Returns the number of file
// operations the operation made when nothing failed.
template <class Scene, class Operation, class Check>
int ForEachFault(const FaultPlan& plan, Operation operation, Check check) {
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  int total = 0;
  {
    Scene scene;
    fs.ResetCounts();
    operation(scene);
    total = plan.Kind ? fs.Count(*plan.Kind) : fs.TotalCount();
    check(scene, FaultStep{});
  }
  for (int n = 1; n <= total; n += n < plan.DenseUpTo ? 1 : plan.Stride) {
    Scene scene;
    fs.FailAt(n, plan.Error, plan.Kind, plan.Persistent);
    operation(scene);
    FaultStep step{n, fs.FaultStruck()};
    fs.ClearFault();
    check(scene, step);
  }
  return total;
}
