// Instruments a scratch copy of a whole real Pascal source tree on one core,
// end to end: every unit, program and package file is read, rewritten through
// its backup name and written back (include files along with the files that
// include them). Default tree: the Free Pascal sources of Debian's fpc-source
// package; set KV_PASCAL_TREE to measure another one, KV_SCRATCH_DIR for where
// the copy goes. Figures: MB/s of the whole tree's sources, MB/s of the files
// named to the run, and files/s.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/utf8_stream.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/run_log.h"

namespace fs = std::filesystem;

namespace {

class QuietLog : public kv::RunLog {
 protected:
  void Append(std::string_view, bool) override {}
};

std::string LowerExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// User and system CPU seconds of this process so far. The machine is shared:
// CPU time, split by where it goes, compares better than wall time.
void CpuSeconds(double& user, double& system) {
  rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  user = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
  system = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
}

bool IsPascalSource(const fs::path& p) {
  const std::string ext = LowerExtension(p);
  return ext == ".pas" || ext == ".pp" || ext == ".inc" || ext == ".dpr" || ext == ".lpr" ||
         ext == ".dpk";
}

// Files a run names; include files are reached through them.
bool IsNamedFile(const fs::path& p) { return IsPascalSource(p) && LowerExtension(p) != ".inc"; }

fs::path TreeRoot() {
  const char* root = std::getenv("KV_PASCAL_TREE");
  return root ? root : "/usr/share/fpcsrc";
}

fs::path ScratchRoot() {
  const char* scratch = std::getenv("KV_SCRATCH_DIR");
  return fs::path(scratch ? scratch : fs::temp_directory_path().string()) /
         ("kv_instrument_bench_" + std::to_string(::getpid()));
}

// Copies the Pascal sources of the tree; returns the files to name. `bytes`
// counts every source copied (include files too), `namedBytes` the named ones.
std::vector<std::string> CopyTree(const fs::path& from, const fs::path& to, std::size_t& bytes,
                                  std::size_t& namedBytes) {
  std::vector<std::string> named;
  bytes = namedBytes = 0;
  fs::remove_all(to);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(from, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || !IsPascalSource(it->path())) continue;
    const fs::path target = to / fs::relative(it->path(), from);
    fs::create_directories(target.parent_path());
    fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) continue;
    // The copy must be writable, whatever the tree's permissions.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
    const std::size_t size = fs::file_size(target, ec);
    bytes += size;
    if (IsNamedFile(target)) {
      named.push_back(target.string());
      namedBytes += size;
    }
  }
  return named;
}

void BM_InstrumentTree(benchmark::State& state) {
  const fs::path scratch = ScratchRoot();
  std::size_t bytes = 0, namedBytes = 0, files = 0, instrumented = 0, leftAsTheyWere = 0;
  double userSeconds = 0, systemSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::size_t copied = 0, copiedNamed = 0;
    const std::vector<std::string> named = CopyTree(TreeRoot(), scratch, copied, copiedNamed);
    kv::InstrumentOptions options;
    options.localProcedures = true;
    options.initializationFinalization = true;
    kv::InstrumentRun run;
    run.stamp = 43198;
    kv::TUTF8Stream list("", 2);
    run.list = &list;
    QuietLog log;
    double userBefore = 0, systemBefore = 0;
    CpuSeconds(userBefore, systemBefore);
    state.ResumeTiming();
    for (const std::string& path : named) {
      // A fresh numbering per file keeps every file under the number limit.
      run.routineCounter = 2;
      const int result = kv::InstrumentFile(path, false, options, run, log);
      if (result == kv::kFileDone) ++instrumented;
      else ++leftAsTheyWere;
    }
    state.PauseTiming();
    double userAfter = 0, systemAfter = 0;
    CpuSeconds(userAfter, systemAfter);
    userSeconds += userAfter - userBefore;
    systemSeconds += systemAfter - systemBefore;
    bytes += copied;
    namedBytes += copiedNamed;
    files += named.size();
    fs::remove_all(scratch);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.SetItemsProcessed(static_cast<int64_t>(files));
  state.counters["files_instrumented"] = static_cast<double>(instrumented);
  state.counters["files_left_unchanged"] = static_cast<double>(leftAsTheyWere);
  state.counters["named_MB_per_s"] =
      benchmark::Counter(static_cast<double>(namedBytes) / 1e6, benchmark::Counter::kIsRate);
  state.counters["user_s"] = userSeconds;
  state.counters["system_s"] = systemSeconds;
  // The tree's MB per CPU second: the figure a busy machine does not spoil.
  state.counters["MB_per_cpu_s"] =
      userSeconds + systemSeconds > 0 ? static_cast<double>(bytes) / 1e6 / (userSeconds + systemSeconds) : 0;
  std::cerr << "tree " << TreeRoot() << ": " << bytes / 1e6 << " MB of sources, " << files
            << " files named (" << namedBytes / 1e6 << " MB), include files reached through them\n";
}
BENCHMARK(BM_InstrumentTree)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
