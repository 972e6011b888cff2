#pragma once

namespace kv {

// Start of a profiling execution: .txt and .tx2 emptied, run counter 0.
void CreateEmptyResultFiles();

}  // namespace kv
