#pragma once
// Simulated clocks for the test build of the runtime (KV_RUNTIME_TEST_BUILD).
// Every read of the counter moves it on by the step per read; every read of
// the tick count moves the tick on by 1 ms and the counter by the cycles per ms.
#include <cstdint>

namespace kv::test_clock {

void Set(std::int64_t counter);
void Advance(std::int64_t cycles);
void SetStepPerRead(std::int64_t cycles);
void SetCyclesPerMs(std::int64_t cycles);

std::int64_t ReadCounter();
std::int64_t ReadTickMs();

}  // namespace kv::test_clock
