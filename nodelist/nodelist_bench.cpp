// Timing of the nodelist index: building it from a full nodelist (10 000
// nodes, about 1.5 MB) with a point list of 50 000 points, opening it, and
// the lookups by address and by sysop name. Not a test.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "msgbase/core/testdir.h"
#include "nodelist/nodelist.h"
#include "nodelist/testlists.h"

namespace {

constexpr int kNodes = 10000;
constexpr int kPoints = 50000;

struct Lists {
  Lists() {
    listDir = dir.File("lists");
    std::filesystem::create_directory(listDir);
    WriteWholeFile(listDir + "/NODELIST.352",
                   GenerateNodelist(kNodes,
                                    ";A FidoNet Nodelist for Friday, December 18, 2026 "
                                    "-- Day number 352 : 12345"));
    WriteWholeFile(listDir + "/POINTS24.352", GeneratePointList(kPoints, kNodes));
    indexPath = NodelistIndexPath(dir.File("cache"), listDir);
  }
  TestDir dir;
  std::string listDir, indexPath;
};

Lists& Shared() {
  static Lists lists;
  return lists;
}

NodelistIndex& SharedIndex() {
  static NodelistIndex index = [] {
    NodelistIndex ix;
    (void)OpenNodelist(Shared().listDir, Shared().indexPath, {}, &ix);
    return ix;
  }();
  return index;
}

// Reading both lists, building the index and writing it.
void BM_BuildIndex(benchmark::State& state) {
  Lists& lists = Shared();
  for (auto _ : state) {
    std::remove(lists.indexPath.c_str());
    NodelistIndex index;
    NodelistResult r = OpenNodelist(lists.listDir, lists.indexPath, {}, &index);
    if (!r.Ok() || !r.Rebuilt()) state.SkipWithError("build failed");
    benchmark::DoNotOptimize(index.Size());
  }
  state.counters["entries"] = static_cast<double>(SharedIndex().Size());
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// A later start: the lists unchanged, the index read and checked.
void BM_OpenIndex(benchmark::State& state) {
  Lists& lists = Shared();
  SharedIndex();
  for (auto _ : state) {
    NodelistIndex index;
    NodelistResult r = OpenNodelist(lists.listDir, lists.indexPath, {}, &index);
    if (!r.Ok() || r.Rebuilt()) state.SkipWithError("index not reused");
    benchmark::DoNotOptimize(index.Size());
  }
}
BENCHMARK(BM_OpenIndex)->Unit(benchmark::kMillisecond);

void BM_FindAddress(benchmark::State& state) {
  const NodelistIndex& index = SharedIndex();
  int i = 0;
  for (auto _ : state) {
    FidoAddress a =
        i % 2 == 0 ? GeneratedNodeAddress(i % kNodes) : GeneratedPointAddress(i % kPoints, kNodes);
    std::optional<NodeEntry> e = index.FindAddress(a);
    if (!e) state.SkipWithError("not found");
    benchmark::DoNotOptimize(e);
    i += 7919;
  }
}
BENCHMARK(BM_FindAddress)->Unit(benchmark::kMicrosecond);

// A typed name: to CP437, then every address of that sysop.
void BM_FindSysop(benchmark::State& state) {
  const NodelistIndex& index = SharedIndex();
  int i = 0;
  for (auto _ : state) {
    std::vector<NodeEntry> found =
        FindTypedSysop(index, i % 2 == 0 ? "sysop " + std::to_string(i % kNodes)
                                         : "POINTUSER_" + std::to_string(i % kPoints));
    if (found.size() != 1) state.SkipWithError("not found");
    benchmark::DoNotOptimize(found);
    i += 7919;
  }
}
BENCHMARK(BM_FindSysop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
