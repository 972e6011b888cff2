// The floor of a probe pair: three empty C functions that take the time
// stamps of ProfStop, ProfEnter and ProfExit the way the probes take them.
#include <cstdint>

#include "runtime/clock.h"

namespace {
volatile std::int64_t sink;
}

extern "C" {

__attribute__((visibility("default"))) void FloorStop() { sink = kv::ReadStampEndingCode(); }

__attribute__((visibility("default"))) void FloorEnter(void*, std::uint32_t) {
  sink = kv::ReadTimeStampCounter();
}

__attribute__((visibility("default"))) void FloorExit(std::uint32_t) {
  sink = kv::ReadStampEndingCode();
  sink = kv::ReadTimeStampCounter();
}

}  // extern "C"
