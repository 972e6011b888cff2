#pragma once
// A run's log that the worker thread writes and the log window shows: every
// call is handed to the window's thread in order, and "Abort" is seen by the
// run without a lock.
#include <atomic>

#include "instrumenter/run_log.h"

namespace kv::shell {

class TLogForm;

class WindowRunLog : public RunLog {
 public:
  explicit WindowRunLog(TLogForm& window) : window_(window) {}

  bool AbortRequested() const override { return abort_.load(std::memory_order_relaxed); }
  void Abort() { abort_.store(true, std::memory_order_relaxed); }
  // A new run: counters at zero, no abort.
  void Reset() {
    ResetCounters();
    abort_.store(false, std::memory_order_relaxed);
  }

  void Progress(int done, int total) override;
  void ShowEnd() override;
  void RunFinished() override;

 protected:
  void Append(std::string_view line, bool isFileName) override;
  void RemoveLast() override;

 private:
  TLogForm& window_;
  std::atomic<bool> abort_{false};
};

}  // namespace kv::shell
