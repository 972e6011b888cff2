#pragma once

namespace kv {

// Start of a post-mortem execution: the .pmr file holds only the byte order
// mark until a trace is written. Stops the program when it cannot be created.
void CreatePostMortemFile();

// Installs the trace writer for uncaught C++ exceptions (std::terminate) and
// the fatal signals.
void InstallPostMortemHandler();

}  // namespace kv
