#pragma once
// The clocks of the runtime. The shipped library reads the time-stamp counter
// inline; the test build of the same sources reads a simulated clock instead,
// so the seam costs the shipped probes nothing.
#include <cstdint>

#ifdef KV_RUNTIME_TEST_BUILD
#include "runtime/test_clock.h"
#else
#include <time.h>
#include <x86intrin.h>
#endif

namespace kv {

inline std::int64_t ReadTimeStampCounter() {
#ifdef KV_RUNTIME_TEST_BUILD
  return test_clock::ReadCounter();
#else
  return static_cast<std::int64_t>(__rdtsc());
#endif
}

// Stamps at the edges of measured code. The counter read is not ordered with
// the instructions before it, so a plain read that ends measured code can be
// taken while that code still executes: short routines then lose up to a few
// hundred cycles. With KV_ORDERED_STAMPS (CMake option KORVANTIS_ORDERED_STAMPS)
// that stamp waits for the code before it (rdtscp), at about 30 cycles more.
inline std::int64_t ReadStampEndingCode() {
#if defined(KV_RUNTIME_TEST_BUILD)
  return test_clock::ReadCounter();
#elif defined(KV_ORDERED_STAMPS)
  unsigned aux;
  return static_cast<std::int64_t>(__rdtscp(&aux));
#else
  return static_cast<std::int64_t>(__rdtsc());
#endif
}

// Milliseconds of a monotonic clock (the tick count of the calibration).
inline std::int64_t ReadTickCountMs() {
#ifdef KV_RUNTIME_TEST_BUILD
  return test_clock::ReadTickMs();
#else
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
#endif
}

}  // namespace kv
