// Loading a run of 65,499 methods, each with full caller and callee lists (16
// entries, the last folded), then sorting the Details table by RT-Sum. The load
// includes the name sort, the rankings, the group sums and the call-graph links.
// Goal: the whole load under 150 ms on one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/utf8_stream.h"
#include "viewer/details_table.h"
#include "viewer/result_loader.h"

namespace {

constexpr int kMethods = 65499;

std::string Entries(int self, uint64_t seed) {
  std::string out = "16;";
  for (int k = 0; k < 15; ++k) {
    int other = (self + k * 7919) % kMethods + 1;
    out += std::to_string(other) + ";" + std::to_string(k + 1) + ";" +
           std::to_string(1000000 - k * 1000 - seed % 997) + ";";
  }
  return out + "0;3;1500;";
}

// Writes the result files once per process; returns the .txt path.
std::string WriteRun() {
  static const std::string path = [] {
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("kv_viewer_bench_" + std::to_string(::getpid())))
                          .string();
    std::filesystem::create_directories(dir);
    std::string base = dir + "/big";
    {
      kv::TUTF8Stream tx2(base + ".tx2", 1);
      tx2.WriteLn("1;3000;MINMAXON;CALLGRON;;bench");
      kv::TUTF8Stream tx3(base + ".tx3", 1);
      tx3.WriteLn("1,big.pas;1");
      kv::TUTF8Stream txt(base + ".txt", 1);
      uint64_t seed = 88172645463325252ull;
      for (int i = 1; i <= kMethods; ++i) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        uint64_t calls = seed % 5000 + 1;
        uint64_t net = seed % 900000000 + calls;
        uint64_t gross = net + seed % 1000000;
        char head[512];
        std::snprintf(head, sizeof head,
                      "1;Unit%03d;TClass%02d;Method%05d;%.2f;%llu;%llu;%llu;%llu;%llu;%llu;%llu;%llu;%llu;%.2f;%d;",
                      i % 300, i % 40, i, (net % 10000) / 100.0, (unsigned long long)calls,
                      (unsigned long long)(net / calls / 2), (unsigned long long)(net / calls),
                      (unsigned long long)(net / calls * 2), (unsigned long long)net,
                      (unsigned long long)(gross / calls / 2), (unsigned long long)(gross / calls),
                      (unsigned long long)(gross / calls * 2), (unsigned long long)gross,
                      (gross % 10000) / 100.0, i);
        txt.WriteLn(std::string(head) + Entries(i, seed) + Entries(i + 3, seed >> 3));
      }
    }
    return base + ".txt";
  }();
  return path;
}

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
