// The probes. Their time stamps are the first action of ProfStop and ProfExit
// and the last action of ProfEnter and ProfExit; the corrections that
// calibration measured remove the work in between.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/clock.h"
#include "runtime/exports.h"
#include "runtime/runtime_state.h"
#include "runtime/thread_identity.h"
#include "runtime/timing_core.h"

namespace kv {
namespace {

// The stop stamp of StopCounting, for the wait interval of ContinueCounting.
KV_TLS std::int64_t tlsWaitStart = 0;
KV_TLS bool tlsWaiting = false;
// The reset generation in which this thread was last counted as unmeasured.
KV_TLS std::uint32_t tlsUnmeasuredGeneration = 0;

inline std::int16_t GroupOrNone(std::int16_t group) { return group != 0 ? group : -1; }

// The probes pass @self, the address of the method's Self parameter, which is
// another address in every method; the object is what it points to.
inline bool SameObject(const void* selfAddressA, const void* selfAddressB) {
  return selfAddressA != nullptr && selfAddressB != nullptr &&
         *static_cast<const void* const*>(selfAddressA) == *static_cast<const void* const*>(selfAddressB);
}

inline bool CountsInSlot(std::int32_t slot) { return !(gOptions.MainThreadOnly && slot != 0); }

void EnterRecursiveFrame(std::int32_t slot, std::int32_t number) {
  RecursiveRoutine* list = gRecursive[slot];
  std::int32_t& count = gSlots[slot].RecursiveCount;
  for (std::int32_t i = 0; i < count; ++i) {
    if (list[i].Number == number) {
      list[i].Frames += 1;
      return;
    }
  }
  list[count++] = RecursiveRoutine{number, 1};
}

void LeaveRecursiveFrame(std::int32_t slot, std::int32_t number) {
  RecursiveRoutine* list = gRecursive[slot];
  std::int32_t& count = gSlots[slot].RecursiveCount;
  for (std::int32_t i = 0; i < count; ++i) {
    if (list[i].Number == number) {
      if (--list[i].Frames == 0) list[i] = list[--count];
      return;
    }
  }
}

// A thread that finds every slot taken runs unmeasured; it is counted once per run.
void CountUnmeasuredThreadCall() {
  if (tlsUnmeasuredGeneration != gTiming.Generation) {
    tlsUnmeasuredGeneration = gTiming.Generation;
    gTiming.UnmeasuredThreads += 1;
  }
  gTiming.UnmeasuredThreadCalls += 1;
}

void ResetFrame(CallFrame& f) { f = CallFrame{0, 0, 0, nullptr, -1, 0, 0}; }

void ResetFrames() {
  for (int s = 0; s < kSlotCount; ++s) {
    const std::int32_t top = gSlots[s].HighWater > gSlots[s].Depth ? gSlots[s].HighWater
                                                                    : gSlots[s].Depth;
    for (std::int32_t k = 0; k <= top && k < kFramesPerSlot; ++k) ResetFrame(gFrames[s][k]);
    gSlots[s].HighWater = 0;
    gSlots[s].RecursiveCount = 0;
    gSlots[s].Overflow = 0;
  }
}

void ResetCallerList(CallerList& list) {
  for (std::uint32_t i = 0; i < list.Count; ++i) list.Edges[i] = CallerEdge{0, 0, -1};
  list.Recursive = 0;
}

// A new caller is rare; its slot is the only allocation a probe makes.
void RecordCallerEdge(std::int32_t callee, std::int32_t caller, std::int64_t gross) {
  CallerList& list = gCallers[callee];
  for (std::uint32_t i = 0; i < list.Count; ++i) {
    CallerEdge& e = list.Edges[i];
    if (e.Caller == caller) {
      e.Calls += 1;
      e.Time += gross;
      return;
    }
    if (e.Caller == -1) {
      e = CallerEdge{1, gross, caller};
      return;
    }
  }
  if (list.Count == list.Capacity) {
    const std::uint32_t capacity = list.Capacity == 0 ? 1 : list.Capacity * 2;
    auto* grown = static_cast<CallerEdge*>(std::realloc(list.Edges, capacity * sizeof(CallerEdge)));
    if (grown == nullptr) return;
    list.Edges = grown;
    list.Capacity = capacity;
  }
  list.Edges[list.Count++] = CallerEdge{1, gross, caller};
}

}  // namespace

void ResetRoutineCounters(std::int32_t number) {
  RoutineRecord& r = gRoutines[number];
  r.Calls = 0;
  r.Net = 0;
  r.Child = 0;
  r.MinNet = kInitialMinimum;
  r.MinGross = kInitialMinimum;
  r.MaxNet = -1;
  r.MaxGross = -1;
}

void ClearCounters() {
  for (std::int32_t i = 0; i < kRoutineCount; ++i) {
    ResetRoutineCounters(i);
    gRoutines[i].Number = i;
    gRoutines[i].GrossSum = 0;
  }
  std::memset(gLevels, 0, sizeof gLevels);
  if (gOptions.CallGraph)
    for (CallerList& list : gCallers) ResetCallerList(list);
  ResetFrames();
}

void ResetTimingCore() {
  ClearCounters();
  for (ThreadSlot& s : gSlots) {
    s.OwnSum = 0;
    s.CurrentGroup = -1;
    s.Depth = 0;
    s.ThreadId = 0;
  }
  gSlots[0].ThreadId = CurrentThreadId();
  gTiming.Generation += 1;
  gTiming.UnmeasuredThreads = 0;
  gTiming.UnmeasuredThreadCalls = 0;
  gTiming.UntimedCalls = 0;
}

void ClearAllDepths() {
  for (ThreadSlot& s : gSlots) {
    s.Depth = 0;
    s.RecursiveCount = 0;
    s.Overflow = 0;
  }
}

void AllocateCallerLists() {
  for (CallerList& list : gCallers) {
    if (list.Capacity == 0) {
      list.Edges = static_cast<CallerEdge*>(std::malloc(sizeof(CallerEdge)));
      if (list.Edges == nullptr) continue;
      list.Capacity = 1;
    }
    list.Count = 1;
    ResetCallerList(list);
  }
}

void FreeCallerLists() {
  for (CallerList& list : gCallers) {
    std::free(list.Edges);
    list = CallerList{nullptr, 0, 0, 0};
  }
}

std::int32_t SearchOwnSlot(std::uint32_t threadId) {
  for (std::int32_t i = 0; i <= gTiming.HighestSlot; ++i) {
    if (gSlots[i].ThreadId == threadId) {
      tlsSlotHint = i;
      return i;
    }
  }
  return -1;
}

std::int32_t ClaimSlot(std::uint32_t threadId) {
  for (std::int32_t i = 0; i < kSlotCount; ++i) {
    if (gSlots[i].ThreadId == 0) {
      gSlots[i].ThreadId = threadId;
      if (i > gTiming.HighestSlot) gTiming.HighestSlot = i;
      tlsSlotHint = i;
      return i;
    }
  }
  return -1;
}

void ExitAt(std::uint32_t number, std::int64_t t, std::int32_t closeSlot) {
  if (!Measuring()) return;
  const bool threads = gOptions.Threads;
  if (threads) gLock.Lock();
  gTiming.RawExit = t;
  const std::int32_t n = static_cast<std::int32_t>(number & 0xFFFF);
  if (n > kWaitingRoutine) {
    if (threads) gLock.Unlock();
    return;
  }
  RoutineRecord& r = gRoutines[n];
  if (r.Activating) SetActivationWord(ActivationWord() - 1);

  std::int32_t slot = 0;
  if (closeSlot >= 0) {
    slot = closeSlot;
  } else if (threads) {
    slot = FindOwnSlot(CurrentThreadId());
    // A thread without a slot has no open measured call: nothing to close.
    if (slot < 0) {
      gLock.Unlock();
      return;
    }
  }
  ThreadSlot& s = gSlots[slot];
  // The exit of a call beyond the frame table: it had no frame.
  if (s.Overflow > 0) {
    s.Overflow -= 1;
    if (threads) gLock.Unlock();
    return;
  }
  CallFrame* frames = gFrames[slot];
  std::int32_t d = s.Depth;
  if (d == 0) {
    if (threads) {
      s.ThreadId = 0;
      if (ActivationWord() <= 0) ClearAllDepths();
      gLock.Unlock();
    }
    return;
  }
  CallFrame& top = frames[d];
  if (top.Number != n) {
    if (threads) gLock.Unlock();
    return;
  }

  gTiming.StopAct = t - gTiming.StopKorrExit;
  std::int64_t slice = gTiming.StopAct - top.Start;
  // Another thread ran probes since this call's last stamp: its slice holds
  // their time, so the routine's average stands in for it.
  if (slot != gTiming.LastSlot && r.Calls + 1 > 0) slice = (r.Net + slice + 1) / (r.Calls + 1);
  if (slice < 0 || n == kWaitingRoutine) slice = 0;
  const std::int64_t newSum = s.OwnSum + slice;
  const std::int64_t own = top.Own + slice;

  CallFrame& parent = frames[d - 1];
  const bool deactivated = r.Deactivated != 0;
  const bool inherited = !deactivated && gOptions.Inherited && d > 1 &&
                         parent.Group == s.CurrentGroup && parent.Number != n &&
                         SameObject(parent.Self, top.Self);

  if (!deactivated && !inherited && n != kWaitingRoutine) {
    // Every open frame of recursion level 2 or more already holds this time
    // in its gross time: take it out of that routine's child time once per frame.
    const RecursiveRoutine* recursive = gRecursive[slot];
    for (std::int32_t i = 0; i < s.RecursiveCount; ++i)
      gRoutines[recursive[i].Number].Child -= own * recursive[i].Frames;
    if (gOptions.CallGraph && gLevels[slot][n] > 1) gCallers[n].Recursive = 1;
  }
  gLevels[slot][n] -= 1;

  if (deactivated || inherited) {
    // The call's own time becomes its caller's own time.
    parent.Own += own;
    if (deactivated)
      r.Calls = 0;
    else if (CountsInSlot(slot))
      r.Calls -= 1;
    s.OwnSum = newSum;
  } else {
    const std::int64_t child = newSum - top.OwnSumAtEntry - own;
    s.OwnSum = newSum;
    top.Own = own;
    const std::int64_t gross = own + child;
    if (CountsInSlot(slot)) {
      r.Net += own;
      r.Child += child;
      r.GrossSum += gross;
      if (gOptions.MiniMax) {
        if (own > r.MaxNet) r.MaxNet = own;
        if (own < r.MinNet) r.MinNet = own;
        if (gross > r.MaxGross) r.MaxGross = gross;
        if (gross < r.MinGross) r.MinGross = gross;
      }
      // The waiting routine is nobody's callee.
      if (gOptions.CallGraph && d > 1 && n != kWaitingRoutine) {
        const std::int32_t caller = parent.Number;
        if (caller >= 0 && caller < kWaitingRoutine && caller != n) RecordCallerEdge(n, caller, gross);
      }
    }
  }

  if (top.Level >= 2) LeaveRecursiveFrame(slot, n);
  d -= 1;
  s.Depth = d;
  if (d > 0) {
    s.CurrentGroup = GroupOrNone(frames[d].Group);
  } else {
    s.CurrentGroup = -1;
    frames[0].Number = -1;
  }
  const std::int64_t correction = n == kWaitingRoutine ? gTiming.ContinueTimeKorr : gTiming.StartKorrExit;
  CallFrame& resumed = frames[d];
  if (threads) {
    if (d == 0 && slot > 0) s.ThreadId = 0;
    if (ActivationWord() == 0) ClearAllDepths();
    gTiming.LastSlot = slot;
    gLock.Unlock();
  }
  resumed.Start = ReadTimeStampCounter() + correction;
}

}  // namespace kv

using namespace kv;

extern "C" {

std::int64_t ProfRDTSC() { return ReadTimeStampCounter(); }

std::int64_t ProfStop() {
  const std::int64_t t = ReadStampEndingCode();
  if (gOptions.Threads) gLock.Lock();
  gTiming.RawStop = t;
  gTiming.StopAct = t - gTiming.StopKorrEnter;
  return gTiming.StopAct;
}

void ProfEnter(void* self, std::uint32_t numberAndStamp) {
  const bool threads = gOptions.Threads;
  const std::int32_t n = static_cast<std::int32_t>(numberAndStamp & 0xFFFF);
  if (n > kWaitingRoutine) {
    if (threads) gLock.Unlock();
    return;
  }
  RoutineRecord& r = gRoutines[n];
  if (r.Activating) SetActivationWord(ActivationWord() + 1);
  r.Called = 1;
  if (!Measuring()) {
    if (threads) gLock.Unlock();
    return;
  }

  std::int32_t slot = 0;
  if (threads) {
    slot = FindOrClaimSlot(CurrentThreadId());
    if (slot < 0) {
      CountUnmeasuredThreadCall();
      gLock.Unlock();
      return;
    }
  }
  ThreadSlot& s = gSlots[slot];
  CallFrame* frames = gFrames[slot];
  std::int32_t d = s.Depth;
  if (d > 0) {
    CallFrame& top = frames[d];
    // Inside StopCounting nothing is recorded.
    if (top.Number == kWaitingRoutine) {
      if (threads) gLock.Unlock();
      return;
    }
    // No frame left: the call is counted, its time stays the deepest frame's.
    if (d >= kMaxDepth) {
      s.Overflow += 1;
      gTiming.UntimedCalls += 1;
      if (CountsInSlot(slot)) r.Calls += 1;
      if (threads) gLock.Unlock();
      return;
    }
    std::int64_t g = gTiming.StopAct - top.Start;
    if (g < 0) g = 0;
    top.Own += g;
    s.OwnSum += g;
  } else {
    s.OwnSum = 0;
    frames[0] = CallFrame{0, 0, 0, nullptr, -1, -2, 0};
  }

  const std::uint16_t stamp = static_cast<std::uint16_t>(numberAndStamp >> 16);
  if (n > 1 && n < kWaitingRoutine && stamp != gOptions.ProfDate) gTiming.DateMismatch = true;

  std::uint16_t& level = gLevels[slot][n];
  level += 1;
  d += 1;
  CallFrame& f = frames[d];
  f.Number = n;
  f.Level = level;
  f.Own = 0;
  f.OwnSumAtEntry = s.OwnSum;
  f.Group = r.Group;
  f.Self = self;
  s.Depth = d;
  s.CurrentGroup = GroupOrNone(r.Group);
  if (level >= 2) EnterRecursiveFrame(slot, n);
  if (d > s.HighWater) s.HighWater = d;
  if (CountsInSlot(slot)) r.Calls += 1;
  if (threads) {
    gTiming.LastSlot = slot;
    gLock.Unlock();
  }
  f.Start = ReadTimeStampCounter() + gTiming.StartKorrEnter;
}

void ProfExit(std::uint32_t number) { ExitAt(number, ReadStampEndingCode()); }

void StopCounting() {
  if (!Measuring()) return;
  ProfStop();
  if (!tlsWaiting) {
    tlsWaitStart = gTiming.RawStop;
    tlsWaiting = true;
  }
  gTiming.StopAct -= gTiming.StopTimeKorr;
  ProfEnter(nullptr, kWaitingRoutine);
}

// The whole wait, from StopCounting's stop stamp to this exit stamp, is the
// waiting routine's net time. The stop stamp is kept per thread: the global
// one belongs to whichever probe ran last.
void ContinueCounting() {
  if (!Measuring()) return;
  const std::int64_t t = ReadStampEndingCode();
  ExitAt(kWaitingRoutine, t);
  if (!tlsWaiting) return;
  tlsWaiting = false;
  ModeLock lock;
  gRoutines[kWaitingRoutine].Net += t - tlsWaitStart;
}

std::int64_t ProfGetStopAct() { return gTiming.StopAct; }

std::int64_t ProfGetSingleRuntime(std::int32_t number) {
  if (number < 0 || number >= kRoutineCount) return 0;
  return gRoutines[number].Net;
}

void ProfResetSingleRuntime(std::int32_t number) {
  if (number < 0 || number >= kRoutineCount) return;
  ResetRoutineCounters(number);
}

std::int64_t ProfGetEntryTime(std::int32_t depth) {
  if (depth < 0 || depth >= kFramesPerSlot) return 0;
  return gFrames[0][depth].Start;
}

std::int64_t GetMHZ() { return std::llround(gTiming.Mhz); }

void ProfSetStartKorrEnter(std::int64_t value) { gTiming.StartKorrEnter = value; }
void ProfSetStopKorrEnter(std::int64_t value) { gTiming.StopKorrEnter = value; }
void ProfSetStartKorrExit(std::int64_t value) { gTiming.StartKorrExit = value; }
void ProfSetStopKorrExit(std::int64_t value) { gTiming.StopKorrExit = value; }

void ProfSetThreadKorr(std::int64_t enter, std::int64_t exit) {
  gTiming.ThreadKorrEnter = enter;
  gTiming.ThreadKorrExit = exit;
}

void ProfSetStopContinueTime(std::int64_t stop, std::int64_t cont) {
  gTiming.StopTimeKorr = stop;
  gTiming.ContinueTimeKorr = cont;
}

}  // extern "C"
