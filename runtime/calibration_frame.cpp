// The runtime's side of calibration: while it runs, every probe does the work
// of a program with a second thread, and the clock rate is measured.
#include "runtime/calibration_frame.h"

#include <cstdlib>

#include "runtime/clock.h"
#include "runtime/clock_rate_cache.h"
#include "runtime/exports.h"
#include "runtime/runtime_state.h"
#include "runtime/thread_identity.h"

namespace kv {
namespace {

constexpr std::int64_t kNominalClocks[] = {
    33,   40,   50,   66,   75,   83,   90,   100,  120,  133,  150,  166,  180,  200,  233,
    266,  300,  333,  350,  366,  400,  433,  450,  466,  500,  533,  550,  566,  600,  650,
    700,  750,  800,  900,  1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2100,
    2200, 2300, 2400, 2500, 2600, 2700, 2800, 2900, 3000, 3100, 3200, 3300, 3400, 3500};

constexpr std::int32_t kSimulatedThreadId = 1;

bool savedThreads = false;

// Time-stamp cycles over a little more than one second of the tick count.
std::int64_t MeasureClockMhz() {
  const std::int64_t first = ReadTickCountMs();
  std::int64_t start = ReadTickCountMs();
  while (start == first) start = ReadTickCountMs();
  const std::int64_t c0 = ReadTimeStampCounter();
  while (ReadTickCountMs() - start <= 1000) {
  }
  const std::int64_t c1 = ReadTimeStampCounter();
  return (c1 - c0) / 1000 / 1000;
}

}  // namespace

std::int64_t NominalClockMhz(std::int64_t measured) {
  for (std::int64_t nominal : kNominalClocks)
    if (std::llabs(measured - nominal) < 50) return nominal;
  return measured;
}

}  // namespace kv

using namespace kv;

extern "C" {

void ProfOpenCalcQPCTime() {
  gTiming.StartKorrEnter = 0;
  gTiming.StopKorrEnter = 0;
  gTiming.StartKorrExit = 0;
  gTiming.StopKorrExit = 0;
  savedThreads = gOptions.Threads;
  gSlots[0].ThreadId = CurrentThreadId();
  gSlots[1].ThreadId = kSimulatedThreadId;
  gSlots[1].Depth = 1;
  gTiming.HighestSlot = 1;
  SetActivationWord(1);
  gTiming.Mhz = static_cast<double>(NominalClockMhz(CachedClockMhz(MeasureClockMhz, ClockCachePath(), ClockIdentity())));
  gSlots[0].Depth = 0;
}

void ProfCloseCalcQPCTime() {
  gSlots[0].Depth = 0;
  gSlots[0].ThreadId = CurrentThreadId();
  gSlots[1].ThreadId = 0;
  gSlots[1].Depth = 0;
  gTiming.HighestSlot = 0;
  SetActivationWord(0);
  gOptions.Threads = savedThreads;
  // The calibration's probes carry no stamp.
  gTiming.DateMismatch = false;
}

}  // extern "C"
