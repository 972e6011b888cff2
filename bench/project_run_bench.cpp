// A whole-project run on a scratch project tree, through the same driver as
// korvantis-cli profile and clean: every directory of the tree is on the
// search path of one program. Default tree: 2000 generated units of 20
// routines each; set KV_PROJECT_TREE to a directory of Pascal sources (for
// example a part of the Free Pascal sources) to measure that instead, and
// KV_SCRATCH_DIR for where the copy goes. Figures: files/s and MB/s per mode.
// BM_ProfileProgramNamingItsUnits: a program whose uses clause names each of
// 500 to 3000 generated units with an in-clause (its only way to find them);
// the time per unit stays flat when the run is linear in the units.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/whole_file.h"
#include "instrumenter/project_run.h"
#include "instrumenter/run_log.h"

namespace fs = std::filesystem;

namespace {

class QuietLog : public kv::RunLog {
 protected:
  void Append(std::string_view, bool) override {}
};

struct Project {
  kv::ProjectSettings settings;
  kv::RunDirectoryRequest request;
  std::size_t files = 0;
  std::size_t bytes = 0;
};

bool IsSource(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pas" || ext == ".inc";
}

void GenerateUnits(const fs::path& dir, int units) {
  std::string body;
  for (int r = 0; r < 20; ++r) {
    body += "procedure R" + std::to_string(r) + "(X: Integer);\r\nvar Y: Integer;\r\nbegin\r\n"
            "  Y := X * 2;\r\n  if Y > 10 then\r\n    Y := Y - 1;\r\nend;\r\n\r\n";
  }
  for (int u = 0; u < units; ++u) {
    const fs::path sub = dir / ("part" + std::to_string(u / 200));
    fs::create_directories(sub);
    const std::string name = "U" + std::to_string(u);
    kv::WriteWholeFile((sub / (name + ".pas")).string(),
                       "unit " + name + ";\r\n\r\ninterface\r\n\r\nuses SysUtils;\r\n\r\n"
                       "implementation\r\n\r\n" + body + "end.\r\n");
  }
}

// inClauses > 0: that many generated units, each named by the program's uses
// clause with an in-clause, and no search path.
Project MakeProject(const fs::path& scratch, int inClauses = 0) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const char* tree = std::getenv("KV_PROJECT_TREE");
  std::string program = "program Main;\r\nbegin\r\nend.\r\n";
  if (inClauses > 0) {
    GenerateUnits(scratch, inClauses);
    program = "program Main;\r\n\r\nuses\r\n";
    for (int u = 0; u < inClauses; ++u) {
      const std::string name = "U" + std::to_string(u);
      program += "  " + name + " in 'part" + std::to_string(u / 200) + "\\" + name + ".pas'" +
                 (u + 1 < inClauses ? ",\r\n" : ";\r\n");
    }
    program += "\r\nbegin\r\nend.\r\n";
  } else if (tree == nullptr) {
    GenerateUnits(scratch, 2000);
  } else {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(tree, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec) || !IsSource(it->path())) continue;
      const fs::path target = scratch / fs::relative(it->path(), tree);
      fs::create_directories(target.parent_path());
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
      fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
    }
  }
  kv::WriteWholeFile((scratch / "Main.dpr").string(), program);
  Project p;
  std::string searchPath = scratch.string();
  for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
    if (entry.is_directory() && inClauses == 0) searchPath += ";" + entry.path().string();
    if (entry.is_regular_file()) {
      ++p.files;
      p.bytes += entry.file_size();
    }
  }
  p.settings.projectFile = (scratch / "Main.dpr").string();
  p.settings.projectDir = p.settings.outputDir = p.settings.shownOutputDir = scratch.string();
  p.settings.projectName = "Main";
  p.settings.runOptionsFile = (scratch / "profile.ini").string();
  p.settings.resultsFile = (scratch / "Main.txt").string();
  p.request.projectDir = scratch.string();
  p.request.projectName = "Main";
  p.request.searchPath = searchPath;
  return p;
}

fs::path ScratchRoot() {
  const char* scratch = std::getenv("KV_SCRATCH_DIR");
  return fs::path(scratch ? scratch : fs::temp_directory_path().string()) /
         ("kv_project_run_bench_" + std::to_string(::getpid()));
}

void RunMode(benchmark::State& state, kv::RunMode mode, int inClauses = 0) {
  const fs::path scratch = ScratchRoot();
  std::size_t files = 0, bytes = 0;
  int instrumented = 0;
  bool endedOnError = false;
  for (auto _ : state) {
    state.PauseTiming();
    const Project project = MakeProject(scratch, inClauses);
    kv::MacroEnvironment env;
    kv::ProjectRunOptions options;
    QuietLog log;
    if (mode == kv::RunMode::Cleaning) {
      kv::RunProject(kv::RunMode::Profiling, project.settings, project.request, env, options, log);
    }
    state.ResumeTiming();
    const kv::ProjectRunOutcome outcome =
        kv::RunProject(mode, project.settings, project.request, env, options, log);
    state.PauseTiming();
    instrumented = outcome.instrumented;
    endedOnError = endedOnError || outcome.endedOnError;
    files += project.files;
    bytes += project.bytes;
    fs::remove_all(scratch);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(files));
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["routines"] = instrumented;
  if (endedOnError) state.SkipWithError("the run ended on an error (see a korvantis-cli run of the tree)");
}

void BM_ProfileProject(benchmark::State& state) { RunMode(state, kv::RunMode::Profiling); }
void BM_CleanProject(benchmark::State& state) { RunMode(state, kv::RunMode::Cleaning); }
void BM_ProfileProgramNamingItsUnits(benchmark::State& state) {
  RunMode(state, kv::RunMode::Profiling, static_cast<int>(state.range(0)));
  state.counters["time_per_unit"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProfileProject)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ProfileProgramNamingItsUnits)->Arg(500)->Arg(1000)->Arg(2000)->Arg(3000)
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CleanProject)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
