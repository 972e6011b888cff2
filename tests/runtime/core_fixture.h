#pragma once
// Drives the test build of the runtime (simulated clock) through its exports.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "runtime/exports.h"
#include "runtime/runtime_state.h"
#include "runtime/test_clock.h"
#include "runtime/timing_core.h"

namespace kv {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Configure(RunOptions{}); }

  // Fresh tables with these switches, measuring, clock at 0, no corrections.
  static void Configure(const RunOptions& options) {
    SetActivationWord(0);
    FreeCallerLists();
    gOptions = options;
    gTiming = TimingState{};
    for (RoutineRecord& r : gRoutines) {
      r.Group = 0;
      r.Activating = r.Called = r.Deactivated = r.SortKey = 0;
    }
    if (options.CallGraph) AllocateCallerLists();
    ResetTimingCore();
    test_clock::Set(0);
    test_clock::SetStepPerRead(0);
    ProfActivate();
  }

  static void Enter(int number, const void* self = nullptr, std::uint32_t stamp = 0) {
    ProfStop();
    ProfEnter(const_cast<void*>(self), static_cast<std::uint32_t>(number) | (stamp << 16));
  }
  static void Exit(int number) { ProfExit(static_cast<std::uint32_t>(number)); }
  static void Work(std::int64_t cycles) { test_clock::Advance(cycles); }
  static const RoutineRecord& R(int number) { return gRoutines[number]; }
};

// A thread that runs the steps it is given, one at a time, in order, while the
// caller waits: interleavings between threads become exact.
class StepThread {
 public:
  StepThread() : thread_([this] { Loop(); }) {}
  ~StepThread() {
    Run(nullptr);
    thread_.join();
  }
  void Run(std::function<void()> step) {
    std::unique_lock<std::mutex> lock(mutex_);
    step_ = std::move(step);
    pending_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return !pending_; });
  }

 private:
  void Loop() {
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return pending_; });
      const bool last = !step_;
      if (step_) step_();
      pending_ = false;
      cv_.notify_all();
      if (last) return;
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::function<void()> step_;
  bool pending_ = false;
  std::thread thread_;
};

}  // namespace kv
