/*
 * Builds ProjectSettings for a Free Pascal project from an optional Lazarus .lpi file and the
 * command-line request. ReadFreePascalProject finds the .lpi beside the given file and reads its
 * options for the requested build mode. It passes every path, option and target name through
 * LazarusMacros, whose values start from the target and project directory and grow with the .lpi's
 * macro values and $(ProjOutDir). Custom options are sorted into defines, directories, target and
 * mode, and the request's paths and defines are added after them. The search path, output files
 * and define text are derived last.
 */
#include "project/free_pascal_project.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/ascii_text.h"
#include "platform/file_name_case.h"
#include "project/lpi_options.h"
#include "project/path_list.h"
#include "project/source_kinds.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Errors are ignored through ec, and lexically_normal folds "." and ".." without touching the
// disk.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  return fs::absolute(path, ec).lexically_normal().string();
}

// A lone "/" is kept, so the root stays a path.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Lazarus' macros: the IDE's own ($(TargetCPU), $(ProjOutDir), ...), the
// build mode's, $Env(NAME); what is left is an environment variable.
class LazarusMacros {
 public:
  LazarusMacros(const FreePascalProjectRequest& request, const MacroEnvironment& env, std::string projectDir)
      : env_(env) {
    Set("TargetCPU", request.target.cpu);
    Set("TargetOS", request.target.os);
    // Linux, FreeBSD and Darwin targets report SrcOS as "unix", and any other target uses its OS
    // name.
    Set("SrcOS", request.target.os == "linux" || request.target.os == "freebsd" || request.target.os == "darwin"
                     ? "unix"
                     : request.target.os);
    Set("FPCVer", request.target.version);
    Set("FPCVersion", request.target.version);
    Set("ProjPath", projectDir);
    Set("ProjDir", projectDir);
    if (!request.lazarusDir.empty()) Set("LazarusDir", request.lazarusDir);
  }

  // Names match without case, so setting "projdir" replaces "ProjDir" instead of adding a second
  // entry, and later calls override the constructor's values.
  void Set(std::string name, std::string value) {
    for (auto& [n, v] : values_) {
      if (EqualsIgnoringAsciiCase(n, name)) {
        v = std::move(value);
        return;
      }
    }
    values_.emplace_back(std::move(name), std::move(value));
  }

  std::string Expand(std::string_view text) const {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
      // $Env needs more than five characters from the "$", so a bare "$Env(" is copied literally.
      // For example, "$Env(HOME)/x" yields the HOME value followed by "/x", and an unset variable
      // adds nothing.
      if (text[i] == '$' && i + 1 < text.size()) {
        // $Env(NAME)
        if (text.size() - i > 5 && EqualsIgnoringAsciiCase(text.substr(i + 1, 4), "Env(")) {
          const std::size_t close = text.find(')', i + 5);
          if (close != std::string_view::npos) {
            const std::string name(text.substr(i + 5, close - i - 5));
            if (const char* value = std::getenv(name.c_str())) out += value;
            i = close + 1;
            continue;
          }
        }
        // A known $(name) is replaced, matching without case, and an unknown one goes whole to
        // ExpandEnvironmentMacros. A "$" without a closing parenthesis is copied as it stands.
        if (text[i + 1] == '(') {
          const std::size_t close = text.find(')', i + 2);
          if (close != std::string_view::npos) {
            const std::string_view name = text.substr(i + 2, close - i - 2);
            auto known = std::find_if(values_.begin(), values_.end(),
                                      [&](const auto& v) { return EqualsIgnoringAsciiCase(v.first, name); });
            if (known != values_.end()) {
              out += known->second;
            } else {
              out += ExpandEnvironmentMacros(text.substr(i, close - i + 1), env_);
            }
            i = close + 1;
            continue;
          }
        }
      }
      out += text[i++];
    }
    return out;
  }

 private:
  const MacroEnvironment& env_;
  std::vector<std::pair<std::string, std::string>> values_;
};

// Every entry of a ";" list, expanded, resolved against `base` and made
// absolute; entries that cannot be resolved, or hold an undefined variable,
// are left out (the expansion reported them).
std::vector<std::string> Directories(std::string_view list, const LazarusMacros& macros, const std::string& base) {
  std::vector<std::string> result;
  // The whole list is expanded and normalised before splitting, so a macro may itself hold several
  // ";"-separated entries.
  const std::string expanded = NormalisePathList(macros.Expand(list));
  std::size_t begin = 0;
  while (begin < expanded.size()) {
    std::size_t end = expanded.find(';', begin);
    if (end == std::string::npos) end = expanded.size();
    const std::string entry(TrimBlanks(std::string_view(expanded).substr(begin, end - begin)));
    begin = end + 1;
    if (entry.empty() || entry.find("!(") != std::string::npos) continue;
    std::optional<std::string> resolved = ResolvePathEntry(ToFileSystemPath(entry), base);
    if (!resolved) continue;
    std::string dir = WithoutTrailingSeparators(Absolute(AnchorPathEntry(*resolved, base)));
    // Duplicates are compared after normalisation and trailing-slash removal, and the first
    // occurrence keeps its place.
    if (std::find(result.begin(), result.end(), dir) == result.end()) result.push_back(dir);
  }
  return result;
}

std::string OnePath(std::string_view text, const LazarusMacros& macros, const std::string& base) {
  std::vector<std::string> dirs = Directories(text, macros, base);
  // Only the first directory of the list counts, and an empty list gives an empty string.
  return dirs.empty() ? std::string() : dirs.front();
}

// Matching ignores case, so "-uprofile" removes "PROFILE".
void RemoveDefine(std::vector<std::string>& defines, std::string_view name) {
  std::erase_if(defines, [&](const std::string& d) { return EqualsIgnoringAsciiCase(d, name); });
}

// Removing first moves a repeated define to the end, e.g. adding "A" to {A, B} gives {B, A}.
void AddDefine(std::vector<std::string>& defines, std::string name) {
  RemoveDefine(defines, name);
  defines.push_back(std::move(name));
}

}  // namespace

bool NamesFreePascalProject(const std::string& projectFile) {
  return IsFreePascalOnlyName(fs::path(projectFile).filename().string());
}

std::string LazarusProjectFileFor(const std::string& projectFile) {
  const fs::path path(projectFile);
  // A .lpi given directly is used as is. Otherwise the .lpi with the same stem is searched for
  // beside the file, matching without case.
  if (EqualsIgnoringAsciiCase(path.extension().string(), ".lpi")) return projectFile;
  const std::string dir = path.parent_path().string();
  // A bare file name has no parent, so the current directory is searched.
  std::string found = FindFileIgnoringCase(dir.empty() ? "." : dir, path.stem().string() + ".lpi");
  std::error_code ec;
  return !found.empty() && fs::is_regular_file(found, ec) ? found : std::string();
}

std::string LazarusDirectory() {
  if (const char* env = std::getenv("LAZARUSDIR"); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  for (const char* dir : {"/usr/lib/lazarus/default", "/usr/share/lazarus/default", "/usr/lib/lazarus",
                          "/usr/share/lazarus"}) {
    // A candidate counts only when it has an lcl subdirectory, while a non-empty $LAZARUSDIR is
    // taken without that check.
    if (fs::is_directory(std::string(dir) + "/lcl", ec)) return dir;
  }
  return {};
}

ProjectReadResult ReadFreePascalProject(const FreePascalProjectRequest& request, const MacroEnvironment& env) {
  ProjectReadResult result;
  ProjectSettings& s = result.settings;
  FreePascalBuild& b = s.freePascal;
  b.used = true;
  s.versionCode = 26;
  s.switchStates = UnknownSwitchStates();

  const std::string given = Absolute(request.projectFile);
  const std::string lpiFile = LazarusProjectFileFor(given);
  // ProjPath and ProjDir use the .lpi's folder, or the given file's folder when there is no .lpi.
  const std::string lpiDir = fs::path(lpiFile.empty() ? given : lpiFile).parent_path().string();
  LazarusMacros macros(request, env, lpiDir);

  std::string mainFile = given;
  std::vector<std::string> customOptions;
  std::string targetText;
  std::string unitOutputText;
  std::string unitPathText;
  std::string includePathText;
  if (!lpiFile.empty()) {
    // A failed read returns its error together with the settings filled in so far.
    LpiReadResult lpi = ReadLazarusProjectFile(lpiFile, request.buildMode);
    if (!lpi.project) {
      result.error = lpi.error;
      return result;
    }
    const LazarusProjectFile& p = *lpi.project;
    // The build mode's macros override the built-in ones of the same name.
    for (const auto& [name, value] : p.macroValues) macros.Set(name, value);
    b.lpiFile = lpiFile;
    b.buildMode = p.buildMode;
    b.buildModes = p.buildModes;
    b.packages = p.requiredPackages;
    s.optionsFile = lpiFile;
    s.optionsFound = true;
    // The main unit is expanded and joined to the .lpi's directory, so an absolute main unit stays
    // as it is.
    mainFile = Absolute((fs::path(lpiDir) / ToFileSystemPath(macros.Expand(p.mainUnit))).string());
    b.mode = CanonicalCompilerMode(p.options.syntaxMode);
    b.options = p.options.switchOptions;
    customOptions = p.options.customOptions;
    targetText = p.options.targetFilename;
    unitOutputText = p.options.unitOutputDirectory;
    unitPathText = p.options.otherUnitFiles;
    includePathText = p.options.includeFiles;
    auto setSwitch = [&](char letter, bool on) { s.switchStates[letter - 'A'] = on ? kSwitchOn : kSwitchOff; };
    setSwitch('R', p.options.rangeChecks);
    setSwitch('Q', p.options.overflowChecks);
    setSwitch('I', p.options.ioChecks);
    setSwitch('C', p.options.assertions);
    std::error_code ec;
    // This existence check runs only when an .lpi names the main unit, and a file given without an
    // .lpi is taken as is.
    if (!fs::is_regular_file(mainFile, ec)) {
      result.error = lpiFile + ": the main unit " + mainFile + " does not exist";
      return result;
    }
  }
  s.projectFile = mainFile;
  s.projectDir = WithoutTrailingSeparators(fs::path(mainFile).parent_path().string());
  s.projectName = fs::path(mainFile).stem().string();

  // The unit output directory first: $(ProjOutDir) names it.
  b.unitOutputDir = OnePath(unitOutputText, macros, lpiDir);
  // Without a unit output directory, $(ProjOutDir) falls back to the .lpi's folder.
  macros.Set("ProjOutDir", b.unitOutputDir.empty() ? lpiDir : b.unitOutputDir);
  b.unitDirs = Directories(unitPathText, macros, lpiDir);
  b.includeDirs = Directories(includePathText, macros, lpiDir);
  std::vector<std::string> defines;
  std::string outputDirFromOptions;
  // Prefixes are compared with case, so "-Fu" and "-FU" differ. An option with nothing after its
  // prefix, such as a bare "-d", goes to options unchanged.
  for (const std::string& raw : customOptions) {
    const std::string word = macros.Expand(raw);
    if (word.starts_with("-d") && word.size() > 2) {
      AddDefine(defines, word.substr(2));
    } else if (word.starts_with("-u") && word.size() > 2) {
      RemoveDefine(defines, word.substr(2));
    } else if (word.starts_with("-Fu") && word.size() > 3) {
      for (std::string& d : Directories(word.substr(3), macros, lpiDir)) b.unitDirs.push_back(std::move(d));
    } else if (word.starts_with("-Fi") && word.size() > 3) {
      for (std::string& d : Directories(word.substr(3), macros, lpiDir)) b.includeDirs.push_back(std::move(d));
    } else if (word.starts_with("-FU") && word.size() > 3) {
      // A later -FU replaces the .lpi's unit output directory, but $(ProjOutDir) keeps the value
      // set before this loop.
      b.unitOutputDir = OnePath(word.substr(3), macros, lpiDir);
    } else if (word.starts_with("-FE") && word.size() > 3) {
      outputDirFromOptions = OnePath(word.substr(3), macros, lpiDir);
    } else if (word.starts_with("-o") && word.size() > 2) {
      targetText = word.substr(2);
    } else if (word.starts_with("-M") && word.size() > 2 && !CanonicalCompilerMode(word.substr(2)).empty()) {
      // Only a mode that CanonicalCompilerMode recognises is taken, and an unknown -M stays among
      // the options.
      b.mode = CanonicalCompilerMode(word.substr(2));
    } else {
      b.options.push_back(word);
    }
  }
  // Lazarus builds the program with the mode's own options: without PROFILE
  // among them the probes are compiled out (a command line's -d does not reach the IDE).
  result.warnings.noProfileSymbol =
      !lpiFile.empty() && std::ranges::none_of(defines, [](const std::string& d) { return EqualsIgnoringAsciiCase(d, "PROFILE"); });
  // The command line adds to what the project gives.
  const std::string cwd = Absolute(".");
  // Command-line directories resolve against the current directory, not the project. Request
  // defines are added only after the PROFILE check, so they never clear that warning.
  for (const std::string& d : request.unitPaths)
    for (std::string& dir : Directories(d, macros, cwd)) b.unitDirs.push_back(std::move(dir));
  for (const std::string& d : request.includePaths)
    for (std::string& dir : Directories(d, macros, cwd)) b.includeDirs.push_back(std::move(dir));
  for (const std::string& d : request.defines) AddDefine(defines, d);
  if (!request.mode.empty()) b.mode = CanonicalCompilerMode(request.mode);
  // The project directory is dropped from the unit directories because the search path already
  // starts with it.
  std::erase(b.unitDirs, s.projectDir);
  b.defines = defines;

  // The program: Target/Filename (relative to the project), else the main
  // unit's name beside it; an output directory given moves it there.
  std::string target = targetText.empty() ? s.projectName : ToFileSystemPath(macros.Expand(targetText));
  // A relative target lies under the .lpi's directory. -FE and then the request's output directory
  // each keep only the file name and move it, and the request wins.
  fs::path targetPath = fs::path(target).is_absolute() ? fs::path(target) : fs::path(lpiDir) / target;
  if (!outputDirFromOptions.empty()) targetPath = fs::path(outputDirFromOptions) / targetPath.filename();
  if (!request.outputDir.empty()) targetPath = fs::path(Absolute(request.outputDir)) / targetPath.filename();
  b.targetFile = targetPath.lexically_normal().string();

  std::string defineText;
  for (const std::string& d : defines) defineText += d + " ";
  // Project defines come before the base symbols, separated by spaces.
  s.defines = defineText + FreePascalBaseSymbols(request.target, b.mode);
  while (!s.defines.empty() && s.defines.back() == ' ') s.defines.pop_back();
  // After trailing spaces are trimmed, the text always ends in exactly one space.
  s.defines += ' ';
  s.switchText.clear();
  // Only switches that are on are listed, in letter order, e.g. R and C on give "C+ R+ ".
  for (char letter = 'A'; letter <= 'Y'; ++letter)
    if (s.switchStates[letter - 'A'] == kSwitchOn) s.switchText += std::string(1, letter) + "+ ";

  s.searchPath = s.projectDir;
  for (const std::string& d : b.unitDirs) s.searchPath += ";" + d;
  // Output files sit beside the target, so for /p/bin/app the results go to /p/bin/app.txt and
  // /p/bin/app.swo and the run options to /p/bin/profile.ini.
  s.outputDir = s.shownOutputDir = fs::path(b.targetFile).parent_path().string();
  s.runOptionsFile = s.outputDir + "/profile.ini";
  const std::string base = s.outputDir + "/" + fs::path(b.targetFile).stem().string();
  s.resultsFile = base + ".txt";
  s.secondResultsFile = base + ".swo";

  std::error_code ec;
  // A missing output directory is reported as a warning, not an error.
  result.warnings.noExeDir = !fs::is_directory(s.outputDir, ec);
  return result;
}

}  // namespace kv
