// Reading and rewriting Pascal sources through TTextStream, on a large real
// tree held in memory (so the disk does not count): the Free Pascal sources of
// the Debian package fpc-source, or the tree named by KV_PASCAL_TREE.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "instrumenter/text_stream.h"

namespace kv {
namespace {

// The list is loaded once, on the first call, and before any timing loop; the extension test is
// case-sensitive, and unreadable files are skipped; a missing root sets ec and leaves the vector
// empty.
const std::vector<std::string>& Sources() {
  static const std::vector<std::string> sources = [] {
    std::vector<std::string> files;
    const char* root = std::getenv("KV_PASCAL_TREE");
    std::filesystem::path tree = root != nullptr ? root : "/usr/share/fpcsrc";
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(tree, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".pas" && ext != ".pp" && ext != ".inc")) continue;
      std::string bytes;
      if (ReadWholeFile(it->path().string(), bytes) == 0) files.push_back(std::move(bytes));
    }
    return files;
  }();
  return sources;
}

// With rewrite false only line splitting is measured; the writer is still created and given the
// reader's encoding, so the two variants differ only by the writes.
void Run(benchmark::State& state, bool rewrite) {
  const auto& sources = Sources();
  if (sources.empty()) {
    state.SkipWithError("no Pascal tree (install fpc-source or set KV_PASCAL_TREE)");
    return;
  }
  // These are totals over all iterations, which the rate counters below divide by the elapsed
  // time.
  std::int64_t bytes = 0, lines = 0;
  std::string line;
  for (auto _ : state) {
    for (const std::string& source : sources) {
      auto reader = TTextStream::ReaderFromBytes(source);
      auto writer = TTextStream::MemoryWriter();
      writer->CopyEncodingFrom(*reader);
      while (!reader->Eof()) {
        reader->ReadLn(line);
        if (rewrite) writer->WriteStrLF(line);
        ++lines;
      }
      // Keeps the last line read observable so the reading loop cannot be dropped.
      benchmark::DoNotOptimize(line);
      if (rewrite) benchmark::DoNotOptimize(writer->Bytes());
      bytes += static_cast<std::int64_t>(source.size());
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  // A plain counter, not a rate: the number of files in one pass.
  state.counters["files"] = static_cast<double>(sources.size());
}

void BM_ReadLines(benchmark::State& state) { Run(state, false); }
void BM_ReadAndRewrite(benchmark::State& state) { Run(state, true); }

// UseRealTime bases the rates on wall-clock time rather than CPU time; the number of iterations is
// left to the library.
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
