// Cleaning speed on a large real Pascal tree (the Free Pascal sources of the
// Debian package fpc-source, or the tree named by KV_PASCAL_TREE). The files
// are loaded and split into lines first, so this measures the cleaner alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "instrumenter/conditional_evaluator.h"
#include "instrumenter/line_cleaner.h"

namespace kv {
namespace {

// Owns the file texts; every entry of lines is a view into the matching string of texts, so texts
// must not change once lines are built.
struct PascalTree {
  std::vector<std::string> texts;
  std::vector<std::vector<std::string_view>> lines;  // per file, without line ends
  std::size_t bytes = 0;
  std::size_t lineCount = 0;
};

bool IsPascalFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pas" || ext == ".pp" || ext == ".inc" || ext == ".dpr" || ext == ".lpr";
}

const PascalTree& Tree() {
  // Loaded once per process on first use; a directory error ends the walk quietly with whatever
  // was read so far, and a missing root gives an empty tree.
  static const PascalTree tree = [] {
    PascalTree t;
    const char* root = std::getenv("KV_PASCAL_TREE");
    const std::filesystem::path dir = root ? root : "/usr/share/fpcsrc";
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file() || !IsPascalFile(it->path())) continue;
      std::ifstream in(it->path(), std::ios::binary);
      t.texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Splitting waits until every file is read, because growing texts can move its strings and
    // would leave earlier views dangling.
    for (const std::string& text : t.texts) {
      std::vector<std::string_view>& lines = t.lines.emplace_back();
      std::string_view rest = text;
      while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Line ends may be LF or CRLF; for example, "a\r\n\r\nb" gives "a", "" and "b", and a
        // final line end adds no empty line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      }
      t.bytes += text.size();
      t.lineCount += lines.size();
    }
    return t;
  }();
  return tree;
}

void BM_CleanFullTree(benchmark::State& state) {
  const PascalTree& tree = Tree();
  if (tree.bytes == 0) {
    state.SkipWithError("no Pascal files found: install fpc-source or set KV_PASCAL_TREE");
    return;
  }
  ConditionalEvaluator evaluator;
  LineCleaner cleaner;
  std::string cleaned;
  std::size_t includes = 0;
  for (auto _ : state) {
    for (const auto& file : tree.lines) {
      // Every file starts with the same defines and fresh switch states, and the cleaner restarts,
      // so no state carries over from one file to the next.
      evaluator.StartFile("FPC UNIX LINUX CPU64 CPUX86_64", UnknownSwitchStates());
      cleaner.StartFile();
      for (std::string_view line : file)
        includes += cleaner.CleanFull(line, evaluator, cleaned) != std::string::npos;
    }
    benchmark::DoNotOptimize(includes);
  }
  // Rates are one pass over the whole tree times the passes run, so the figures stay comparable
  // whatever the iteration count.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tree.bytes));
  state.counters["lines/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * tree.lineCount), benchmark::Counter::kIsRate);
  state.counters["files"] = static_cast<double>(tree.texts.size());
}
BENCHMARK(BM_CleanFullTree)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace kv

BENCHMARK_MAIN();
