// Start-up cost of a profiled hello-world: the first start on a machine
// measures the processor clock for a whole second; every later one takes the
// clock rate kept for this boot and processor after a 20 ms check.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "bench/pascal_runner.h"

namespace {

namespace fs = std::filesystem;

void HelloStartUp(benchmark::State& state, bool cached) {
  if (!kv::ToolAvailable("fpc")) {
    state.SkipWithError("fpc is not installed");
    return;
  }
  kv::PascalRunner program("Hello", "startup");
  if (!program.Build("-O2 -dPROFILE")) {
    state.SkipWithError("fpc failed");
    return;
  }
  program.InstallRuntime("PROFDATE=100\r\n", "2,Hello-Greet;Hello.dpr;11\r\n");
  // A runtime directory of the benchmark's own: the first start finds no
  // kept clock rate there.
  const fs::path runtimeDir = fs::path(program.Directory()) / "runtime-dir";
  fs::remove_all(runtimeDir);
  fs::create_directories(runtimeDir);
  fs::permissions(runtimeDir, fs::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
  if (cached && program.Run().empty()) {
    state.SkipWithError("the program failed");
    return;
  }
  double ms = 0;
  for (auto _ : state) {
    if (!cached) fs::remove(runtimeDir / "ZantrovelClockRate");
    const auto start = std::chrono::steady_clock::now();
    if (program.Run() != "hello\n") {
      state.SkipWithError("unexpected output");
      return;
    }
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["start_ms"] = ms;
}

BENCHMARK_CAPTURE(HelloStartUp, first_start, false)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HelloStartUp, clock_rate_kept, true)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
