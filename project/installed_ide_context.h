#pragma once
// Joins the project model to the installed IDE: what a project read and a
// run's directory list need from the Wine prefix's registry.
#include <functional>
#include <string>
#include <string_view>

#include "project/ide_lookup.h"
#include "project/macro_expansion.h"
#include "project/project_settings.h"
#include "project/run_directory_list.h"

namespace kv {

// A request for reading `projectFile` with the IDE version `versionCode`:
// the IDE's root, the Windows directory and the IDE's library paths filled in.
ProjectRequest ProjectRequestFor(const IdeInstallation& ide, int versionCode, std::string projectFile);

// Macros as the IDE of `versionCode` expands them: the process environment,
// then the IDE's environment variables. `ide` must outlive the result.
MacroEnvironment MacroEnvironmentFor(const IdeInstallation& ide, int versionCode,
                                     std::function<void(std::string_view line)> report);

// The directory request of a run of the project read as `settings`; the
// run's options (library path, read-only files, packages, several projects)
// and the excluded directories are left to the caller.
RunDirectoryRequest RunDirectoryRequestFor(const IdeInstallation& ide, const ProjectSettings& settings);

}  // namespace kv
