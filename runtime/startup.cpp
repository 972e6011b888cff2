// Start-up and shutdown of the runtime, in the order the interface unit calls
// them: ProfIsInitialised, ProfGlobalInit1, calibration, ProfGlobalInit2,
// probes, ProfAppendResults, ProfMustBeUnInitialised, ProfUnInitTimer.
#include <atomic>
#include <climits>

#include "runtime/executable_path.h"
#include "runtime/export_guard.h"
#include "runtime/exports.h"
#include "runtime/post_mortem.h"
#include "runtime/procedure_list.h"
#include "runtime/result_writer.h"
#include "runtime/run_options.h"
#include "runtime/runtime_state.h"
#include "runtime/timing_core.h"

namespace kv {
namespace {

std::atomic<std::int32_t> users{0};
// After the runtime wrote the results at its own unload: no caller is the
// first or the last user any more.
constexpr std::int32_t kReleased = INT32_MIN / 2;

// Each module says goodbye in its finalization, the last one writes the
// results. But a library loaded while the program runs and kept until the
// end is finalized after this runtime (the C library unloads libraries that
// do not depend on each other in its own order), when the state below is
// released. So when modules are still announced at unload, the runtime
// writes their results itself, and the late goodbyes find no last user.
class LateGoodbyeGuard {
 public:
  // Built on the first announcement, after every other static of the
  // runtime, the executable's path included: it is destroyed before them.
  LateGoodbyeGuard() { ExecutablePath(); }
  ~LateGoodbyeGuard() {
    if (users.exchange(kReleased) <= 0) return;
    ProfAppendResults(true);
    ProfUnInitTimer();
  }
};

void ClearNames(std::int32_t highest) {
  for (std::int32_t n = 0; n <= highest && n < kRoutineCount; ++n) gNames[n].clear();
}

void GlobalInit1() {
  if (RunsUnmeasured()) return;
  SetActivationWord(0);
  gOptions.Threads = false;
  ClearAllDepths();
  ClearNames(kRoutineCount - 1);
  gHighestRoutine = 0;
  LoadRunOptions(ExecutableDirectory() + "profile.ini");

  for (RoutineRecord& r : gRoutines) {
    r.Group = 0;
    r.Activating = 0;
    r.Called = 0;
    r.Deactivated = 0;
    r.SortKey = 0;
  }
  FreeCallerLists();
  if (gOptions.CallGraph) AllocateCallerLists();
  ResetTimingCore();
}

void GlobalInit2() {
  if (RunsUnmeasured()) return;
  if (!gOptions.PostMortem) {
    ResetTimingCore();
    CreateEmptyResultFiles();
  }
  if (gOptions.PostMortem) CreatePostMortemFile();
  LoadProcedureList();
  if (!gOptions.PostMortem && gOptions.Deactivate) ReadDeactivationList();
  if (gOptions.AutoStart == 1) ProfActivate();
  if (gOptions.PostMortem) InstallPostMortemHandler();
}

}  // namespace
}  // namespace kv

using namespace kv;

extern "C" {

std::int32_t ProfIsInitialised() {
  if (!RunsUnmeasured() && !RoomToMeasure()) RunUnmeasured("not enough memory to measure");
  if (!RunsUnmeasured()) GuardedExport([] { static const LateGoodbyeGuard guard; });
  return users.fetch_add(1) + 1;
}

std::int32_t ProfMustBeUnInitialised() { return users.fetch_sub(1); }

bool ProfGlobalInit1() {
  GuardedExport(GlobalInit1);
  return !gOptions.PostMortem;
}

void ProfGlobalInit2() { GuardedExport(GlobalInit2); }

void ProfUnInitTimer() {
  // Threads still running may be inside a probe.
  const ModeLock lock;
  SetActivationWord(0);
  gOptions.PostMortem = false;
  ClearNames(gHighestRoutine);
  if (gOptions.CallGraph) {
    FreeCallerLists();
    gOptions.CallGraph = false;
  }
}

}  // extern "C"
