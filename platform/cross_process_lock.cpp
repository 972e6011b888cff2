/*
 * Opens the lock file, created with mode 0600 and never through a symbolic link. It then polls a
 * non-blocking flock once a millisecond until the lock is granted or the time-out passes. Closing
 * the descriptor in the destructor releases the lock.
 */
#include "platform/cross_process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/monotonic_clock.h"
#include "platform/runtime_directory.h"

namespace kv {

std::string CrossProcessLockPath() {
  const std::string dir = UserRuntimeDirectory();
  return dir.empty() ? dir : dir + "/StopZantrovel.lock";
}

CrossProcessLock::CrossProcessLock(int timeoutMs, LockUse use) {
  const std::string path = CrossProcessLockPath();
  if (path.empty()) return;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  const std::int64_t start = MonotonicMs();
  for (;;) {
    if (::flock(fd_, (use == LockUse::Reading ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    // Any other failure ends the attempt with neither Held nor Busy set.
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    // After the time-out the caller decides: the runtime writes anyway, the
    // viewer gives up.
    if (MonotonicMs() - start > timeoutMs) {
      // The comparison is strict, so a time-out of 0 keeps trying until the clock moves on by one
      // millisecond.
      busy_ = true;
      return;
    }
    ::usleep(1000);
  }
}

CrossProcessLock::~CrossProcessLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace kv
