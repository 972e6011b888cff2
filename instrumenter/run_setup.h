#pragma once
// What a front end's run takes from the project read: the symbols, switches,
// include directories and class library the sources are evaluated with, and
// the run's directory request.
#include <string>

#include "instrumenter/instrument_options.h"
#include "instrumenter/project_run.h"
#include "project/ide_lookup.h"
#include "project/project_settings.h"
#include "project/run_directory_list.h"

namespace kv {

// Sets the fields of `instrument` that the project decides.
void TakeProjectSettings(const ProjectSettings& settings, InstrumentOptions& instrument);

// The directory request of a run with `options` over the project read as
// `settings`: `excluded` are the project's excluded directories,
// `globalExcluded` those excluded for every project.
RunDirectoryRequest RunDirectoriesFor(const IdeInstallation& ide, const ProjectSettings& settings,
                                      const ProjectRunOptions& options, std::string excluded,
                                      std::string globalExcluded);

}  // namespace kv
