/*
 * Reads the switches of section [PROFILER] of the given ini file into a local RunOptions, then
 * settles the switches that depend on each other and stores the result in gOptions in one
 * assignment.
 */
#include "runtime/run_options.h"

#include "common/ini_file.h"
#include "runtime/runtime_state.h"

namespace kv {

void LoadRunOptions(const std::string& iniPath) {
  const IniFile ini(iniPath);
  auto read = [&ini](const char* key, long long def) { return ini.ReadInteger("PROFILER", key, def); };
  RunOptions o;
  o.Inherited = read("INHERITED", 0) != 0;
  const long long autoStart = read("AUTOSTART", 1);
  // AUTOSTART keeps only 1 or 2; any other value, such as 5 or -1, becomes 0.
  o.AutoStart = autoStart == 1 || autoStart == 2 ? static_cast<int>(autoStart) : 0;
  o.ProfDate = static_cast<std::uint16_t>(read("PROFDATE", 0));
  o.PostMortem = read("PMR", 0) != 0;
  o.UnhandledOnly = read("PMRUNHANDLED", 0) != 0;
  // Only a positive CALLGRAPH turns it on, so -1 turns it off.
  o.CallGraph = read("CALLGRAPH", 1) > 0;
  o.Backup = read("BACKUP", 0) != 0;
  o.Threads = read("THREADS", 1) != 0;
  // MAINTHREADONLY counts only with THREADS on; with THREADS=0 it stays false.
  o.MainThreadOnly = o.Threads && read("MAINTHREADONLY", 0) != 0;
  o.MiniMax = read("MINIMAX", 0) != 0;
  o.Deactivate = read("DEACTIVATE", 0) != 0;
  // Folding calls into callers would falsify the call graph.
  if (o.CallGraph) {
    o.Inherited = false;
    o.Deactivate = false;
  }
  gOptions = o;
}

}  // namespace kv
