// Inputs that once made a fuzz target fail (or that show a fault our tests
// found), kept as .fuzz files in tests/data/<format>/ in the target's input
// form, replayed through the target's own function: with the parts of the
// exercise its seed picks, as the fuzzer ran it, and with every part.
#include <gtest/gtest.h>

#include <string>

#include "msgbase/core/exercise.h"
#include "msgbase/core/fuzzkit.h"
#include "msgbase/ezycom/ezycomexercise.h"
#include "msgbase/fido/fidoexercise.h"
#include "msgbase/hudson/hudsonexercise.h"
#include "msgbase/jam/jamexercise.h"
#include "msgbase/squish/squishexercise.h"

namespace {

struct Target {
  const char* Folder;
  FuzzVerdict (*Run)(const uint8_t*, size_t, uint32_t);
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.Folder; }

class FuzzFindings : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzFindings, StayFixed) {
  const Target& t = GetParam();
  const std::string folder = std::string(VARNEL_TEST_DATA) + "/" + t.Folder;
  for (uint32_t parts : {0u, static_cast<uint32_t>(kAllParts)}) {
    for (const ReplayedInput& r : ReplayFolder(folder, [&t, parts](const uint8_t* d, size_t n) {
           return t.Run(d, n, parts);
         })) {
      EXPECT_EQ(r.Verdict, "") << r.File << (parts ? " (every part)" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, FuzzFindings,
                         ::testing::Values(Target{"fido", FidoFuzzOne},
                                           Target{"hudson", HudsonFuzzOne},
                                           Target{"squish", squishtest::FuzzOne},
                                           Target{"jam", JamFuzzOne},
                                           Target{"ezycom", EzycomFuzzOne}),
                         [](const auto& info) { return std::string(info.param.Folder); });

}  // namespace
