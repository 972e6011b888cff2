// Only the test build of the runtime carries the simulated clocks.
#ifdef KV_RUNTIME_TEST_BUILD
#include "runtime/test_clock.h"

#include <atomic>

namespace kv::test_clock {
namespace {
std::atomic<std::int64_t> counter{0};
std::atomic<std::int64_t> stepPerRead{0};
std::atomic<std::int64_t> cyclesPerMs{1000};
std::atomic<std::int64_t> tickMs{0};
}  // namespace

void Set(std::int64_t value) { counter = value; }
void Advance(std::int64_t cycles) { counter += cycles; }
void SetStepPerRead(std::int64_t cycles) { stepPerRead = cycles; }
void SetCyclesPerMs(std::int64_t cycles) { cyclesPerMs = cycles; }

std::int64_t ReadCounter() { return counter.fetch_add(stepPerRead); }

std::int64_t ReadTickMs() {
  counter += cyclesPerMs;
  return ++tickMs;
}

}  // namespace kv::test_clock
#endif
