// Loading a run of 65,499 methods, each with full caller and callee lists (16
// entries, the last folded), then sorting the Details table by RT-Sum. The load
// includes the name sort, the rankings, the group sums and the call-graph links.
// Goal: the whole load under 150 ms on one core.
#include <benchmark/benchmark.h>

#include "bench/big_run.h"
#include "viewer/details_table.h"
#include "viewer/result_loader.h"

namespace {

using kv::bench::kMethods;
using kv::bench::WriteRun;

// Load (with rankings and group sums) plus the Details sort by RT-Sum.
bool LoadRankSort(kv::RunModel& model, benchmark::State& state) {
  kv::LoadNotifier quiet;
  model.settings.FDateiPfad = WriteRun();
  int run = 1;
  if (kv::LoadRun(model, quiet, run, false, true, false) != kv::kLoadOk || model.N != kMethods) {
    state.SkipWithError("load failed");
    return false;
  }
  auto order = kv::DetailsOrder(model, 10);
  benchmark::DoNotOptimize(order.data());
  return true;
}

// A viewer started for this run: a fresh method table.
void BM_FirstLoad(benchmark::State& state) {
  WriteRun();
  for (auto _ : state) {
    kv::RunModel model;
    if (!LoadRankSort(model, state)) break;
  }
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Run navigation or a new "Load and View": the viewer refills the table it has.
void BM_Reload(benchmark::State& state) {
  WriteRun();
  kv::RunModel model;
  if (!LoadRankSort(model, state)) return;
  for (auto _ : state) {
    if (!LoadRankSort(model, state)) break;
  }
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
