// Reads and cleans every Pascal file of a large real source tree on one core.
// Default tree: the Free Pascal sources of Debian's fpc-source package; set
// KV_PASCAL_TREE to measure another one. Figures: MB/s and lines/s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "instrumenter/conditional_evaluator.h"
#include "instrumenter/line_cleaner.h"
#include "instrumenter/text_stream.h"
#include "project/compiler_switch_table.h"

namespace fs = std::filesystem;

namespace {

// Lowercases the extension first, so "Unit.PAS" and "x.Inc" match as well; a path without an
// extension yields an empty string and is rejected.
bool IsPascalSource(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pas" || ext == ".pp" || ext == ".inc" || ext == ".dpr" || ext == ".lpr" ||
         ext == ".dpk";
}

// paths and contents are parallel: contents[i] holds the bytes of paths[i], and bytes is the sum
// of all their sizes.
struct Tree {
  std::vector<std::string> paths;
  std::vector<std::string> contents;
  std::size_t bytes = 0;
};

const Tree& SourceTree() {
  // A function-local static is built once, on the first call, and then shared by all four
  // benchmarks; each benchmark calls this before its timing loop, so the scan of the tree is never
  // timed.
  static const Tree tree = [] {
    Tree t;
    const char* root = std::getenv("KV_PASCAL_TREE");
    fs::path dir = root ? root : "/usr/share/fpcsrc";
    // The error_code overloads turn a missing or unreadable directory into the end of the loop
    // instead of an exception, which leaves an empty tree that the clean benchmarks report as
    // skipped.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && IsPascalSource(it->path())) {
        std::string bytes;
        // A file that cannot be read gets neither a path nor contents, which keeps the two vectors
        // aligned.
        if (kv::ReadWholeFile(it->path().string(), bytes) != 0) continue;
        t.bytes += bytes.size();
        t.paths.push_back(it->path().string());
        t.contents.push_back(std::move(bytes));
      }
    }
    // Written to stderr so the benchmark's own table stays apart; bytes / 1e6 gives decimal
    // megabytes.
    std::cerr << "tree " << dir << ": " << t.paths.size() << " files, " << t.bytes / 1e6
              << " MB\n";
    return t;
  }();
  return tree;
}

// Every line of one file through the full cleaner, as an instrumenting pass does.
std::size_t CleanFile(kv::TTextStream& reader, kv::LineCleaner& cleaner,
                      kv::ConditionalEvaluator& evaluator, std::string& line,
                      std::string& cleaned) {
  // Both the evaluator and the cleaner are restarted for each file, with the same defined symbols
  // and reset switch states, so no state from one file reaches the next; line and cleaned are
  // caller-owned buffers that are reused across files.
  evaluator.StartFile("DEBUG MSWINDOWS UNICODE ", kv::ResetSwitchStates());
  cleaner.StartFile();
  std::size_t lines = 0;
  while (!reader.Eof()) {
    reader.ReadLn(line);
    cleaner.CleanFull(line, evaluator, cleaned);
    ++lines;
  }
  return lines;
}

// lines and bytes are totals over every iteration; SetBytesProcessed and a kIsRate counter both
// divide by the elapsed time, so 3 passes over a 100 MB tree that take 2 s report 150 MB/s.
void Report(benchmark::State& state, std::size_t lines, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines),
                                                 benchmark::Counter::kIsRate);
}

// Source bytes already in memory: the scan alone.
void BM_CleanTreeInMemory(benchmark::State& state) {
  const Tree& tree = SourceTree();
  if (tree.paths.empty()) {
    state.SkipWithError("no Pascal sources found (install fpc-source or set KV_PASCAL_TREE)");
    return;
  }
  // These are built once, outside the timed loop, and StartFile readies them again for every file,
  // so their construction is not measured.
  kv::ConditionalEvaluator evaluator;
  kv::LineCleaner cleaner;
  std::string line, cleaned;
  std::size_t lines = 0, bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < tree.contents.size(); ++i) {
      // The reader wraps bytes already in memory and carries the path only as a name, so no file
      // access is timed.
      auto reader = kv::TTextStream::ReaderFromBytes(tree.contents[i], tree.paths[i]);
      lines += CleanFile(*reader, cleaner, evaluator, line, cleaned);
      bytes += tree.contents[i].size();
    }
  }
  Report(state, lines, bytes);
}

// Each file loaded from disk (page cache) by the reader, then scanned.
void BM_ReadAndCleanTree(benchmark::State& state) {
  const Tree& tree = SourceTree();
  if (tree.paths.empty()) {
    state.SkipWithError("no Pascal sources found (install fpc-source or set KV_PASCAL_TREE)");
    return;
  }
  kv::ConditionalEvaluator evaluator;
  kv::LineCleaner cleaner;
  std::string line, cleaned;
  std::size_t lines = 0, bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < tree.paths.size(); ++i) {
      // This reader opens the file again on every pass; the byte count below comes from the size
      // at load time.
      kv::TTextStream reader(tree.paths[i], kv::TTextStream::kReaderMode);
      lines += CleanFile(reader, cleaner, evaluator, line, cleaned);
      bytes += tree.contents[i].size();
    }
  }
  Report(state, lines, bytes);
}

// Line splitting alone (the floor under the scan), or with every line written
// back as a rewrite does.
void ReadLines(benchmark::State& state, bool rewrite) {
  const Tree& tree = SourceTree();
  std::string line;
  std::size_t lines = 0, bytes = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < tree.contents.size(); ++i) {
      auto reader = kv::TTextStream::ReaderFromBytes(tree.contents[i], tree.paths[i]);
      // The writer is created even when nothing is written, so both variants pay the same setup
      // and differ only by WriteStrLF.
      auto writer = kv::TTextStream::MemoryWriter();
      writer->CopyEncodingFrom(*reader);
      while (!reader->Eof()) {
        reader->ReadLn(line);
        if (rewrite) writer->WriteStrLF(line);
        ++lines;
      }
      // Keeps the written bytes observable so the writes cannot be dropped as unused.
      if (rewrite) benchmark::DoNotOptimize(writer->Bytes());
      bytes += tree.contents[i].size();
    }
  }
  Report(state, lines, bytes);
}

void BM_ReadLinesOnly(benchmark::State& state) { ReadLines(state, false); }
void BM_ReadAndRewrite(benchmark::State& state) { ReadLines(state, true); }

}  // namespace

// Iterations(3) fixes three full passes over the tree instead of letting the library pick a count.
BENCHMARK(BM_ReadLinesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndRewrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CleanTreeInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndCleanTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
