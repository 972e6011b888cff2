#pragma once
#include "runtime/exports.h"

extern "C" {

// Measures the probes' cost in the current mode and stores the corrections
// and the clock rate in the runtime. Call after ProfGlobalInit1, before any
// instrumented code runs.
KV_EXPORT void CalcQPCTime802();

}  // extern "C"
