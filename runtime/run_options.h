#pragma once
#include <string>

namespace kv {

// Reads the runtime's switches of section [PROFILER] of profile.ini into
// gOptions; a missing file or key gives the defaults.
void LoadRunOptions(const std::string& iniPath);

}  // namespace kv
