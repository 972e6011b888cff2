#pragma once
// Project files written on Windows name files in any case; on Linux the file
// found is used with its real case.
#include <string>
#include <string_view>

namespace kv {

// `dir` + "/" + the name of the entry of `dir` that equals `name` ignoring
// ASCII case (an exact match preferred); `dir` + "/" + `name` when none does.
std::string FindFileIgnoringCase(const std::string& dir, std::string_view name);

// An absolute path ("/" separators, no "." or ".." steps) with each component
// that does not exist as written replaced by the entry matching it without
// case; components that match nothing stay as written.
std::string FindPathIgnoringCase(std::string_view path);

}  // namespace kv
