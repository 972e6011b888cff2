#pragma once
// Thread ids of the runtime: a number per thread, handed out on the thread's
// first probe and cached in initial-exec TLS, so no probe makes a system call.
// Ids start at 2: 0 marks a free thread slot and calibration gives its
// simulated second thread the id 1.
#include <cstdint>

// constinit: no dynamic initialisation, so other files reach the variables
// directly instead of through a TLS wrapper call.
#define KV_TLS constinit thread_local __attribute__((tls_model("initial-exec")))

namespace kv {

extern KV_TLS std::uint32_t tlsThreadId;
// The thread slot this thread held last; only a hint, checked before use.
extern KV_TLS std::int32_t tlsSlotHint;

std::uint32_t AssignThreadId();

inline std::uint32_t CurrentThreadId() {
  const std::uint32_t id = tlsThreadId;
  if (__builtin_expect(id != 0, 1)) return id;
  return AssignThreadId();
}

}  // namespace kv
