/*
 * Counts every fault point a test build passes. Depending on the environment, read once on the
 * first call, it names each step on stderr or kills the process with SIGKILL at the chosen count.
 */
#include "common/fault_point.h"

#ifdef KV_FAULT_INJECTION
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace kv {

void FaultPoint(const char* step) {
  // An unset variable gives 0, which no count reaches because passed is 1 from the first call on.
  static const long stopAt = [] {
    const char* at = std::getenv("KORVANTIS_FAULT_AT");
    return at != nullptr ? std::atol(at) : 0L;
  }();
  static const bool list = [] {
    const char* on = std::getenv("KORVANTIS_FAULT_LIST");
    return on != nullptr && on[0] == '1' && on[1] == '\0';
  }();
  static long passed = 0;
  ++passed;
  if (list || passed == stopAt) std::fprintf(stderr, "fault point %ld: %s\n", passed, step);
  if (passed == stopAt) {
    std::fflush(stderr);
    std::raise(SIGKILL);
  }
}

}  // namespace kv
#endif
