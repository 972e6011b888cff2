/*
 * Builds the argument vectors for compiling the instrumented program, either through lazbuild
 * driven by the project's .lpi or through fpc directly. Both ways put -dPROFILE on the fpc command
 * line. FpcCommand adds it itself. LazbuildCommand instead points lazbuild at a one-line shell
 * script that calls fpc with it, written on first use under the user's cache directory.
 */
#include "cli/profiling_build.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "common/whole_file.h"
#include "platform/child_process.h"
#include "platform/home_directory.h"

namespace kv::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCompilerScript = "#!/bin/sh\nexec fpc -dPROFILE \"$@\"\n";

// The script fpc runs through: always at the same place, since lazbuild keeps
// what it learns about each compiler path in the user's Lazarus settings.
std::string ProfilingCompiler() {
  // A set, non-empty XDG_CACHE_HOME wins, otherwise $HOME/.cache is used; with no home directory
  // there is no script path and the caller gets an empty string.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string base = cache != nullptr ? cache : "";
  if (base.empty()) {
    const std::string home = HomeDirectory();
    if (home.empty()) return {};
    base = home + "/.cache";
  }
  const std::string dir = base + "/korvantis/profiling-compiler";
  const std::string path = dir + "/fpc";
  std::string present;
  struct stat st {};
  // An existing script with exactly these contents and the owner's execute bit is reused as it is;
  // anything else is rewritten and made executable.
  if (ReadWholeFile(path, present) == 0 && present == kCompilerScript && ::stat(path.c_str(), &st) == 0 &&
      (st.st_mode & S_IXUSR) != 0) {
    return path;
  }
  std::error_code ec;
  // A failure to create the directory shows up as the failing write just below.
  fs::create_directories(dir, ec);
  if (WriteWholeFile(path, kCompilerScript) != 0 || ::chmod(path.c_str(), 0755) != 0) return {};
  return path;
}

}  // namespace

std::vector<std::string> LazbuildCommand(const ProjectSettings& settings) {
  const FreePascalBuild& b = settings.freePascal;
  if (b.lpiFile.empty() || !FindInPath("lazbuild")) return {};
  const std::string compiler = ProfilingCompiler();
  if (compiler.empty()) return {};
  std::vector<std::string> argv{"lazbuild", "--no-write-project", "--compiler=" + compiler};
  if (!b.buildMode.empty()) argv.push_back("--build-mode=" + b.buildMode);
  argv.push_back(b.lpiFile);
  return argv;
}

std::vector<std::string> FpcCommand(const ProjectSettings& settings, const std::string& unitOutputDir) {
  const FreePascalBuild& b = settings.freePascal;
  std::vector<std::string> argv{"fpc"};
  if (!b.mode.empty()) argv.push_back("-M" + b.mode);
  argv.push_back("-dPROFILE");
  for (const std::string& d : b.defines) argv.push_back("-d" + d);
  for (const std::string& o : b.options) argv.push_back(o);
  for (const std::string& d : b.unitDirs) argv.push_back("-Fu" + d);
  for (const std::string& d : b.includeDirs) argv.push_back("-Fi" + d);
  argv.push_back("-FU" + unitOutputDir);
  argv.push_back("-o" + b.targetFile);
  argv.push_back(settings.projectFile);
  return argv;
}

}  // namespace kv::cli
