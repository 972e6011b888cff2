#pragma once
// Milliseconds of the monotonic clock, for time-outs that a change of the
// wall clock must not stretch or cut.
#include <time.h>

#include <cstdint>

namespace kv {

inline std::int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace kv
