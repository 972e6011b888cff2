#include "runtime/export_guard.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/whole_file.h"
#include "runtime/runtime_state.h"

namespace kv {
namespace {

std::atomic<bool> unmeasured{false};

// The caller lists, names and a result run of a large program, with room to spare.
constexpr std::size_t kMeasuringHeadroom = std::size_t{32} << 20;

}  // namespace

void RunUnmeasured(const char* reason) noexcept {
  // The activating methods would switch measuring on again.
  for (RoutineRecord& r : gRoutines) r.Activating = 0;
  SetActivationWord(0);
  gOptions.PostMortem = false;
  if (unmeasured.exchange(true)) return;
  WriteAllToFd(STDERR_FILENO, "Zantrovel: ");
  WriteAllToFd(STDERR_FILENO, std::string_view(reason, std::strlen(reason)));
  WriteAllToFd(STDERR_FILENO, ": the program runs on unmeasured\n");
}

bool RunsUnmeasured() noexcept { return unmeasured.load(); }

bool RoomToMeasure() noexcept {
  // Only address space is taken (a block this large is mapped, not touched).
  void* room = std::malloc(kMeasuringHeadroom);
  if (room == nullptr) return false;
  std::free(room);
  return true;
}

}  // namespace kv
