#pragma once
// The runtime's fixed tables and global state. Everything lives for the whole
// process; in thread-aware mode the lock guards all of it.
#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/spin_wait_lock.h"

namespace kv {

constexpr int kRoutineCount = 65502;          // routine numbers 0 to 65501
constexpr std::int32_t kHighestListedRoutine = 65499;
constexpr std::int32_t kWaitingRoutine = 65501;  // time spent in StopCounting
constexpr int kSlotCount = 32;
constexpr int kFramesPerSlot = 16002;
constexpr int kMaxDepth = 15999;
constexpr std::int64_t kInitialMinimum = 2'000'000'000'000'000'000;
constexpr std::int32_t kActivatedBit = 1 << 30;

struct RoutineRecord {
  std::int32_t Number;
  std::int64_t Calls;
  std::int64_t Net;
  std::int64_t Child;
  std::int64_t GrossSum;
  std::int64_t MinNet;
  std::int64_t MaxNet;
  std::int64_t MinGross;
  std::int64_t MaxGross;
  std::int16_t Group;
  std::uint8_t Activating;
  std::uint8_t Called;
  std::uint8_t Deactivated;
  std::uint8_t SortKey;
};

// Routine numbers go up to 65501, so they are held in 32 bits wherever a
// sentinel (-1) must also fit.
struct CallFrame {
  std::int64_t Start;
  std::int64_t Own;
  std::int64_t OwnSumAtEntry;
  const void* Self;
  std::int32_t Number;
  std::int16_t Group;
  std::uint16_t Level;
};
static_assert(sizeof(CallFrame) == 40);

struct ThreadSlot {
  std::uint32_t ThreadId;  // 0 = free
  std::int32_t Depth;
  std::int64_t OwnSum;
  std::int16_t CurrentGroup;
  // Entries of this slot's recursion list (below).
  std::int32_t RecursiveCount;
  // Highest frame written since the last reset: resets clear only these.
  std::int32_t HighWater;
  // Calls open beyond the frame table: counted, not timed; their time stays
  // with the deepest frame.
  std::int32_t Overflow;
};

// A routine with open frames of recursion level 2 or more in a slot, and how
// many: an exit takes its own time out of those routines' child time once per
// such frame, without walking the stack.
struct RecursiveRoutine {
  std::int32_t Number;
  std::int32_t Frames;
};

struct CallerEdge {
  std::int64_t Calls;
  std::int64_t Time;
  std::int32_t Caller;  // -1 = empty
};

struct CallerList {
  CallerEdge* Edges;
  std::uint32_t Count;
  std::uint32_t Capacity;
  std::uint8_t Recursive;
};

struct RunOptions {
  bool Inherited = false;
  std::int32_t AutoStart = 1;
  std::uint16_t ProfDate = 0;
  bool PostMortem = false;
  // Post mortem writes only exceptions that leave the outermost traced routine.
  bool UnhandledOnly = false;
  bool CallGraph = true;
  bool Backup = false;
  bool Threads = true;
  bool MainThreadOnly = false;
  bool MiniMax = false;
  bool Deactivate = false;
};

struct TimingState {
  std::int64_t StopAct = 0;
  std::int64_t RawStop = 0;
  std::int64_t RawExit = 0;
  std::int32_t LastSlot = 0;
  bool DateMismatch = false;
  std::int64_t StartKorrEnter = 0;
  std::int64_t StopKorrEnter = 0;
  std::int64_t StartKorrExit = 0;
  std::int64_t StopKorrExit = 0;
  std::int64_t ThreadKorrEnter = 0;
  std::int64_t ThreadKorrExit = 0;
  std::int64_t StopTimeKorr = 0;
  std::int64_t ContinueTimeKorr = 0;
  double Mhz = 0;
  std::int32_t HighestSlot = 0;
  // What the tables could not hold in this run: threads that found every slot
  // taken (and their calls), calls nested deeper than the frame table.
  std::uint32_t Generation = 1;  // raised by every reset
  std::int64_t UnmeasuredThreads = 0;
  std::int64_t UnmeasuredThreadCalls = 0;
  std::int64_t UntimedCalls = 0;
};

extern RunOptions gOptions;
extern TimingState gTiming;
extern SpinWaitLock gLock;
// Measuring while non-zero: bit 30 set by ProfActivate, bits 0-29 count the
// open activating methods. Read without the lock.
extern std::atomic<std::int32_t> gActivationWord;

extern RoutineRecord gRoutines[kRoutineCount];
extern CallerList gCallers[kRoutineCount];
extern ThreadSlot gSlots[kSlotCount];
extern CallFrame gFrames[kSlotCount][kFramesPerSlot];
extern std::uint16_t gLevels[kSlotCount][kRoutineCount];
extern RecursiveRoutine gRecursive[kSlotCount][kFramesPerSlot];

// Names of the procedure list (UTF-8); empty = no name.
extern std::string gNames[kRoutineCount];
extern std::int32_t gHighestRoutine;

inline bool Measuring() { return gActivationWord.load(std::memory_order_relaxed) != 0; }
inline std::int32_t ActivationWord() { return gActivationWord.load(std::memory_order_relaxed); }
inline void SetActivationWord(std::int32_t v) {
  gActivationWord.store(v, std::memory_order_relaxed);
}

// Takes the lock only in thread-aware mode.
class ModeLock {
 public:
  ModeLock() : held_(gOptions.Threads) {
    if (held_) gLock.Lock();
  }
  ~ModeLock() {
    if (held_) gLock.Unlock();
  }
  ModeLock(const ModeLock&) = delete;
  ModeLock& operator=(const ModeLock&) = delete;

 private:
  bool held_;
};

}  // namespace kv
