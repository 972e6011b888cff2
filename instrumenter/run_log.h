#pragma once
// Where a run reports: a sink for log lines that the front ends implement (the
// log window, the headless front end's output), with the run's error and
// warning counters.
#include <string_view>

namespace kv {

class RunLog {
 public:
  virtual ~RunLog() = default;

  // Appends a line. A line starting with "*** " reports an error and counts one.
  void AddLine(std::string_view line) {
    if (line.starts_with("*** ")) ++errors_;
    Append(line, false);
  }
  // Appends a line that names a file; a front end may leave such lines out.
  void AddFileName(std::string_view line) {
    if (line.starts_with("*** ")) ++errors_;
    Append(line, true);
  }
  // A warning the run must answer for at its end (a heading it cannot
  // evaluate, a routine that is measured while the program is idle).
  void CountWarning() { ++warnings_; }

  int ErrorCount() const { return errors_; }
  int WarningCount() const { return warnings_; }
  // A new run counts from zero.
  void ResetCounters() { errors_ = warnings_ = 0; }

 protected:
  virtual void Append(std::string_view line, bool isFileName) = 0;

 private:
  int errors_ = 0;
  int warnings_ = 0;
};

}  // namespace kv
