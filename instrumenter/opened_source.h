#pragma once
// A user's source file opened for reading once: the read test of a run looks
// at its first lines, and the rewrite goes on from the same descriptor with
// the bytes already read, so the file is neither opened, examined nor read
// a second time.
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Whether the first bytes of a file (up to 8 KB) may be a source text: no
// NUL byte (UTF-16 files, marked, excepted) and no executable's header. A
// binary named like a source is never rewritten.
bool LooksLikeText(std::string_view head);
inline constexpr std::size_t kTextTestBytes = 8192;

// LooksLikeText on the first bytes of the open file `fd` (read without moving
// its position). A file that cannot be read passes: its reading reports that.
bool FileLooksLikeText(int fd);

// The file a symbolic link points to, as a canonical path, when it lies in or
// below one of `directories`; empty otherwise (then the link is passed over:
// nothing outside the run's directories is rewritten).
std::string LinkTargetWithin(const std::string& link, const std::vector<std::string>& directories);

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
