/*
 * Turns how a run ended and its logged counts into one exit number.
 */
#include "instrumenter/run_exit_status.h"

namespace kv {

int RunExitStatus(const RunLog& log, bool endedOnError) {
  // Errors outrank warnings, so a log with both still gives 2.
  if (endedOnError || log.ErrorCount() > 0) return 2;
  return log.WarningCount() > 0 ? 1 : 0;
}

}  // namespace kv
