#pragma once
// A run over a whole project: instruments every source file for profiling or
// for the post-mortem review, or cleans them again. It prepares the output directory (runtime libraries,
// procedure list), walks the run's directories and files, rewrites each file
// through its backup name, stops on hard errors, writes the run options and
// reports every step in the log.
#include <string>
#include <vector>

#include "instrumenter/instrument_options.h"
#include "project/macro_expansion.h"
#include "project/project_settings.h"
#include "project/run_directory_list.h"

namespace kv {

class RunLog;

enum class RunMode { Profiling = 0, Cleaning = 1, PostMortem = 2 };

struct ProjectRunOptions {
  // Also read by cleaning: dates, write-protected files. A post-mortem run
  // sets its postMortem flag itself and probes every unit section.
  InstrumentOptions instrument;
  bool showLog = true;           // "Show log": file-name lines are shown
  bool packages = false;         // "Packages"
  bool multipleProjects = false; // "Program + DLL's / Mult. DLL's"
  // "Profile Library path": the user part of the IDE library path is
  // processed too, its routines numbered from the top down.
  bool profileLibraryPath = false;
  // Run options of the profiled program.
  bool countInherited = false;   // "Count inherited calls for caller"
  bool threads = false;          // "Testee contains threads"
  bool mainThreadOnly = false;   // "Main thread only"
  bool minMax = false;           // "Evaluate min. / max. runtimes"
  bool deactivate = false;       // "Deact. methods consuming < 1µs"
  bool onTop = false;            // "Online operation window on top"
  bool noOnlineWindow = false;   // "No Online operation window"
  bool backup = false;           // "Store a copy of result files"
  bool callGraph = true;         // "Generate data for call graphs"
  int autostart = 1;             // 1 at program start, 0 by API call, 2 by selected methods
  bool unhandledOnly = false;    // post mortem: "Only exceptions that are not handled"
  // Cleaning.
  bool deleteResults = false;      // "Delete measurement result files"
  bool deleteSystemFiles = false;  // "Delete proflst.asc and profile.ini"
  bool deleteHistory = false;      // "Delete measurement history files"
  // The stamp of every probe; negative: from the time of day.
  int stamp = -1;
  // Where the runtime libraries and the interface unit sources are.
  std::string supportDir;
};

struct ProjectRunOutcome {
  bool success = false;      // the directory walk began and nothing ended it early
  bool endedOnError = false; // an ending condition stopped the run
  bool busy = false;         // another run holds the project: nothing was done
  std::string holder;        // when busy: who holds it ("process 1234 (profile) since ...")
  int instrumented = 0;
  std::string status;        // the closing status line
};

// The files an instrumenting run copies and a cleaning run deletes; the
// console unit only with the post-mortem trace lines.
std::vector<std::string> RuntimeFileNames();
std::vector<std::string> InterfaceSourceNames(ClassLibrary library, bool packages,
                                              bool traceConsole = false);

// Runs `mode` over the project read as `settings`. `directories` forms the
// run's directory list; problems are reported through `env`. The run holds
// the project's lock throughout and rewrites every file under its journal,
// after putting right what a killed run left.
ProjectRunOutcome RunProject(RunMode mode, const ProjectSettings& settings,
                             const RunDirectoryRequest& directories, const MacroEnvironment& env,
                             const ProjectRunOptions& options, RunLog& log);

}  // namespace kv
