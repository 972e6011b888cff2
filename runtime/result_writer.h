#pragma once
#include <time.h>

#include <string>

namespace kv {

// "-<user>-YYMMDD-HHMM" of the dated result copies; without the user part
// when the user name is unknown (empty).
std::string BackupSuffix(const std::string& userName, const tm& local);

// Start of a profiling execution: .txt and .tx2 emptied, run counter 0.
void CreateEmptyResultFiles();

}  // namespace kv
