#include "platform/cross_process_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace kv {
namespace {

std::int64_t MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A shared temp directory invites link attacks: the fallback directory must
// be a real directory of ours that nobody else can write.
bool PrivateDirectory(const std::string& dir) {
  ::mkdir(dir.c_str(), 0700);
  struct stat st;
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0077) == 0;
}

}  // namespace

std::string CrossProcessLockPath() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr && *runtimeDir != '\0') return std::string(runtimeDir) + "/StopZantrovel.lock";
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zantrovel-" +
                          std::to_string(::getuid());
  if (!PrivateDirectory(dir)) return std::string();
  return dir + "/StopZantrovel.lock";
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
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    // After the time-out the caller decides: the runtime writes anyway, the
    // viewer gives up.
    if (MonotonicMs() - start > timeoutMs) {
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
