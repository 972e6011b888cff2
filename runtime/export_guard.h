#pragma once
// No C++ exception may leave an export: its caller is Pascal code, and an
// exception there ends the program (std::terminate). The exports that
// allocate run their work through GuardedExport; a failure, mostly memory
// under an address-space limit, ends measuring for good and the program runs
// on unmeasured.
#include <exception>

namespace kv {

// Measuring off for the rest of the process, said once on stderr. Allocates
// nothing: it runs when memory is short.
void RunUnmeasured(const char* reason) noexcept;

// True once RunUnmeasured was called.
bool RunsUnmeasured() noexcept;

// Whether the process has room for what measuring allocates. Checked before
// any allocation: when memory is that short, even throwing bad_alloc fails
// (the exception needs memory too) and ends the program.
bool RoomToMeasure() noexcept;

template <class Work>
void GuardedExport(Work&& work) noexcept {
  try {
    work();
  } catch (const std::exception& e) {
    RunUnmeasured(e.what());
  } catch (...) {
    RunUnmeasured("unknown failure");
  }
}

}  // namespace kv
