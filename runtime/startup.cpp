// Start-up and shutdown of the runtime, in the order the interface unit calls
// them: ProfIsInitialised, ProfGlobalInit1, calibration, ProfGlobalInit2,
// probes, ProfAppendResults, ProfMustBeUnInitialised, ProfUnInitTimer.
#include <atomic>

#include "runtime/executable_path.h"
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

void ClearNames(std::int32_t highest) {
  for (std::int32_t n = 0; n <= highest && n < kRoutineCount; ++n) gNames[n].clear();
}

}  // namespace
}  // namespace kv

using namespace kv;

extern "C" {

std::int32_t ProfIsInitialised() { return users.fetch_add(1) + 1; }

std::int32_t ProfMustBeUnInitialised() { return users.fetch_sub(1); }

bool ProfGlobalInit1() {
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
  return !gOptions.PostMortem;
}

void ProfGlobalInit2() {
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
