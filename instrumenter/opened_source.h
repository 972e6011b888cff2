#pragma once
// A user's source file opened for reading once: the read test of a run looks
// at its first lines, and the rewrite goes on from the same descriptor with
// the bytes already read, so the file is neither opened, examined nor read
// a second time.
#include <sys/stat.h>

#include <string>

namespace kv {

class OpenedSource {
 public:
  OpenedSource() = default;
  ~OpenedSource();
  OpenedSource(const OpenedSource&) = delete;
  OpenedSource& operator=(const OpenedSource&) = delete;

  // Opens `path` for reading without blocking and without taking a terminal,
  // so a FIFO or device named like a source is refused, not waited on.
  // Returns 0, or the errno value of the failure (EISDIR for a directory,
  // EACCES for anything else that is not a regular file).
  int Open(const std::string& path);

  // The read test: reads from the start until the first two lines are known
  // (for a large file a small part of it) and gives them as a reader of the
  // whole file would. Returns 0, the errno value of a failure, or the
  // reader's refusal of the encoding (TTextStream::kUtf16BigEndian,
  // kUtf16OddLength).
  int ReadFirstLines(std::string& first, std::string& second);

  // The descriptor passes to the caller, who closes it.
  int Release();

  int fd() const { return fd_; }
  const struct stat& status() const { return status_; }
  // The bytes read from the start of the file so far.
  std::string& head() { return head_; }

 private:
  int fd_ = -1;
  struct stat status_ {};
  std::string head_;
};

}  // namespace kv
