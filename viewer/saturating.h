#pragma once
// Totals of cycle counts from a file: a damaged or hostile file can hold values
// whose sum leaves 64 bits. The viewer pins such totals instead of wrapping.
#include <cmath>
#include <cstdint>
#include <limits>

namespace kv {

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

// trunc(value) as a 64-bit integer, pinned to the representable range.
inline int64_t TruncToInt64(double value) {
  if (!(value == value)) return 0;
  if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(value));
}

}  // namespace kv
