/*
 * Reads a project's options file and fills ProjectSettings and ProjectWarnings for one IDE
 * version, configuration and platform. ReadProjectSettings first settles the project paths, then
 * the configuration and platform from the first read, the command line and the version's limits.
 * It opens an OptionsSource over the .dof (INI) or the .bdsproj or .dproj (XML) file that the
 * version names, and decides whether options exist at all. It then either applies UseDefaults or
 * reads the defines, the switches, the search path and the output directory. The caller's
 * DprojConfigKeys are shared state: ResolveConfigValue calls may fill them and this code may swap
 * them, so they carry over to later reads.
 */
#include "project/project_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

#include "common/ascii_text.h"
#include "common/ini_file.h"
#include "common/run_texts.h"
#include "project/bdsproj_options.h"
#include "platform/file_name_case.h"
#include "platform/wine_prefix.h"
#include "project/path_list.h"
#include "project/xml_options_file.h"

namespace kv {
namespace {

// The whole text as a decimal integer, else `def` (as StrToIntDef).
int IntegerOr(std::string_view text, int def) {
  int value = 0;
  const char* begin = text.data();
  // A leading '+' is stepped over before from_chars: "+12" gives 12, while "", "+", "12x" and
  // out-of-range text all give def.
  if (!text.empty() && text.front() == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || begin == end) return def;
  return value;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The size check keeps a lone root: "/" stays "/", and "dir//" becomes "dir".
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// One reader over the three formats.
class OptionsSource {
 public:
  // The INI reader gets a path only for a .dof. An XML load error is stored in result.error.
  // dproj_ exists only for a .dproj whose XML has a root.
  OptionsSource(OptionsFileKind kind, const std::string& path, ProjectReadResult& result)
      : kind_(kind), ini_(kind == OptionsFileKind::Dof ? path : std::string()) {
    if (kind == OptionsFileKind::Dof) return;
    xml_ = LoadXmlOptionsFile(path);
    if (!xml_.error.empty()) result.error = Localised(run_text::kCannotReadOptions) + " " + xml_.error;
    if (xml_.root && kind == OptionsFileKind::Dproj) dproj_.emplace(*xml_.root);
  }

  bool XmlExists() const { return xml_.exists; }
  const XmlElement* Xml() const { return xml_.root ? &*xml_.root : nullptr; }
  const DprojOptions* Dproj() const { return dproj_ ? &*dproj_ : nullptr; }
  const IniFile& Dof() const { return ini_; }

  // A .dof or .bdsproj value of the "Directories" section.
  std::string Directory(std::string_view dofKey, std::string_view bdsprojName) const {
    if (kind_ == OptionsFileKind::Dof) return ini_.ReadString("Directories", dofKey, "");
    // For an XML file without a root this gives an empty string, the same as a missing entry.
    return Xml() ? ReadSectionValue(*Xml(), "Directories", bdsprojName) : std::string();
  }
  // A .dof or .bdsproj integer of the "Compiler" section.
  int Compiler(std::string_view name, int def) const {
    if (kind_ == OptionsFileKind::Dof) return static_cast<int>(ini_.ReadInteger("Compiler", name, def));
    // A missing or non-numeric XML value gives def, through IntegerOr.
    return Xml() ? IntegerOr(ReadSectionValue(*Xml(), "Compiler", name), def) : def;
  }

 private:
  OptionsFileKind kind_;
  IniFile ini_;
  XmlOptionsFile xml_;
  std::optional<DprojOptions> dproj_;
};

// The selector, user configuration name and platform handed to each ResolveConfigValue call for
// this read.
struct DprojSelection {
  int selector = kSelectDebug;
  std::string_view userConfigName;
  bool platform64 = false;
};

int DprojSwitchValue(const DprojOptions& dproj, const DprojSelection& sel, DprojConfigKeys& keys,
                     char letter) {
  const CompilerSwitch* row = FindSwitchByLetter(letter);
  // A letter without a row, or one with no .dproj element, counts as off (0).
  if (row == nullptr || row->dprojElement.empty()) return 0;
  std::string text =
      dproj.ResolveConfigValue(row->dprojElement, sel.selector, sel.userConfigName, sel.platform64, keys);
  // 'A' is always numeric. Other switches accept TRUE or FALSE in any case, then a number, then
  // the row's default when the text is empty or unparsable.
  if (letter == 'A') return IntegerOr(text, 0);
  std::string upper = ToUpperAscii(text);
  if (upper == "TRUE") return 1;
  if (upper == "FALSE") return 0;
  // Newer IDEs write some switches as numbers (debug information 0, 1, 2).
  return IntegerOr(text, row->defaultState);
}

// Ten switch letters are turned on, giving switchText "A+ C+ D+ ... X+ ". Letters outside that
// list keep their reset states, and every path becomes the project directory.
void UseDefaults(ProjectSettings& s, const std::string& baseSymbols) {
  s.defines = baseSymbols;
  s.switchText.clear();
  for (char letter : std::string_view("ACDHIJOPVX")) {
    s.switchStates[letter - 'A'] = kSwitchOn;
    s.switchText += letter;
    s.switchText += "+ ";
  }
  s.optionsFound = false;
  s.searchPath = s.projectDir;
  s.shownOutputDir = s.outputDir = s.projectDir;
}

// Example: the list "lib;." resolved against "/p" becomes "/p/lib;/p". It already holds "/p", so
// it is returned as is; otherwise the result would be "/p;" followed by the list. The comparison
// is exact and case-sensitive. When ResolvePathList fails, the unresolved list is kept.
std::string SearchPathFrom(std::string_view unitSearchPath, const ProjectSettings& s,
                           const IdeDirectories& ide, std::string_view configName,
                           std::string_view platformName) {
  std::string list = RemoveIdeSearchPathEntries(unitSearchPath, ide);
  list = NormalisePathList(ReplaceConfigAndPlatform(list, configName, platformName));
  if (list.empty()) return s.projectDir;
  if (std::optional<std::string> resolved = ResolvePathList(list, s.projectDir)) list = *resolved;
  // The project directory leads, once.
  std::size_t begin = 0;
  // Using <= lets the loop also visit the empty entry after a trailing ';'.
  while (begin <= list.size()) {
    std::size_t end = list.find(';', begin);
    if (end == std::string::npos) end = list.size();
    if (std::string_view(list).substr(begin, end - begin) == s.projectDir) return list;
    begin = end + 1;
  }
  return s.projectDir + ";" + list;
}

}  // namespace

// Version codes up to 5 use .dof, 6 to 8 use .bdsproj, and higher codes use .dproj.
std::string MissingOptionsFileText(int versionCode) {
  if (versionCode <= 5) return Localised(run_text::kNoDofFile);
  if (versionCode <= 8) return Localised(run_text::kNoBdsprojFile);
  return Localised(run_text::kNoDprojFile);
}

ProjectReadResult ReadProjectSettings(const ProjectRequest& request, DprojConfigKeys& keys,
                                      const MacroEnvironment& env) {
  ProjectReadResult result;
  ProjectSettings& s = result.settings;
  const int code = request.versionCode;
  s.versionCode = code;
  // An unknown version code leaves versionSymbol and family at their defaults.
  if (const IdeVersion* version = FindIdeVersion(code)) {
    s.versionSymbol = version->versionSymbol;
    s.family = version->family;
  }
  s.ideMacro = IdeMacro(code);
  s.ideEnvironmentKey = IdeEnvironmentKey(code);
  s.ideRootDir = WithoutTrailingSeparators(request.ide.rootDir);
  s.configuration = request.configuration;
  s.userConfigName = request.userConfigName;
  s.platform64 = request.platform64;
  s.classLibrary = HasClassLibraryChoice(code) ? request.classLibrary : 0;
  // With no project selected, only the IDE data and the reset switches are filled in, and noSelect
  // is the only warning.
  if (request.projectFile.empty()) {
    s.switchStates = ResetSwitchStates();
    result.warnings.noSelect = true;
    return result;
  }

  std::error_code ec;
  // Example: "/a/b/../p.dpr" gives projectFile "/a/p.dpr", projectDir "/a" and projectName "p".
  std::filesystem::path dpr = std::filesystem::absolute(request.projectFile, ec).lexically_normal();
  s.projectFile = dpr.string();
  s.projectDir = WithoutTrailingSeparators(dpr.parent_path().string());
  s.projectName = dpr.stem().string();
  const OptionsFileKind kind = OptionsFileKindOf(code);
  s.optionsFile = FindFileIgnoringCase(s.projectDir, s.projectName + std::string(OptionsFileExtension(kind)));
  OptionsSource options(kind, s.optionsFile, result);
  const DprojOptions* dproj = kind == OptionsFileKind::Dproj ? options.Dproj() : nullptr;

  // Configuration, platform and class library from the .dproj on a first read.
  if (request.firstRead && code >= 10) {
    std::string name = request.commandLineConfig;
    if (name.empty() && dproj) name = dproj->FirstConditionValue("Configuration");
    if (name.empty() && dproj) name = dproj->FirstConditionValue("Config");
    s.configuration = name == "Release" ? kConfigRelease
                      : (name.empty() || name == "Debug") ? kConfigDebug
                                                          : kConfigUser;
    if (s.configuration == kConfigUser) s.userConfigName = name;
  }
  if (request.firstRead && code >= 13 && dproj) {
    s.platform64 = dproj->FirstConditionValue("Platform") == "Win64";
    std::string framework = dproj->FirstElementValue("FrameworkType");
    // "None" (a console program) uses neither class library.
    s.classLibrary = (!framework.empty() && framework != "VCL" && framework != "None") ? 1 : 0;
  }
  // Delphi 2007 offers Debug and Release only; a name given for it must be one of them.
  bool unknownName = false;
  // Example: "/C=Test" on version 9 selects Debug but keeps "Test" as userConfigName, and
  // unknownName later raises unknownUserConfig.
  if (request.firstRead && code == 9 && !request.commandLineConfig.empty()) {
    unknownName = request.commandLineConfig != "Debug" && request.commandLineConfig != "Release";
    s.configuration = request.commandLineConfig == "Release" ? kConfigRelease : kConfigDebug;
    if (unknownName) s.userConfigName = request.commandLineConfig;
  }
  // Before Delphi 2009 there are no user configurations.
  if (code < 10 && s.configuration == kConfigUser) s.configuration = kConfigDebug;
  if (request.commandLinePlatform64) s.platform64 = *request.commandLinePlatform64;
  // This applies after the command line, so a version without a platform choice stays 32-bit even
  // when Win64 is requested.
  if (!HasPlatformChoice(code)) s.platform64 = false;

  // The base symbols depend on the platform, so they are computed only after the platform is
  // settled.
  const std::string baseSymbols = BaseSymbols(code, s.platform64);
  s.defines = baseSymbols;
  const std::string platformName = s.platform64 ? "Win64" : "Win32";
  // configName stays empty for .dof and .bdsproj files, so the configuration replacements get an
  // empty name there.
  std::string configName;
  if (kind == OptionsFileKind::Dproj)
    configName = s.configuration == kConfigDebug     ? "Debug"
                 : s.configuration == kConfigRelease ? "Release"
                                                     : s.userConfigName;
  IdeDirectories ide = request.ide;
  ide.versionCode = code;
  ide.rootDir = s.ideRootDir;
  if (request.ideLibraryPath)
    s.userLibraryPath = UserLibraryPath(request.ideLibraryPath(s.platform64), ide, s.projectDir, configName,
                                        platformName);
  // The switches are reset before reading; a letter marked not applicable by the reset is skipped
  // below.
  s.switchStates = ResetSwitchStates();

  // Are there options at all?
  DprojSelection sel{kSelectDebug, s.userConfigName, s.platform64};
  bool found = false;
  bool userByName = false;
  if (kind == OptionsFileKind::Dproj) {
    sel.selector = s.configuration == kConfigDebug     ? kSelectDebug
                   : s.configuration == kConfigRelease ? kSelectRelease
                                                       : kSelectUserByName;
    userByName = sel.selector == kSelectUserByName;
    // This first Define lookup runs only for its effect on keys (for example userConfigKey); its
    // text is discarded. Without a .dproj, a by-name user configuration clears userConfigKey
    // instead, which later raises unknownUserConfig.
    if (dproj)
      dproj->ResolveConfigValue("Define", sel.selector, sel.userConfigName, sel.platform64, keys);
    else if (userByName)
      keys.userConfigKey.clear();
    // After the lookup by name, the later lookups use kSelectUser together with the keys filled in
    // here.
    if (userByName) sel.selector = kSelectUser;
    // A user configuration counts as found only when the lookup produced a key.
    found = dproj != nullptr && !(userByName && keys.userConfigKey.empty());
  } else if (kind == OptionsFileKind::Bdsproj) {
    // 9 serves as the "no entry" default, so options count as found only when A reads as anything
    // else.
    found = options.Compiler("A", 9) != 9;
  } else {
    found = options.Dof().ReadInteger("Compiler", "A", 9) != 9;
  }

  if (!found) {
    UseDefaults(s, baseSymbols);
  } else {
    s.optionsFound = true;
    std::string defines;
    if (dproj) {
      defines = dproj->ResolveConfigValue("Define", sel.selector, sel.userConfigName, sel.platform64, keys);
      // Some projects number their configurations the other way round.
      if ((sel.selector == kSelectDebug && defines.find("RELEASE") != std::string::npos) ||
          (sel.selector == kSelectRelease && defines.find("DEBUG") != std::string::npos)) {
        // Example: selector Debug with the defines "RELEASE;PROFILE" swaps the keys and reads
        // Define again. The swap stays in keys for later reads.
        std::swap(keys.debugKey, keys.releaseKey);
        defines = dproj->ResolveConfigValue("Define", sel.selector, sel.userConfigName, sel.platform64, keys);
      }
    } else {
      defines = options.Directory("Conditionals", "Conditionals");
    }
    // Example: "DEBUG;PROFILE;" becomes "DEBUG PROFILE", and the base symbols are then appended
    // after a space.
    for (char& c : defines)
      if (c == ';') c = ' ';
    while (!defines.empty() && defines.back() == ' ') defines.pop_back();
    s.defines = defines.empty() ? baseSymbols : defines + " " + baseSymbols;

    s.switchText.clear();
    for (char letter = 'A'; letter <= 'Y'; ++letter) {
      std::uint8_t& state = s.switchStates[letter - 'A'];
      if (state == kSwitchNotApplicable) continue;
      const std::string name(1, letter);
      int value = dproj ? DprojSwitchValue(*dproj, sel, keys, letter) : options.Compiler(name, 0);
      // For 'A' on version 4 and later, only values of 2 or more count as on, so 8 is on and 1 is
      // off. Every other letter is on when its value is above 0.
      bool on = (letter == 'A' && code >= 4) ? value >= 2 : value > 0;
      state = on ? kSwitchOn : kSwitchOff;
      if (on) s.switchText += name + "+ ";
    }

    std::string unitSearchPath =
        dproj ? dproj->ResolveConfigValue("UnitSearchPath", sel.selector, sel.userConfigName,
                                          sel.platform64, keys)
              : options.Directory("SearchPath", "SearchPath");
    s.searchPath = SearchPathFrom(unitSearchPath, s, ide, configName, platformName);

    std::string output =
        dproj ? dproj->ResolveConfigValue("ExeOutput", sel.selector, sel.userConfigName, sel.platform64, keys)
              : options.Directory("OutPutDir", "OutputDir");
    // After the configuration and platform are substituted and the list is normalised, trailing
    // ';' are stripped. An empty result falls back to the project directory.
    output = NormalisePathList(ReplaceConfigAndPlatform(output, configName, platformName));
    while (!output.empty() && output.back() == ';') output.pop_back();
    if (output.empty()) {
      s.shownOutputDir = s.outputDir = s.projectDir;
    } else {
      // shownOutputDir keeps the environment macros as written. outputDir is expanded, resolved
      // and mapped through the Wine prefix before trailing separators are removed.
      s.shownOutputDir = ResolvePathList(output, s.projectDir).value_or(ToFileSystemPath(output));
      std::string expanded = ExpandEnvironmentMacros(s.shownOutputDir, env);
      // Written on Windows: any case, perhaps a drive letter.
      s.outputDir = WithoutTrailingSeparators(PathOnDisk(
          request.winePrefix, ResolvePathList(expanded, s.projectDir).value_or(ToFileSystemPath(expanded))));
    }
  }
  // These names follow outputDir, so when defaults are used they lie in the project directory.
  s.runOptionsFile = s.outputDir + "/profile.ini";
  s.resultsFile = s.outputDir + "/" + s.projectName + ".txt";
  s.secondResultsFile = s.outputDir + "/" + s.projectName + ".swo";

  ProjectWarnings& w = result.warnings;
  // An existing but unreadable file is not a missing one (result.error tells).
  const bool present = kind == OptionsFileKind::Dof ? options.Dof().ReadInteger("Compiler", "A", 9) != 9
                                                    : options.XmlExists();
  w.noOptionsFile = !present;
  // This is a case-insensitive substring test on all defines, the base symbols included.
  w.noProfileSymbol = !present || ToUpperAscii(s.defines).find("PROFILE") == std::string::npos;
  w.noExeDir = !IsDirectory(s.outputDir);
  w.unknownUserConfig = unknownName || (s.configuration == kConfigUser && keys.userConfigKey.empty());
  // Set whenever Debug is the configuration, independent of the other warnings.
  w.useRelease = s.configuration == kConfigDebug;
  return result;
}

int MarkRunOptionsFile(const ProjectSettings& settings) {
  // Without the output directory, no file is written and ENOENT is returned; otherwise
  // WriteString's result is passed on.
  if (!IsDirectory(settings.outputDir)) return ENOENT;
  IniFile ini(settings.runOptionsFile);
  return ini.WriteString("PROFILER", "TEST", "TEST");
}

}  // namespace kv
