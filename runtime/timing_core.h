#pragma once
// Internal operations of the timing core shared with activation, result
// writing, start-up and calibration.
#include <cstdint>

#include "runtime/runtime_state.h"
#include "runtime/thread_identity.h"

namespace kv {

// Routine records back to their initial values (keeping group and flags),
// recursion levels, caller lists, frames and slots cleared; slot 0 becomes the
// calling thread's.
void ResetTimingCore();

// Counters of all routines and every frame cleared; slots keep depth and id.
void ClearCounters();

// A routine record with its counters at their initial values.
void ResetRoutineCounters(std::int32_t number);

// Every thread slot's stack emptied (stale stacks of an earlier active period).
void ClearAllDepths();

std::int32_t SearchOwnSlot(std::uint32_t threadId);
std::int32_t ClaimSlot(std::uint32_t threadId);

// The slot of the calling thread, or -1 (thread-aware mode, lock held). The
// slot the thread had last is tried first: ids are unique among the slots.
inline std::int32_t FindOwnSlot(std::uint32_t threadId) {
  const std::int32_t hint = tlsSlotHint;
  if (hint <= gTiming.HighestSlot && gSlots[hint].ThreadId == threadId) return hint;
  return SearchOwnSlot(threadId);
}

// As FindOwnSlot, claiming a free slot when the thread has none; -1 when all
// 32 are taken.
inline std::int32_t FindOrClaimSlot(std::uint32_t threadId) {
  const std::int32_t own = FindOwnSlot(threadId);
  return own >= 0 ? own : ClaimSlot(threadId);
}

// Exit of a routine at the time stamp t, taken by the caller as its first
// action. The exit acts on the calling thread's slot, or on closeSlot when the
// result writer closes the open calls of every slot.
void ExitAt(std::uint32_t number, std::int64_t t, std::int32_t closeSlot = -1);

// One caller list slot per routine, or none (call-graph data off).
void AllocateCallerLists();
void FreeCallerLists();

}  // namespace kv
