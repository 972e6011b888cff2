/*
 * Defines the global tables and state declared in runtime_state.h; the plain arrays, which have no
 * initializers, start zero-filled.
 */
#include "runtime/runtime_state.h"

namespace kv {

RunOptions gOptions;
TimingState gTiming;
SpinWaitLock gLock;
std::atomic<std::int32_t> gActivationWord{0};

RoutineRecord gRoutines[kRoutineCount];
CallerList gCallers[kRoutineCount];
ThreadSlot gSlots[kSlotCount];
CallFrame gFrames[kSlotCount][kFramesPerSlot];
std::uint16_t gLevels[kSlotCount][kRoutineCount];
RecursiveRoutine gRecursive[kSlotCount][kFramesPerSlot];

std::string gNames[kRoutineCount];
std::int32_t gHighestRoutine = 0;

}  // namespace kv
