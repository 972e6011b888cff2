// Accuracy after calibration: routines of about 1 us and about 100 ns of work,
// called from an instrumented caller; the net time per call the result files
// report against the same work timed uninstrumented, batch by batch. Goals:
// median error within +-2 % at 1 us, +-15 % at 100 ns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "bench/pascal_runner.h"

namespace {

constexpr const char* kList =
    "2,Accuracy-Caller;Accuracy.dpr;60\r\n3,Accuracy-WorkLong;Accuracy.dpr;34\r\n"
    "4,Accuracy-WorkShort;Accuracy.dpr;41\r\n";

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void NetTimeAgainstPlainTime(benchmark::State& state, const char* iniKeys, const char* variant) {
  if (!kv::ToolAvailable("fpc")) {
    state.SkipWithError("fpc is not installed");
    return;
  }
  kv::PascalRunner program("Accuracy", variant);
  if (!program.Build("-O2 -dPROFILE")) {
    state.SkipWithError("fpc failed");
    return;
  }
  program.InstallRuntime(iniKeys, kList);
  std::map<std::pair<int, int>, double> plain;  // (run, routine) -> cycles per call
  std::map<std::pair<int, int>, double> reported;
  for (auto _ : state) {
    std::istringstream out(program.Run());
    std::string word;
    int run = 0, routine = 0;
    double cycles = 0;
    while (out >> word >> run >> routine >> cycles) plain[{run, routine}] = cycles;
    std::istringstream txt(program.ReadFile("Accuracy.txt"));
    std::string line;
    while (std::getline(txt, line)) {
      std::vector<std::string> f;
      std::stringstream fields(line);
      for (std::string field; std::getline(fields, field, ';');) f.push_back(field);
      if (f.size() < 16) continue;
      const int r = std::stoi(f[0].substr(f[0][0] == '+' ? 1 : 0));
      const int n = std::stoi(f[15].substr(f[15][0] == '+' ? 1 : 0));
      reported[{r, n}] = std::stod(f[7]);  // average net cycles per call
    }
  }
  std::vector<double> errLong, errShort;
  for (const auto& [key, cycles] : plain) {
    const auto it = reported.find(key);
    if (it == reported.end() || cycles <= 0) continue;
    (key.second == 3 ? errLong : errShort).push_back(100.0 * (it->second - cycles) / cycles);
  }
  if (errLong.empty() || errShort.empty()) {
    state.SkipWithError("no runs to compare");
    return;
  }
  state.counters["err_1us_pct"] = Median(errLong);
  state.counters["err_100ns_pct"] = Median(errShort);
}

BENCHMARK_CAPTURE(NetTimeAgainstPlainTime, single_thread, "THREADS=0\r\nPROFDATE=100\r\n", "single")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NetTimeAgainstPlainTime, thread_aware, "THREADS=1\r\nPROFDATE=100\r\n", "threads")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
