#include "platform/runtime_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kv {
namespace {

// A real directory (not a link) of ours whose mode has none of `othersBits`.
bool OwnDirectory(const std::string& dir, mode_t othersBits) {
  struct stat st;
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & othersBits) == 0;
}

}  // namespace

bool IsPrivateDirectory(const std::string& dir) { return OwnDirectory(dir, 0022); }

std::string UserRuntimeDirectory() {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr && *runtimeDir != '\0') return runtimeDir;
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zantrovel-" +
                          std::to_string(::getuid());
  // A shared temp directory invites link attacks: the directory must be a
  // real one of ours that nobody else can read or write.
  ::mkdir(dir.c_str(), 0700);
  return OwnDirectory(dir, 0077) ? dir : std::string();
}

}  // namespace kv
