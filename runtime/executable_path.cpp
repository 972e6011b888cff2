/*
 * Reads the running executable's path once, on first use, into a function-local static, and
 * derives the directory and the result base name from it. The test build can replace the stored
 * path.
 */
#include "runtime/executable_path.h"

#include "platform/own_executable.h"

namespace kv {
namespace {

std::string& StoredPath() {
  static std::string path = OwnExecutablePath();
  return path;
}

}  // namespace

const std::string& ExecutablePath() { return StoredPath(); }

std::string ExecutableDirectory() {
  const std::string& path = ExecutablePath();
  const std::size_t slash = path.rfind('/');
  // A path without a slash gives "./".
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string ResultBaseName() {
  const std::string& path = ExecutablePath();
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string::npos || dot <= nameStart) return path;
  return path.substr(0, dot);
}

#ifdef KV_RUNTIME_TEST_BUILD
void SetExecutablePathForTest(std::string path) { StoredPath() = std::move(path); }
#endif

}  // namespace kv
