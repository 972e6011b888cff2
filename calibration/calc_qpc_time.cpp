// Calibration drives the real probes on a few routine numbers and keeps the
// minimum of many runs: interruptions only ever make a measurement longer.
#include "calibration/calc_qpc_time.h"

#include <cstdint>

#include "runtime/clock.h"

namespace {

// Routine numbers that the calibration enters as probe subjects; kOuter brackets the whole run.
constexpr std::uint32_t kOuter = 9;
constexpr std::uint32_t kSubject = 5;
constexpr std::uint32_t kParent = 6;
constexpr std::uint32_t kChild = 7;
constexpr std::uint32_t kWaitSubject = 2;
// Start values larger than any expected measurement, so the first usable run replaces them.
constexpr std::int64_t kLargeStart = 1'000'000'000;
constexpr std::int64_t kSmallStart = 1'000'000;

inline std::int64_t Counter() { return kv::ReadTimeStampCounter(); }

// Stop, then enter routine `number`; every measured call below goes through this pair.
inline void EntryPair(std::uint32_t number) {
  ProfStop();
  ProfEnter(nullptr, number);
}

// The least non-negative value of `iterations` runs of `measure`. When no run
// gave one, 0: the start value is no measurement and must never become a
// correction.
template <typename Measure>
std::int64_t LeastNonNegative(int iterations, std::int64_t start, Measure measure) {
  std::int64_t least = start;
  bool found = false;
  for (int i = 0; i < iterations; ++i) {
    const std::int64_t value = measure();
    if (value >= 0 && value < least) {
      least = value;
      found = true;
    }
  }
  return found ? least : 0;
}

// Unlike LeastNonNegative, this takes negative values as well, and returns start itself when no
// run gave a smaller value.
template <typename Measure>
std::int64_t Least(int iterations, std::int64_t start, Measure measure) {
  std::int64_t least = start;
  for (int i = 0; i < iterations; ++i) {
    const std::int64_t value = measure();
    if (value < least) least = value;
  }
  return least;
}

}  // namespace

extern "C" {

void CalcQPCTime802() {
  ProfOpenCalcQPCTime();
  GetMHZ();
  EntryPair(kOuter);

  // The least gap between two back-to-back counter reads: the cost of one read, which later
  // measurements subtract.
  const std::int64_t rdtscCost = LeastNonNegative(300, kLargeStart, [] {
    const std::int64_t a = Counter();
    return Counter() - a;
  });

  // Adding rdtscCost to the first read leaves the read's own cost out of the interval up to the
  // probe's stop time.
  const std::int64_t stopEnter = LeastNonNegative(200, kLargeStart, [rdtscCost] {
    const std::int64_t t = Counter() + rdtscCost;
    EntryPair(kSubject);
    const std::int64_t value = ProfGetStopAct() - t;
    ProfExit(kSubject);
    return value;
  });
  // Each correction is stored as soon as it is measured, so later measurements already run with it
  // in effect; this order of steps must be kept.
  ProfSetStopKorrEnter(stopEnter - 1);

  const std::int64_t startEnter = LeastNonNegative(200, kLargeStart, [] {
    EntryPair(kSubject);
    const std::int64_t value = Counter() - ProfGetEntryTime(2);
    ProfExit(kSubject);
    return value;
  });
  ProfSetStartKorrEnter(startEnter + 4);

  const std::int64_t stopExit = LeastNonNegative(200, kLargeStart, [] {
    EntryPair(kSubject);
    ProfExit(kSubject);
    return ProfGetStopAct() - ProfGetEntryTime(2);
  });
  ProfSetStopKorrExit(stopExit + 2 * rdtscCost + 30);

  // The net time one child call adds to its caller.
  auto parentNet = [](bool withChild) {
    return LeastNonNegative(200, kSmallStart, [withChild] {
      ProfResetSingleRuntime(kParent);
      EntryPair(kParent);
      if (withChild) {
        EntryPair(kChild);
        ProfExit(kChild);
      }
      ProfExit(kParent);
      return ProfGetSingleRuntime(kParent);
    });
  };
  const std::int64_t withChild = parentNet(true);
  ProfSetStartKorrExit(withChild - parentNet(false));

  // Half of stopTime is stored before continueTime is measured, so the continue measurement
  // already runs with the stop part in place.
  const std::int64_t stopTime = Least(100, kLargeStart, [] {
    ProfResetSingleRuntime(kWaitSubject);
    EntryPair(kWaitSubject);
    StopCounting();
    const std::int64_t value = ProfGetStopAct() - ProfGetEntryTime(2);
    ContinueCounting();
    ProfExit(kWaitSubject);
    return value;
  });
  // Clears the runtime that the measurement runs left behind for kWaitSubject.
  ProfResetSingleRuntime(kWaitSubject);
  ProfSetStopContinueTime(stopTime / 2, 0);
  const std::int64_t continueTime = Least(100, kSmallStart, [] {
    ProfResetSingleRuntime(kWaitSubject);
    EntryPair(kWaitSubject);
    StopCounting();
    ContinueCounting();
    ProfExit(kWaitSubject);
    return ProfGetSingleRuntime(kWaitSubject);
  });
  ProfResetSingleRuntime(kWaitSubject);
  ProfSetStopContinueTime(stopTime / 2, continueTime - 1);

  // The cost of an entry and of an exit as seen from outside the probes, each reduced by the
  // counter's own cost.
  const std::int64_t enterCost = LeastNonNegative(200, kSmallStart, [] {
    const std::int64_t t = Counter();
    EntryPair(kParent);
    const std::int64_t value = Counter() - t;
    ProfExit(kParent);
    return value;
  });
  const std::int64_t exitCost = LeastNonNegative(200, kSmallStart, [] {
    EntryPair(kParent);
    const std::int64_t t = Counter();
    ProfExit(kParent);
    return Counter() - t;
  });
  ProfSetThreadKorr(enterCost - rdtscCost - 1, exitCost - rdtscCost - 1);

  ProfExit(kOuter);
  ProfCloseCalcQPCTime();
}

}  // extern "C"
