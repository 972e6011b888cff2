/*
 * Decides whether a file is a project and which reader takes it, then dispatches to the Delphi
 * settings reader or to the Free Pascal reader with its target and Lazarus directory filled in. It
 * also creates an output directory that lies inside the project.
 */
#include "project/project_file_reading.h"

#include <filesystem>

#include "common/ascii_text.h"
#include "project/free_pascal_symbols.h"
#include "project/source_kinds.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

bool HasExtension(const std::string& path, const char* extension) {
  // The extension compares without case: "X.LPI" counts as ".lpi".
  return EqualsIgnoringAsciiCase(fs::path(path).extension().string(), extension);
}

bool InsideDirectory(const std::string& path, const std::string& directory) {
  // Purely lexical: "/p/out" against "/p" gives "out", "/q" gives "../q", and the directory itself
  // gives ".", which counts as inside.
  const fs::path relative = fs::path(path).lexically_relative(directory);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

bool IsProjectFile(const std::string& path, const std::string& readable) {
  const std::string name = fs::path(path).filename().string();
  if (IsProgramSourceName(name) || HasExtension(name, ".lpi")) return true;
  // A unit-kind file is a project only if its current text has a program heading.
  return IsUnitSourceName(name) && HasProgramHeading(readable);
}

bool ReadsAsFreePascal(const std::string& projectFile, bool fpcCompiler) {
  // Only a ".dpr", with no fpc choice and no Free Pascal project name, is read as Delphi.
  return NamesFreePascalProject(projectFile) || fpcCompiler || !HasExtension(projectFile, ".dpr");
}

ProjectReadResult ReadProjectFile(bool freePascal, FreePascalProjectRequest fpc, const ProjectRequest& delphi,
                                  DprojConfigKeys& keys, const MacroEnvironment& env,
                                  const std::optional<FreePascalTarget>& target) {
  if (!freePascal) return ReadProjectSettings(delphi, keys, env);
  // A given target saves asking the installed fpc.
  fpc.target = target ? *target : AskFreePascal();
  fpc.lazarusDir = LazarusDirectory();
  // With no mode given, a project not named as a Free Pascal one is read in Delphi mode.
  if (fpc.mode.empty() && !NamesFreePascalProject(fpc.projectFile)) fpc.mode = "delphi";
  return ReadFreePascalProject(fpc, env);
}

bool CreateOutputDirInsideProject(const ProjectSettings& settings) {
  std::error_code ec;
  // Failures to create are kept in ec; the result only tells whether the directory exists
  // afterwards, wherever it lies.
  if (InsideDirectory(settings.outputDir, settings.projectDir)) fs::create_directories(settings.outputDir, ec);
  return fs::is_directory(settings.outputDir, ec);
}

}  // namespace kv
