#include "tools/tessaval/speed_index.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace kv::tessaval {
namespace {

// Integer arithmetic, branches and memory traffic, as compiled Pascal code
// does them; the result is used so that no compiler drops the work.
std::uint64_t Workload() {
  std::vector<std::uint32_t> table(1 << 16);
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::uint64_t sum = 0;
  for (int round = 0; round < 40; ++round) {
    for (std::uint32_t& value : table) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      value = static_cast<std::uint32_t>(state);
    }
    std::sort(table.begin(), table.begin() + (1 << 12));
    for (std::size_t i = 0; i < table.size(); i += 7) sum += table[i] % 1013 ? table[i] / 3 : table[i] * 5;
  }
  return sum;
}

}  // namespace

int MeasureSpeedIndex() {
  using Clock = std::chrono::steady_clock;
  volatile std::uint64_t sink = 0;
  Clock::duration best = Clock::duration::max();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Clock::time_point start = Clock::now();
    sink = sink + Workload();
    best = std::min(best, Clock::now() - start);
  }
  const auto tenths = std::chrono::duration_cast<std::chrono::microseconds>(best).count() / 100;
  return static_cast<int>(std::clamp<long long>(tenths, 1, 10000));
}

}  // namespace kv::tessaval
