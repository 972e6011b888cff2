#include "runtime/thread_identity.h"

#include <atomic>

namespace kv {

KV_TLS std::uint32_t tlsThreadId = 0;
KV_TLS std::int32_t tlsSlotHint = 0;

namespace {
std::atomic<std::uint32_t> nextThreadId{2};
}

std::uint32_t AssignThreadId() {
  std::uint32_t id = nextThreadId.fetch_add(1, std::memory_order_relaxed);
  // After a wrap-around skip the reserved values.
  while (id < 2) id = nextThreadId.fetch_add(1, std::memory_order_relaxed);
  tlsThreadId = id;
  return id;
}

}  // namespace kv
