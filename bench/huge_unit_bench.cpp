// One generated unit of 30,000 routines (100 overloads of each of 300 names,
// half of them methods), and one of 15,000, instrumented against an earlier
// procedure list of 60,000 entries as korvantis-cli instrument-file reads it:
// every routine looks up its activation mark and counts the earlier routines
// of its name. Both must stay near-linear in the number of routines; the
// checksum printed shows that a change of the lookups changed no result. Set
// KV_SCRATCH_DIR for where the unit goes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/procedure_list.h"
#include "instrumenter/run_log.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNames = 300;
constexpr int kListEntries = 60000;

class QuietLog : public kv::RunLog {
 protected:
  void Append(std::string_view, bool) override {}
};

std::string HugeUnit(int routines) {
  std::string text = "unit Huge;\r\n\r\ninterface\r\n\r\nuses SysUtils;\r\n\r\n"
                     "type\r\n  TWorker = class\r\n  end;\r\n\r\nimplementation\r\n\r\n";
  for (int r = 0; r < routines; ++r) {
    const std::string owner = r % 2 == 0 ? "TWorker." : "";
    text += "procedure " + owner + "Step" + std::to_string(r % kNames) +
            "(X: Integer); overload;\r\nbegin\r\n  X := X + " + std::to_string(r) +
            ";\r\nend;\r\n\r\n";
  }
  return text + "end.\r\n";
}

// Entries of other units first, then some of this unit's names with and
// without marks, so most lookups find nothing and the rest match late.
kv::PreviousMarks EarlierList(const std::string& path) {
  kv::PreviousMarks previous;
  for (int i = 0; i < kListEntries; ++i) {
    const int k = i % kNames;
    const bool ours = i >= kListEntries - 2 * kNames;
    std::string line = (ours ? k % 3 == 0 : i % 7 == 0) ? "+" : "";
    line += std::to_string(i + 2);
    if (ours) {
      line += std::string(",Huge-") + (i % 2 == 0 ? "TWorker." : "") + "Step" + std::to_string(k) +
              ";" + path + ";" + std::to_string(i);
    } else {
      line += ",Other" + std::to_string(i % 50) + "-TThing.Step" + std::to_string(k) +
              ";/elsewhere/Other.pas;" + std::to_string(i);
    }
    if (auto entry = kv::ParseProcedureListLine(line)) previous.Add(kv::PreviousEntryFrom(*entry));
  }
  return previous;
}

void BM_InstrumentHugeUnit(benchmark::State& state) {
  const char* scratchDir = std::getenv("KV_SCRATCH_DIR");
  const fs::path scratch = fs::path(scratchDir ? scratchDir : fs::temp_directory_path().string()) /
                           ("kv_huge_unit_bench_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const std::string path = (scratch / "Huge.pas").string();
  const int routines = static_cast<int>(state.range(0));
  const std::string source = HugeUnit(routines);
  const kv::PreviousMarks previous = EarlierList(path);
  int instrumented = 0;
  int marked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kv::WriteWholeFile(path, source);
    kv::InstrumentOptions options;
    kv::InstrumentRun run;
    run.stamp = 43198;
    run.previous = previous;
    kv::TUTF8Stream list("", 2);
    run.list = &list;
    QuietLog log;
    state.ResumeTiming();
    if (kv::InstrumentFile(path, false, options, run, log) != kv::kFileDone) {
      state.SkipWithError("the unit was not instrumented");
      break;
    }
    state.PauseTiming();
    instrumented = run.instrumentedCount;
    marked = 0;
    const std::string& entries = list.Content();
    for (std::size_t p = 0; p < entries.size();) {
      if (entries[p] == '+') ++marked;
      const std::size_t end = entries.find('\n', p);
      if (end == std::string::npos) break;
      p = end + 1;
    }
    std::string text = entries;
    std::string written;
    kv::ReadWholeFile(path, written);
    text += written;
    for (std::size_t p = text.find(path); p != std::string::npos; p = text.find(path, p)) {
      text.erase(p, path.size());
    }
    std::cerr << "list and unit checksum " << std::hash<std::string>{}(text) << "\n";
    state.ResumeTiming();
  }
  fs::remove_all(scratch);
  state.counters["routines"] = instrumented;
  state.counters["marked"] = marked;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * routines);
}
// Half the routines as well: near-linear work takes about half the time.
BENCHMARK(BM_InstrumentHugeUnit)
    ->Arg(15000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
