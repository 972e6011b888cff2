#pragma once
// Where the profiled program lies: its control files are read from, and its
// result files written beside, the running executable.
#include <string>

namespace kv {

const std::string& ExecutablePath();
// The executable's directory with a trailing '/'.
std::string ExecutableDirectory();
// The executable's path without its extension, if it has one.
std::string ResultBaseName();

#ifdef KV_RUNTIME_TEST_BUILD
// Tests stand in a path of their own for the test program's.
void SetExecutablePathForTest(std::string path);
#endif

}  // namespace kv
