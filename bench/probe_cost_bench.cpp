// Cost of one probe pair (ProfStop, ProfEnter, ProfExit with the probe text's
// try/finally) in a Pascal loop against the floor of three empty C functions
// taking the same time stamps. Goals: at most 1.25 x the floor
// single-threaded, 1.6 x thread-aware in a program that runs threads.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/pascal_runner.h"

namespace {

void ProbePairAgainstFloor(benchmark::State& state, const char* iniKeys, const char* args) {
  if (!kv::ToolAvailable("fpc")) {
    state.SkipWithError("fpc is not installed");
    return;
  }
  kv::PascalRunner program("ProbeCost", args[0] != '\0' ? "threads" : "single");
  if (!program.Build("-O2 -dPROFILE")) {
    state.SkipWithError("fpc failed");
    return;
  }
  program.InstallRuntime(iniKeys, "2,ProbeCost-Probed;ProbeCost.dpr;40\r\n");
  double probe = 0, floor = 0;
  for (auto _ : state) {
    const std::string out = program.Run(args);
    if (std::sscanf(out.c_str(), "probe %lf floor %lf", &probe, &floor) != 2 || floor <= 0) {
      state.SkipWithError(("unexpected output: " + out).c_str());
      return;
    }
  }
  state.counters["probe_cycles"] = probe;
  state.counters["floor_cycles"] = floor;
  state.counters["ratio"] = probe / floor;
}

BENCHMARK_CAPTURE(ProbePairAgainstFloor, single_thread, "THREADS=0\r\nPROFDATE=100\r\n", "")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProbePairAgainstFloor, thread_aware, "THREADS=1\r\nPROFDATE=100\r\n", "threads")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
