// Benchmarks per message-base format: a base of many messages is
// written through the factory, then the walk over all headers and the
// reading of every text are timed. Not a test; run by hand:
//   build/tools/msgbase_bench [--benchmark_filter=Fido]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "msgbase/factory.h"
#include "msgbase/core/testdir.h"

namespace {

constexpr int kMessages = 1000;

struct Format {
  const char* Name;
  char Letter;
  const char* Prefix;
  const char* Suffix;
};

const Format kFormats[] = {
    {"Fido", 'F', "", ""},     {"Hudson", 'H', "005", ""}, {"Squish", 'S', "", "/base"},
    {"Jam", 'J', "", "/base"}, {"Ezycom", 'E', "0012", ""},
};

// A base of kMessages messages of some 40 lines each, kept for the run.
struct Area {
  TestDir Dir;
  std::string Id;
};

std::unique_ptr<TMsgBase> Open(const std::string& id) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(id[0]);
  base->AssignPath(AreaIdLocation(id));
  if (base->OpenBase() != 0) return nullptr;
  return base;
}

std::unique_ptr<Area> Build(const Format& f) {
  auto area = std::make_unique<Area>();
  area->Id = std::string(1, f.Letter) + f.Prefix + area->Dir.Path() + f.Suffix;
  std::unique_ptr<TMsgBase> base = CreateMsgBase(f.Letter);
  base->AssignPath(AreaIdLocation(area->Id));
  if (base->CreateBase(0, 0) != 0) return nullptr;
  base = Open(area->Id);
  if (!base) return nullptr;
  for (int i = 0; i < kMessages; ++i) {
    base->PutMailType(1);
    base->StartNewMessage();
    base->PutFromName("Hans Meier");
    base->PutToName(i % 7 == 0 ? "Erika Muster" : "Alle");
    base->PutSubject("Nachricht " + std::to_string(i));
    base->PutOrigAddr({2, 240, 5, 0});
    base->PutDateText("03-07-96");
    base->PutTimeText("09:05");
    for (int line = 0; line < 40; ++line) {
      base->AppendLine("Eine Zeile Text, wie sie in einer Nachricht steht, Nummer " +
                       std::to_string(line));
    }
    if (base->SaveMessage() != 0) return nullptr;
  }
  base->CloseBase();
  return area;
}

void Walk(benchmark::State& state, const Area* area) {
  for (auto _ : state) {
    auto base = Open(area->Id);
    int count = 0;
    for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
      base->ReadHeader();
      benchmark::DoNotOptimize(base->GetSubject());
      ++count;
    }
    base->CloseBase();
    if (count != kMessages) state.SkipWithError("wrong count");
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}

void ReadTexts(benchmark::State& state, const Area* area) {
  for (auto _ : state) {
    auto base = Open(area->Id);
    for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
      base->ReadHeader();
      base->RewindText();
      benchmark::DoNotOptimize(base->NextTextLine(90));
      while (!base->TextEnded()) benchmark::DoNotOptimize(base->NextTextLine(90));
    }
    base->CloseBase();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::unique_ptr<Area>> areas;
  for (const Format& f : kFormats) {
    std::unique_ptr<Area> area = Build(f);
    if (!area) continue;
    benchmark::RegisterBenchmark((std::string(f.Name) + "/Walk").c_str(), Walk, area.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(f.Name) + "/ReadTexts").c_str(), ReadTexts,
                                 area.get())
        ->Unit(benchmark::kMillisecond);
    areas.push_back(std::move(area));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
