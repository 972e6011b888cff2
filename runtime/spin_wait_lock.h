#pragma once
// The one lock of the thread-aware probes. Probes hold it for a few hundred
// cycles, so a waiter spins briefly before it sleeps on a futex; an uncontended
// lock and unlock are one atomic instruction each and never a system call.
#include <atomic>
#include <cstdint>

namespace kv {

class SpinWaitLock {
 public:
  void Lock() {
    std::int32_t expected = 0;
    if (state_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) return;
    LockContended();
  }
  // Safe on an unlocked lock: a probe pair broken by the caller must not
  // corrupt the state.
  void Unlock() {
    if (state_.exchange(0, std::memory_order_release) == 2) WakeOne();
  }

 private:
  void LockContended();
  void WakeOne();
  // 0 free, 1 held, 2 held with sleepers.
  std::atomic<std::int32_t> state_{0};
};

}  // namespace kv
