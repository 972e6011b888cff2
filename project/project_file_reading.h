#pragma once
// Which reader a project file needs, for every front end: a Delphi project
// through its options file, a Free Pascal or Lazarus one as fpc sees it.
#include <optional>
#include <string>

#include "project/dproj_options.h"
#include "project/free_pascal_project.h"
#include "project/macro_expansion.h"
#include "project/project_settings.h"

namespace kv {

// A project file (.dpr, .lpi, .lpr), or a program in a unit's file kind (a
// .pp, .p or .pas program); `readable` is where its text is now (its backup
// name after a killed run).
bool IsProjectFile(const std::string& path, const std::string& readable);

// Free Pascal's own project kinds, a program the user says fpc builds, and
// every program that is not a .dpr are read as Free Pascal projects.
bool ReadsAsFreePascal(const std::string& projectFile, bool fpcCompiler);

// Reads the project: `fpc` (its projectFile set; Lazarus is looked for
// here, and the installed fpc asked unless `target` gives its answer) when
// `freePascal`, else `delphi`.
ProjectReadResult ReadProjectFile(bool freePascal, FreePascalProjectRequest fpc, const ProjectRequest& delphi,
                                  DprojConfigKeys& keys, const MacroEnvironment& env,
                                  const std::optional<FreePascalTarget>& target = std::nullopt);

// Lazarus creates the program's directory inside the project when it
// builds; the runtime and its list must be there before that. Creates the
// output directory when it lies inside the project; whether it is there now.
bool CreateOutputDirInsideProject(const ProjectSettings& settings);

}  // namespace kv
