#pragma once
// A subcommand of korvantis-cli: its arguments (without the command word), and
// the streams for results and for errors. Returns the process exit code.
#include <iosfwd>
#include <string>
#include <vector>

namespace kv::cli {

using Args = std::vector<std::string>;

int RunScanCommand(const Args& args, std::ostream& out, std::ostream& err);
int RunInstrumentFileCommand(const Args& args, std::ostream& out, std::ostream& err);
// profile and clean PROJECT.dpr: whole-project runs.
int RunProfileCommand(const Args& args, std::ostream& out, std::ostream& err);
// The same for `run`: `instrumented` tells whether the run went through every
// file, also when it logged errors (such as the advice on threads).
int RunProfileCommand(const Args& args, std::ostream& out, std::ostream& err, bool& instrumented);
int RunPostMortemCommand(const Args& args, std::ostream& out, std::ostream& err);
int RunCleanCommand(const Args& args, std::ostream& out, std::ostream& err);
// run PROJECT [-- ARGS]: instrument, build, run, report, clean.
int RunRunCommand(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace kv::cli
