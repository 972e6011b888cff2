/*
 * Reads the /proc/self/exe link; readlink adds no terminator, so the string is cut to the length
 * it returns.
 */
#include "platform/own_executable.h"

#include <unistd.h>

namespace kv {

std::string OwnExecutablePath() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return std::string();
  path.resize(static_cast<std::size_t>(n));
  return path;
}

}  // namespace kv
