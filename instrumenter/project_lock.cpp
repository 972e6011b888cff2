#include "instrumenter/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/whole_file.h"

namespace kv {

std::string ProjectLock::PathIn(const std::string& directory) { return directory + "/korvantis.lock"; }

ProjectLock::~ProjectLock() {
  if (fd_ < 0) return;
  // Unlinked while still held: a run that opened the old file sees on taking
  // it that it is no longer the one in the directory, and opens anew.
  ::unlink(path_.c_str());
  ::close(fd_);
}

int ProjectLock::Take(const std::string& directory, const std::string& holder) {
  path_ = PathIn(directory);
  for (;;) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      if (err == EWOULDBLOCK) {
        holder_.clear();
        ReadRestOfFd(fd, 256, holder_);
        while (!holder_.empty() && (holder_.back() == '\n' || holder_.back() == '\r')) holder_.pop_back();
      }
      ::close(fd);
      return err;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::lstat(path_.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    holder_ = holder;
    if (::ftruncate(fd_, 0) == 0) WriteAllToFd(fd_, holder + "\n");
    return 0;
  }
}

}  // namespace kv
