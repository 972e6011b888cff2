/*
 * Slow paths of SpinWaitLock: a contended Lock spins briefly and then sleeps on the futex, and
 * Unlock calls WakeOne when it finds state 2.
 */
#include "runtime/spin_wait_lock.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kv {
namespace {
constexpr int kSpins = 200;

inline void CpuRelax() { __builtin_ia32_pause(); }
}  // namespace

void SpinWaitLock::LockContended() {
  for (int i = 0; i < kSpins; ++i) {
    CpuRelax();
    std::int32_t expected = 0;
    // The plain load keeps the spin from writing the cache line while the lock stays held.
    if (state_.load(std::memory_order_relaxed) == 0 &&
        state_.compare_exchange_weak(expected, 1, std::memory_order_acquire))
      return;
  }
  // Storing 2 marks sleepers, so the holder's Unlock wakes one; FUTEX_WAIT returns at once if the
  // state is no longer 2.
  while (state_.exchange(2, std::memory_order_acquire) != 0)
    syscall(SYS_futex, reinterpret_cast<std::int32_t*>(&state_), FUTEX_WAIT_PRIVATE, 2,
            nullptr, nullptr, 0);
}

void SpinWaitLock::WakeOne() {
  syscall(SYS_futex, reinterpret_cast<std::int32_t*>(&state_), FUTEX_WAKE_PRIVATE, 1, nullptr,
          nullptr, 0);
}

}  // namespace kv
