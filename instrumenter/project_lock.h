#pragma once
// One run at a time per project: an exclusive lock on a file in the project's
// output directory, held for the whole run. The holder writes who it is into
// the file, so that a second run can say who holds it.
#include <string>

namespace kv {

class ProjectLock {
 public:
  static std::string PathIn(const std::string& directory);

  ProjectLock() = default;
  // Gives the lock up; its file goes.
  ~ProjectLock();
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  // Takes the lock in `directory` without waiting and writes `holder` into
  // it. Returns 0, EWOULDBLOCK when another run holds it (Holder() then says
  // who), or the errno value of another failure.
  int Take(const std::string& directory, const std::string& holder);
  const std::string& Holder() const { return holder_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string holder_;
};

}  // namespace kv
