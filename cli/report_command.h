#pragma once
// `korvantis-cli report RESULTS.txt [options]`: a measured run on the terminal,
// as completely as the viewer shows it.
#include <ostream>
#include <string>
#include <vector>

#include "viewer/viewer_session.h"

namespace kv {

// Exit codes of the report command.
inline constexpr int kReportOk = 0;
inline constexpr int kReportUsage = 2;        // bad options
inline constexpr int kReportLoadFailed = 3;   // the run could not be loaded
inline constexpr int kReportWriteFailed = 4;  // CSV or history file not written
inline constexpr int kReportNoMethod = 5;     // --callgraph: method or call-graph data missing
inline constexpr int kReportLocked = 6;       // the profiled program is still writing results

// `args` are the words after "report". Tables go to `out`; messages and errors
// to `err`. The command holds the lock around result files while it runs,
// waiting at most `lockTimeoutMs` for it (the viewer's 3 seconds by default).
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     int lockTimeoutMs);
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kv
