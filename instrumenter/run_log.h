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
    leftOutTail_ = 0;
    Append(line, false);
  }
  // Appends a line that names a file; a front end may show such lines only in
  // passing. While file names are switched off the line is left out, unless it
  // reports an error: an error is never hidden.
  void AddFileName(std::string_view line) {
    const bool error = line.starts_with("*** ");
    if (error) ++errors_;
    if (!error && noFilenames_) {
      ++leftOutTail_;
      return;
    }
    leftOutTail_ = 0;
    Append(line, !error);
  }
  // Takes back the last line (the name of a file that was left unchanged
  // after all). When that line was a file name left out, there is nothing to
  // take back: an earlier line must not go in its place.
  void DeleteLast() {
    if (leftOutTail_ > 0) {
      --leftOutTail_;
      return;
    }
    RemoveLast();
  }
  // A run without "Show log" leaves file names out.
  void SetNoFilenames(bool on) { noFilenames_ = on; }
  bool NoFilenames() const { return noFilenames_; }

  // A warning the run must answer for at its end (a heading it cannot
  // evaluate, a routine that is measured while the program is idle).
  // `loggedAsError`: its lines hold a "*** " line, which counted as an error.
  void CountWarning(bool loggedAsError = false) {
    ++warnings_;
    if (loggedAsError) ++warningsLoggedAsErrors_;
  }

  int ErrorCount() const { return errors_; }
  int WarningCount() const { return warnings_; }
  // Errors and warnings as the log shows them, each one once: the status
  // line's "No of errors/warnings:".
  int ProblemCount() const { return errors_ + warnings_ - warningsLoggedAsErrors_; }
  // A new run counts from zero and is not aborted.
  void ResetCounters() {
    errors_ = warnings_ = warningsLoggedAsErrors_ = 0;
    abort_ = false;
  }

  // The user's request to stop the run (the log window's "Abort"); the run
  // polls it before each file and passes over the rest.
  void RequestAbort() { abort_ = true; }
  virtual bool AbortRequested() const { return abort_; }

  // Where the run stands in the files of the current directory (a progress
  // bar's position and range).
  virtual void Progress(int done, int total) {}
  // Brings the last line into view.
  virtual void ShowEnd() {}
  // The run is over: a progress indication ends, the log may be closed.
  virtual void RunFinished() {}

 protected:
  virtual void Append(std::string_view line, bool isFileName) = 0;
  // A sink whose lines have gone out already cannot take one back and ignores this.
  virtual void RemoveLast() {}

 private:
  int errors_ = 0;
  int warnings_ = 0;
  int warningsLoggedAsErrors_ = 0;
  bool noFilenames_ = false;
  bool abort_ = false;
  int leftOutTail_ = 0;  // file names left out since the last line that went in
};

}  // namespace kv
