/*
 * Dispatches the first command-line word to one row of a fixed command table. Help and version
 * requests are answered first, because they need no setup. Every other command sets the translator
 * to the stored language before it runs, so localised texts reach the terminal. Each command gets
 * the arguments after its word plus the standard output and error streams, and what it returns
 * becomes the exit status.
 */
#include <iostream>
#include <string_view>

#include "cli/command.h"
#include "cli/program_directory.h"
#include "cli/report_command.h"
#include "common/translate.h"
#include "platform/settings_store.h"

namespace {

// One row of the dispatch table: the word typed after the program name, its one-line summary for
// the usage text, and the function that takes the remaining arguments and returns the exit status.
struct Command {
  std::string_view name;
  std::string_view summary;
  int (*run)(const kv::cli::Args&, std::ostream&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"scan", "show how the scanner reads Pascal sources (cleaned lines, conditional state)",
     kv::cli::RunScanCommand},
    {"instrument-file", "insert profiling probes into Pascal files and append to a procedure list",
     kv::cli::RunInstrumentFileCommand},
    {"profile", "instrument every source of a project (.dpr, .lpi, .lpr, .pp) for profiling",
     kv::cli::RunProfileCommand},
    {"postmortem", "instrument a project (.dpr, .lpi, ...) so that a fatal exception leaves its call stacks",
     kv::cli::RunPostMortemCommand},
    {"clean", "remove the inserted statements from a project's sources again",
     kv::cli::RunCleanCommand},
    {"run", "instrument, build with fpc, run with ARGS, report and clean again, in one go",
     kv::cli::RunRunCommand},
    {"report", "show a measured run: rankings, details, call graph, critical path, CSV",
     kv::RunReportCommand},
};

void PrintUsage(std::ostream& out) {
  out << "Usage: korvantis-cli COMMAND [OPTIONS] [ARGS]\n"
         "       korvantis-cli COMMAND --help\n\n"
         "Korvantis, an instrumenting profiler for Object Pascal programs.\n\n"
         "Commands:\n";
  for (const Command& c : kCommands) {
    out << "  " << c.name;
    // Pads each name to a column of 17 characters so the summaries line up; a name of 17 or more
    // characters gets no padding at all.
    for (std::size_t i = c.name.size(); i < 17; ++i) out << ' ';
    out << c.summary << '\n';
  }
  out << "\nOptions:\n  --help       show this text\n  --version    show the version\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(std::cerr);
    // Status 2 for a missing command, the same status the commands give for their own usage
    // errors.
    return 2;
  }
  std::string_view word = argv[1];
  if (word == "--help" || word == "-h" || word == "help") {
    PrintUsage(std::cout);
    return 0;
  }
  if (word == "--version") {
    std::cout << "korvantis-cli " << KV_VERSION << '\n';
    return 0;
  }
  // The user's language, as the window program chooses it at start-up; its
  // language file lies beside the program.
  kv::ProgramTranslator().SetLanguage(kv::SettingsStore().Read(kv::setting::kLanguage),
                                      kv::cli::ProgramDirectory());
  for (const Command& c : kCommands) {
    // The command sees only the arguments after its own word; an unmatched word falls through to
    // the error below.
    if (c.name == word) return c.run(kv::cli::Args(argv + 2, argv + argc), std::cout, std::cerr);
  }
  std::cerr << "korvantis-cli: unknown command '" << word << "' (see korvantis-cli --help)\n";
  return 2;
}
