/*
 * Builds the three request values that tie the project model to one installed IDE: a project read,
 * a macro environment and a run's directory list. Each function copies what it needs from the
 * IdeInstallation and its Wine prefix into a plain struct, reading the registry through the
 * ide_lookup helpers. The request types hold no link back to the installation, except the macro
 * lookup, which keeps using `ide` on every call.
 */
#include "project/installed_ide_context.h"

#include <filesystem>

#include "platform/wine_prefix.h"

namespace kv {

ProjectRequest ProjectRequestFor(const IdeInstallation& ide, int versionCode, std::string projectFile) {
  ProjectRequest request;
  request.projectFile = std::move(projectFile);
  request.versionCode = versionCode;
  request.ide.versionCode = versionCode;
  request.ide.windowsDir = WindowsDirectory(ide);
  request.winePrefix = ide.winePrefix;
  // Codes without a table row (0, 6, beyond the table) leave the IDE root and the library path
  // lookup unset; the code, Windows directory and prefix are still filled in.
  if (const IdeVersion* version = FindIdeVersion(versionCode)) {
    request.ide.rootDir = FindIdeRoot(ide, *version);
    // Both library paths are read once, when the request is built; the lambda only picks one of
    // the two captured strings, so its later calls do no further lookup.
    request.ideLibraryPath = [win32 = ReadIdeLibraryPath(ide, *version, false),
                              win64 = ReadIdeLibraryPath(ide, *version, true)](bool platform64) {
      return platform64 ? win64 : win32;
    };
  }
  return request;
}

MacroEnvironment MacroEnvironmentFor(const IdeInstallation& ide, int versionCode,
                                     std::function<void(std::string_view line)> report) {
  MacroEnvironment env;
  // Each call asks the installation again; nothing is cached here.
  env.ideVariable = [&ide, versionCode](std::string_view name) { return IdeVariable(ide, versionCode, name); };
  env.report = std::move(report);
  return env;
}

RunDirectoryRequest RunDirectoryRequestFor(const IdeInstallation& ide, const ProjectSettings& settings) {
  RunDirectoryRequest request;
  request.projectDir = settings.projectDir;
  request.projectName = settings.projectName;
  // Only the file name part: "/p/src/Main.dpr" gives "Main.dpr".
  request.mainFileName = std::filesystem::path(settings.projectFile).filename().string();
  request.searchPath = settings.searchPath;
  request.userLibraryPath = settings.userLibraryPath;
  request.ideMacro = settings.ideMacro;
  request.ideRootOnDisk = IdeRootOnDisk(ide, settings.ideRootDir);
  request.winePrefix = ide.winePrefix;
  request.programFilesFolders = ProgramFilesFolders(ide.winePrefix);
  return request;
}

}  // namespace kv
