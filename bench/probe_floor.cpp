// The floor of a probe pair: three empty C functions that read the
// time-stamp counter as often as ProfStop, ProfEnter and ProfExit do.
#include <x86intrin.h>

#include <cstdint>

namespace {
volatile std::uint64_t sink;
}

extern "C" {

__attribute__((visibility("default"))) void FloorStop() { sink = __rdtsc(); }

__attribute__((visibility("default"))) void FloorEnter(void*, std::uint32_t) { sink = __rdtsc(); }

__attribute__((visibility("default"))) void FloorExit(std::uint32_t) {
  sink = __rdtsc();
  sink = __rdtsc();
}

}  // extern "C"
