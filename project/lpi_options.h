#pragma once
// A Lazarus project file (.lpi, XML) as written: the main unit and, for one
// build mode, the compiler options Lazarus passes to fpc. Values stay as the
// file holds them (macros, relative paths); the project reader resolves them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

struct LazarusCompilerOptions {
  std::string targetFilename;       // Target/Filename
  std::string otherUnitFiles;       // SearchPaths/OtherUnitFiles, ";" separated
  std::string includeFiles;         // SearchPaths/IncludeFiles
  std::string unitOutputDirectory;  // SearchPaths/UnitOutputDirectory
  std::string syntaxMode;           // Parsing/SyntaxOptions/SyntaxMode; Lazarus' default ObjFPC
  // fpc options for the syntax and check settings that are on (-Sa, -Sc,
  // -Sg, -Si, -Sm, -Sh, -Cr, -Co, -Ci, -Ct).
  std::vector<std::string> switchOptions;
  bool rangeChecks = false;
  bool overflowChecks = false;
  bool ioChecks = false;
  bool assertions = false;
  // Other/CustomOptions, split into words as a shell would (quotes removed).
  std::vector<std::string> customOptions;
};

struct LazarusProjectFile {
  std::string mainUnit;                 // file name of the main unit, as written
  std::vector<std::string> buildModes;  // in file order
  std::string buildMode;                // the one read
  LazarusCompilerOptions options;
  // Lazarus packages the project needs (RequiredPackages: LCL, components):
  // their units are library code, found by Lazarus, never the project's.
  std::vector<std::string> requiredPackages;
  // Build macros the mode sets (MacroValues), name and value.
  std::vector<std::pair<std::string, std::string>> macroValues;
};

struct LpiReadResult {
  std::optional<LazarusProjectFile> project;
  std::string error;  // why the file cannot be used: missing, malformed, unknown mode
};

// Reads `lpiPath` for `buildMode` (empty: the active mode the project or its
// session file .lps names, else the default mode). Mode names match without case.
LpiReadResult ReadLazarusProjectFile(const std::string& lpiPath, std::string_view buildMode);

// Words of a command-line text: blanks separate, single or double quotes
// group (and are removed). An unclosed quote runs to the end.
std::vector<std::string> SplitOptionWords(std::string_view text);

}  // namespace kv
