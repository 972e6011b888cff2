// Measuring is on while the activation word is not 0: bit 30 for the API,
// bits 0-29 for the open activating methods (counted by the probes).
#include "runtime/export_guard.h"
#include "runtime/exports.h"
#include "runtime/runtime_state.h"
#include "runtime/timing_core.h"

using namespace kv;

extern "C" {

void ProfActivate() {
  if (RunsUnmeasured()) return;
  ModeLock lock;
  // Stacks left from an earlier active period are stale.
  if (ActivationWord() == 0) ClearAllDepths();
  SetActivationWord(ActivationWord() | kActivatedBit);
}

void ProfDeActivate() {
  ModeLock lock;
  const std::int32_t word = ActivationWord();
  SetActivationWord(word & 0x3FFFFFFF);
  if ((word & 0x3FFFFFFF) == 0) ClearAllDepths();
}

bool ProfIstAktiv() { return Measuring(); }

}  // extern "C"
