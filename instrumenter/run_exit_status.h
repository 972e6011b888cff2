#pragma once
// How a run ended, as one number for every front end (the command's exit
// status, the window's answer to the IDE add-in).
#include "instrumenter/run_log.h"

namespace kv {

// 2 when the run ended on an error or logged "*** " lines (errors), 1 when
// it logged warnings only, else 0.
int RunExitStatus(const RunLog& log, bool endedOnError);

}  // namespace kv
