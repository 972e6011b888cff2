/*
 * Strips the file name from the running executable's path; a file directly under the root gives
 * "/".
 */
#include "cli/program_directory.h"

#include "platform/own_executable.h"

namespace kv::cli {

std::string ProgramDirectory() {
  const std::string self = OwnExecutablePath();
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? std::string(".") : self.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace kv::cli
