// A call-heavy Pascal program (recursive Fibonacci and a loop of small calls):
// slowdown against the plain build of the program instrumented with our
// probes (single-thread and thread-aware), built with fpc -pg (gprof) and run
// under callgrind. Goals: at most 25 x single-thread, 35 x thread-aware.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/pascal_runner.h"

namespace {

constexpr const char* kList =
    "2,CallHeavy-Fib;CallHeavy.dpr;14\r\n3,CallHeavy-Small;CallHeavy.dpr;24\r\n"
    "4,CallHeavy-Loop;CallHeavy.dpr;31\r\n";

// Least milliseconds of the program's work over a few runs (the machine is
// shared: interruptions only ever make a run longer), or -1.
double WorkMs(const kv::PascalRunner& program, const std::string& prefix = "", int runs = 3) {
  double least = -1;
  for (int i = 0; i < runs; ++i) {
    long long ms = -1;
    const std::string out = program.Run("", prefix);
    if (std::sscanf(out.c_str(), "ms %lld", &ms) != 1) return -1;
    const double value = static_cast<double>(ms < 1 ? 1 : ms);
    if (least < 0 || value < least) least = value;
  }
  return least;
}

void CallHeavySlowdown(benchmark::State& state) {
  if (!kv::ToolAvailable("fpc")) {
    state.SkipWithError("fpc is not installed");
    return;
  }
  kv::PascalRunner plain("CallHeavy", "plain");
  kv::PascalRunner probed("CallHeavy", "probed");
  kv::PascalRunner gprof("CallHeavy", "gprof");
  if (!plain.Build("-O2") || !probed.Build("-O2 -dPROFILE") || !gprof.Build("-O2 -pg")) {
    state.SkipWithError("fpc failed");
    return;
  }
  double base = 0, single = 0, threaded = 0, gprofMs = 0, callgrind = -1;
  for (auto _ : state) {
    base = WorkMs(plain, "", 9);
    probed.InstallRuntime("THREADS=0\r\nPROFDATE=100\r\n", kList);
    single = WorkMs(probed);
    probed.InstallRuntime("THREADS=1\r\nPROFDATE=100\r\n", kList);
    threaded = WorkMs(probed);
    gprofMs = WorkMs(gprof);
    if (kv::ToolAvailable("valgrind"))
      callgrind = WorkMs(plain, "valgrind --tool=callgrind --callgrind-out-file=/dev/null -q", 1);
  }
  if (base <= 0 || single <= 0 || threaded <= 0 || gprofMs <= 0) {
    state.SkipWithError("a program run failed");
    return;
  }
  state.counters["plain_ms"] = base;
  state.counters["single_x"] = single / base;
  state.counters["threads_x"] = threaded / base;
  state.counters["gprof_x"] = gprofMs / base;
  if (callgrind > 0) state.counters["callgrind_x"] = callgrind / base;
}

BENCHMARK(CallHeavySlowdown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
