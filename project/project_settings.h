#pragma once
// What the IDE would know when compiling the project: its symbols, switches,
// search path and output directory for the chosen IDE version, build
// configuration and platform, read from the project's options file (.dof,
// .bdsproj or .dproj by version). Project files are only read, never written.
#include <functional>
#include <optional>
#include <string>

#include "project/compiler_switch_table.h"
#include "project/dproj_options.h"
#include "project/free_pascal_build.h"
#include "project/ide_path_filter.h"
#include "project/ide_version_table.h"
#include "project/macro_expansion.h"

namespace kv {

enum BuildConfiguration : int { kConfigDebug = 0, kConfigRelease = 1, kConfigUser = 2 };

struct ProjectSettings {
  std::string projectFile;  // the .dpr, full path
  std::string projectDir;   // without a trailing separator
  std::string projectName;  // file name without extension
  std::string optionsFile;  // .dof, .bdsproj or .dproj beside the .dpr (its real case when found)

  int versionCode = 1;
  std::string versionSymbol;
  RegistryFamily family = RegistryFamily::Delphi;
  std::string ideRootDir;  // as registered, without a trailing separator
  std::string ideMacro;
  std::string ideEnvironmentKey;

  int configuration = kConfigDebug;
  std::string userConfigName;
  bool platform64 = false;
  int classLibrary = 0;  // 0 VCL, 1 the second item (CLX or FMX)

  std::string defines;     // the project's symbols, then the base symbols
  std::string switchText;  // "A+ C+ ..." for the switches that are on
  SwitchStates switchStates = ResetSwitchStates();
  bool optionsFound = false;  // false: defaults were used

  std::string searchPath;       // project directory first, ";" separated
  std::string shownOutputDir;   // before environment macros are expanded
  std::string outputDir;        // after expansion
  std::string runOptionsFile;   // outputDir/profile.ini
  std::string resultsFile;      // outputDir/<name>.txt
  std::string secondResultsFile;  // outputDir/<name>.swo
  std::string userLibraryPath;
  // Free Pascal projects: how the program is compiled.
  FreePascalBuild freePascal;
};

// What the main window shows about a project.
struct ProjectWarnings {
  bool noSelect = false;         // "No project selected ! !"
  bool noOptionsFile = false;    // the caption of MissingOptionsFileText
  // "Please define the symbol PROFILE !" and "After that save project and compile!";
  // for a Lazarus project: its build mode's options do not define it.
  bool noProfileSymbol = false;
  bool noExeDir = false;         // "Exe output directory does not exist !!!"
  bool unknownUserConfig = false;  // "Unknown user configuration !"
  bool useRelease = false;       // "Use release build for measuring RT !"
  // Any of the above except the recommendation.
  bool Any() const { return noSelect || noOptionsFile || noProfileSymbol || noExeDir || unknownUserConfig; }
};

// "Project has no DOF-file, compile !" and its .bdsproj and .dproj forms, in
// the program's language (the other labels' texts: common/run_texts.h).
std::string MissingOptionsFileText(int versionCode);

struct ProjectRequest {
  std::string projectFile;  // the .dpr; empty: no project selected
  int versionCode = 1;
  // A first read (project or version just chosen) takes configuration,
  // platform and class library from a .dproj.
  bool firstRead = true;
  int configuration = kConfigDebug;
  std::string userConfigName;
  bool platform64 = false;
  int classLibrary = 0;
  // A configuration named on the command line ("/C=", --config) wins over the file's.
  std::string commandLineConfig;
  // A platform named on the command line wins over the file's.
  std::optional<bool> commandLinePlatform64;
  IdeDirectories ide;  // versionCode is taken from above
  std::string winePrefix;  // drive letters of the project's paths; empty: none
  // The IDE's library search path as registered, for the platform the read
  // settles on (may be unset: no library path).
  std::function<std::string(bool platform64)> ideLibraryPath;
};

struct ProjectReadResult {
  ProjectSettings settings;
  ProjectWarnings warnings;
  // Why an existing options file could not be read. The settings then hold
  // defaults, which name the wrong directories: a run must not start on them.
  std::string error;
};

// Reads the project for the request. `keys` carry the .dproj configuration
// keys from one read to the next; `env` expands macros of the output
// directory and reports undefined ones.
ProjectReadResult ReadProjectSettings(const ProjectRequest& request, DprojConfigKeys& keys,
                                      const MacroEnvironment& env);

// Marks the run options file (section PROFILER, TEST=TEST), which creates it
// when the output directory exists. Returns 0 or an errno value; ENOENT when
// the output directory does not exist.
int MarkRunOptionsFile(const ProjectSettings& settings);

}  // namespace kv
