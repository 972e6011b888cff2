#pragma once
// The directories a run processes, in order, with their source files: the
// project's search path (project directory first) and, on request, the user
// part of the IDE library path, less the directories excluded for this
// project (EXCLUDE) and for all projects (GLOBALEX). An entry ending in "\*"
// excludes the directory and everything below it.
#include <cstddef>
#include <string>
#include <vector>

#include "project/macro_expansion.h"

namespace kv {

struct RunDirectoryRequest {
  std::string projectDir;
  std::string projectName;
  std::string mainFileName;          // the main program's file name; empty: projectName + ".dpr"
  std::string searchPath;            // of the project settings
  bool profileLibraryPath = false;   // "Profile Library path"
  std::string userLibraryPath;
  std::string excludedDirectories;   // EXCLUDE of the run options file
  std::string globalExcludedDirectories;  // GLOBALEX of the settings
  std::string ideMacro;              // "$(BDS)" or "$(DELPHI)"
  std::string ideRootOnDisk;         // replaces the IDE macro
  std::string winePrefix;            // drive letters of Windows paths; empty: none
  // The program files folders of the Wine prefix on disk: the IDE and
  // vendor packages live there, and nothing below them is processed unless
  // it is the project's own directory tree.
  std::vector<std::string> programFilesFolders;
  bool processReadOnly = false;      // "Process write protected files"
  bool packages = false;             // "Packages": .dpk files too
  bool multipleProjects = false;     // "Program + DLL's / Mult. DLL's"
};

struct RunDirectory {
  std::string path;                // with "/" separators, no trailing separator
  std::vector<std::string> files;  // names, in processing order
};

struct RunDirectoryList {
  std::vector<RunDirectory> directories;
  std::size_t fileCount = 0;
  // The run must not start: an entry could not be resolved.
  bool stopped = false;
  std::string stopMessage;  // "Cannnot resolve pathname: <entry>"
};

// Forms the list. Problems go to `env.report` as "*** " lines, each followed
// by an empty line (undefined variables as macro expansion reports them);
// a missing or write-protected directory is left out and the list goes on.
RunDirectoryList FormRunDirectoryList(const RunDirectoryRequest& request, const MacroEnvironment& env);

}  // namespace kv
