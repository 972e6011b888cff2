#pragma once
// Whole-file reads and writes. Every file we write appears complete or not at
// all: the bytes go to a sibling temporary file that is renamed over the target.
#include <string>
#include <string_view>

namespace kv {

// Reads the whole file into `out`. Returns 0 or the errno value of the failure.
int ReadWholeFile(const std::string& path, std::string& out);

// Replaces (or creates) `path` with `data` through a temporary sibling and a
// rename. Returns 0 or the errno value of the failure; on failure the old file,
// if any, is untouched and no temporary file is left behind.
int WriteWholeFile(const std::string& path, std::string_view data);

}  // namespace kv
