/*
 * Copies the fields the project decides into a run's instrument options, and builds the run's
 * directory request from the installation's default request with the run options and both
 * excluded-directory lists laid over it.
 */
#include "instrumenter/run_setup.h"

#include <utility>

#include "project/installed_ide_context.h"

namespace kv {

void TakeProjectSettings(const ProjectSettings& settings, InstrumentOptions& instrument) {
  instrument.ideVersionCode = settings.versionCode;
  instrument.defines = settings.defines;
  instrument.switches = settings.switchStates;
  instrument.includeDirs = settings.freePascal.includeDirs;
  // A class library of 0 gives Vcl; any other value gives Fmx from version code 13 on and Clx
  // below it, so version 12 with library 1 gives Clx.
  instrument.classLibrary = settings.classLibrary == 0    ? ClassLibrary::Vcl
                            : settings.versionCode >= 13 ? ClassLibrary::Fmx
                                                          : ClassLibrary::Clx;
}

RunDirectoryRequest RunDirectoriesFor(const IdeInstallation& ide, const ProjectSettings& settings,
                                      const ProjectRunOptions& options, std::string excluded,
                                      std::string globalExcluded) {
  RunDirectoryRequest directories = RunDirectoryRequestFor(ide, settings);
  directories.excludedDirectories = std::move(excluded);
  directories.globalExcludedDirectories = std::move(globalExcluded);
  directories.processReadOnly = options.instrument.processWriteProtected;
  directories.packages = options.packages;
  directories.multipleProjects = options.multipleProjects;
  directories.profileLibraryPath = options.profileLibraryPath;
  return directories;
}

}  // namespace kv
