#pragma once
// The run's log in korvantis-cli: lines go to stdout as the run writes them.
// On a terminal the file names show as one progress line that each next name
// overwrites; elsewhere (a pipe, a CI log) every line is a plain line.
#include <iosfwd>
#include <string>

#include "instrumenter/run_log.h"

namespace kv::cli {

class TerminalRunLog : public RunLog {
 public:
  // `terminal`: `out` is a terminal `width` columns wide.
  TerminalRunLog(std::ostream& out, bool terminal, int width);
  // Writes what is still held back.
  ~TerminalRunLog() override;

  void RunFinished() override;
  // Also true after Ctrl-C once StopOnInterrupt was called, and once the
  // output cannot be written (its reader went away).
  bool AbortRequested() const override;

  // Ctrl-C (SIGINT), SIGTERM and SIGHUP ask the run to stop after the file in
  // hand, so that no file is left half written; SIGPIPE is ignored, so that a
  // closed output stops the run the same way.
  static void StopOnInterrupt();

 protected:
  void Append(std::string_view line, bool isFileName) override;
  void RemoveLast() override;

 private:
  // Ends the progress line (terminal) or writes the held-back file name (plain).
  void Settle();

  std::ostream& out_;
  bool terminal_;
  int width_;
  // The last file name: on the progress line (terminal), or not yet written so
  // that a file left unchanged can still be taken back (plain).
  std::string held_;
  bool holding_ = false;
};

// Whether stdout is a terminal, and its width (80 when unknown).
bool StdoutIsTerminal();
int StdoutWidth();

}  // namespace kv::cli
