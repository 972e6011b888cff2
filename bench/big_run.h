#pragma once
// The largest run the viewer takes: 65,499 methods, each with full caller and
// callee lists (16 entries, the last folded), written once per process into a
// directory removed at exit.
#include <string>

namespace kv::bench {

inline constexpr int kMethods = 65499;

// Writes the result files on the first call; returns the .txt path.
std::string WriteRun();

}  // namespace kv::bench
