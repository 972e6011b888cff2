#include "common/whole_file.h"

#include "common/fault_point.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

int ReadRestOfFd(int fd, std::size_t expectedSize, std::string& out) {
  out.reserve(out.size() + expectedSize);
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

int ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  const int err = ReadRestOfFd(fd, st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0, out);
  ::close(fd);
  if (err != 0) out.clear();
  return err;
}

int WriteAllToFd(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string TemporaryNameFor(const std::string& path, long pid) {
  // Same directory, so the rename cannot cross file systems; the process id
  // keeps two writers of the same file from sharing a temporary.
  return path + ".kvtmp" + std::to_string(pid);
}

int SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  // Some file systems cannot sync a directory; their renames are as safe as they get.
  if (err == EINVAL || err == EROFS) err = 0;
  ::close(fd);
  return err;
}

namespace {

std::string OwnTemporaryFor(const std::string& path) { return TemporaryNameFor(path, ::getpid()); }

// Writes `data` to the open temporary `fd`, closes it and renames it to
// `path`; the temporary goes on any failure. `durable`: the bytes reach the
// disk before the rename, and the rename before the return.
int FinishTemporary(int fd, const std::string& temp, const std::string& path,
                    std::string_view data, bool durable) {
  int err = WriteAllToFd(fd, data);
  if (err == 0 && durable && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  KV_FAULT_POINT("temporary written");
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  KV_FAULT_POINT("temporary renamed");
  if (err == 0 && durable) err = SyncDirectoryOf(path);
  return err;
}

}  // namespace

int WriteWholeFile(const std::string& path, std::string_view data) {
  std::string temp = OwnTemporaryFor(path);
  mode_t mode = 0666;
  struct stat st {};
  // A replaced file keeps its permission bits (umask applies to new files only).
  bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed) mode = st.st_mode & 07777;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return errno;
  if (existed) ::fchmod(fd, mode);
  return FinishTemporary(fd, temp, path, data, false);
}

int WriteWholeFileLike(const std::string& path, std::string_view data, const struct stat& like,
                       bool durable) {
  std::string temp = OwnTemporaryFor(path);
  const mode_t mode = like.st_mode & 07777;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return errno;
  // Through the descriptor, and only what differs: the usual new file is
  // already ours with the right bits.
  struct stat made {};
  if (::fstat(fd, &made) != 0 || made.st_uid != like.st_uid || made.st_gid != like.st_gid) {
    // Only a privileged process may give a file away; otherwise it stays ours.
    [[maybe_unused]] int owned = ::fchown(fd, like.st_uid, like.st_gid);
    made.st_mode = 0;  // a change of owner may drop the set-id bits
  }
  if ((made.st_mode & 07777) != mode) ::fchmod(fd, mode);
  return FinishTemporary(fd, temp, path, data, durable);
}

}  // namespace kv
