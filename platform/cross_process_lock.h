#pragma once
// Serialises result writing between processes and with the viewer: a flock
// on StopZantrovel.lock in the user's runtime directory ($XDG_RUNTIME_DIR,
// else a private zantrovel-<uid> directory in the temp directory). Writers
// (the runtime) take it exclusive, readers (report, viewer) shared, so that
// readers never wait for each other. Held from construction, when it could be
// had in time.
#include <string>

namespace kv {

std::string CrossProcessLockPath();

enum class LockUse { Writing, Reading };

class CrossProcessLock {
 public:
  // Tries to take the lock until `timeoutMs` have passed.
  explicit CrossProcessLock(int timeoutMs, LockUse use = LockUse::Writing);
  ~CrossProcessLock();
  CrossProcessLock(const CrossProcessLock&) = delete;
  CrossProcessLock& operator=(const CrossProcessLock&) = delete;
  bool Held() const { return held_; }
  // Another holder kept it for the whole time. (Not held and not busy: there
  // is no usable lock file, so nobody can hold it.)
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  bool busy_ = false;
};

}  // namespace kv
