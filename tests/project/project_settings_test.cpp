/*
 * Tests ReadProjectSettings against option files of several formats: .dof, .bdsproj and .dproj,
 * chosen by the version code. Each test sets fixture fields and then calls Read, which copies them
 * into a fresh ProjectRequest. The tests check the resolved defines, switch text and states,
 * search path, output and results paths, and warning flags. keys_ is shared by every Read in one
 * test, so configuration keys stored by one read are seen by the next. firstRead_,
 * commandLineConfig_ and platform64_ decide whether the file's own default configuration and
 * platform or the caller's choice wins.
 */
#include "project/project_settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "common/ini_file.h"

namespace kv {
namespace {

// canonical resolves links and '..' so expected paths compare string for string with the paths the
// reader builds. It throws if the data directory is missing, which fails before any test runs.
const std::string kData = std::filesystem::canonical(KV_TEST_DATA_DIR).string();

class ProjectSettingsTest : public ::testing::Test {
 protected:
  // Defaults to the Debug configuration with no user configuration name. Every call rebuilds the
  // request from the current fixture fields, so a test may change a field between two reads and
  // see its effect.
  ProjectReadResult Read(const std::string& dpr, int code, int config = kConfigDebug,
                         const std::string& userName = "") {
    ProjectRequest request;
    request.projectFile = dpr;
    request.versionCode = code;
    request.configuration = config;
    request.userConfigName = userName;
    request.ide = ide_;
    // Captures this, so the reader gets whichever library path string is set on the fixture at
    // call time, picked by the platform flag it passes.
    request.ideLibraryPath = [this](bool platform64) { return platform64 ? libraryPath64_ : libraryPath32_; };
    request.firstRead = firstRead_;
    request.commandLineConfig = commandLineConfig_;
    request.commandLinePlatform64 = platform64_;
    // keys_ goes by reference: the reader records the configuration keys it found there, and later
    // reads in the same test start from them.
    return ReadProjectSettings(request, keys_, env_);
  }

  IdeDirectories ide_;
  std::string libraryPath32_, libraryPath64_;
  bool firstRead_ = true;
  std::string commandLineConfig_;
  // Left empty, the platform comes from the file; set, it overrides the file, as the tests on the
  // dprojxe project show.
  std::optional<bool> platform64_;
  DprojConfigKeys keys_;
  std::vector<std::string> log_;
  // Every line the macro environment reports is collected in log_.
  MacroEnvironment env_{nullptr, [this](std::string_view line) { log_.emplace_back(line); }};
};

TEST_F(ProjectSettingsTest, DofOfDelphi7) {
  ide_.rootDir = "C:\\Program Files\\Borland\\Delphi7\\";
  ide_.windowsDir = "C:\\WINDOWS";
  const std::string dir = kData + "/dof7";
  ProjectReadResult r = Read(dir + "/Proj.dpr", 5);
  const ProjectSettings& s = r.settings;
  EXPECT_TRUE(r.error.empty());
  EXPECT_TRUE(s.optionsFound);
  EXPECT_EQ(s.projectDir, dir);
  EXPECT_EQ(s.projectName, "Proj");
  EXPECT_EQ(s.optionsFile, dir + "/Proj.dof");
  EXPECT_EQ(s.ideRootDir, "C:\\Program Files\\Borland\\Delphi7");
  // The file's conditionals come first, then the symbols the version code adds; every symbol is
  // followed by one space, including the last.
  EXPECT_EQ(s.defines, "PROFILE USE_LOG CPU386 WIN32 MSWINDOWS VER150 ConditionalExpressions ");
  // The file's A=8 is on; E, F, K and N are never read.
  EXPECT_EQ(s.switchText, "A+ C+ D+ G+ H+ I+ L+ P+ Q+ R+ V+ X+ Y+ ");
  // N is never read, so it is not applicable rather than off.
  EXPECT_EQ(s.switchStates['N' - 'A'], kSwitchNotApplicable);
  EXPECT_EQ(s.switchStates['O' - 'A'], kSwitchOff);
  EXPECT_EQ(s.switchStates['R' - 'A'], kSwitchOn);
  // IDE and Windows entries removed, the rest resolved, the project directory first.
  EXPECT_EQ(s.searchPath, dir + ";" + kData + "/shared;" + dir + "/units");
  EXPECT_EQ(s.outputDir, dir + "/bin");
  EXPECT_EQ(s.shownOutputDir, dir + "/bin");
  EXPECT_EQ(s.runOptionsFile, dir + "/bin/profile.ini");
  EXPECT_EQ(s.resultsFile, dir + "/bin/Proj.txt");
  EXPECT_EQ(s.secondResultsFile, dir + "/bin/Proj.swo");
  // Any() is false while useRelease is true, so useRelease does not count toward Any().
  EXPECT_FALSE(r.warnings.Any());
  EXPECT_TRUE(r.warnings.useRelease);
}

// The same Legacy project is read with code 3 and code 4: code 3 gives "A+ R+ " and code 4 only
// "R+ ", so the A switch depends on the version code alone.
TEST_F(ProjectSettingsTest, AlignmentOneIsOnBeforeDelphi6Only) {
  const std::string dpr = kData + "/dof5/Legacy.dpr";
  ProjectReadResult delphi5 = Read(dpr, 3);
  EXPECT_EQ(delphi5.settings.switchText, "A+ R+ ");
  EXPECT_EQ(delphi5.settings.defines, "CPU386 WIN32 VER130 ");
  // With no directories in the file, both the search path and the output directory fall back to
  // the project directory.
  EXPECT_EQ(delphi5.settings.searchPath, kData + "/dof5");
  EXPECT_EQ(delphi5.settings.outputDir, kData + "/dof5");
  // No PROFILE among the defines raises noProfileSymbol.
  EXPECT_TRUE(delphi5.warnings.noProfileSymbol);
  EXPECT_FALSE(delphi5.warnings.noOptionsFile);
  ProjectReadResult delphi6 = Read(dpr, 4);
  EXPECT_EQ(delphi6.settings.switchText, "R+ ");
}

TEST_F(ProjectSettingsTest, BdsprojOfDelphi2006) {
  ide_.rootDir = "C:\\Program Files\\Borland\\BDS\\4.0";
  const std::string dir = kData + "/bdsproj2006";
  // The same .bdsproj read with code 7 differs from code 8 only in the version symbol: VER170
  // against VER180.
  ProjectReadResult delphi2005 = Read(dir + "/Proj.dpr", 7);
  EXPECT_EQ(delphi2005.settings.defines, "PROFILE TRACE CPU386 WIN32 MSWINDOWS VER170 ConditionalExpressions ");
  ProjectReadResult r = Read(dir + "/Proj.dpr", 8);
  const ProjectSettings& s = r.settings;
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(s.optionsFound);
  EXPECT_EQ(s.defines, "PROFILE TRACE CPU386 WIN32 MSWINDOWS VER180 ConditionalExpressions ");
  // "yes" is no number: off, as the IDE's integer reading gives.
  EXPECT_EQ(s.switchText, "A+ D+ H+ I+ O+ Q+ ");
  // The '&' survives into the directory name, so escapes in the file are undone before paths are
  // resolved.
  EXPECT_EQ(s.searchPath, dir + ";" + kData + "/common & shared");
  EXPECT_EQ(s.outputDir, kData + "/out");
  // noExeDir is raised even though an output directory was resolved.
  EXPECT_TRUE(r.warnings.noExeDir);
  EXPECT_FALSE(r.warnings.noProfileSymbol);
}

TEST_F(ProjectSettingsTest, DprojOfDelphi2007NamesConfigurationsInConditions) {
  const std::string dir = kData + "/dproj2007";
  // Without a configuration argument Read asks for Debug, and the Debug-conditioned groups of this
  // file supply DEBUG and their search directory.
  ProjectReadResult debug = Read(dir + "/Proj.dpr", 9);
  EXPECT_EQ(debug.settings.defines, "DEBUG CPU386 WIN32 MSWINDOWS VER180 ConditionalExpressions ");
  EXPECT_EQ(debug.settings.searchPath, dir + ";" + kData + "/lib");
  EXPECT_EQ(debug.settings.outputDir, dir);
  EXPECT_TRUE(debug.warnings.noProfileSymbol);
  EXPECT_EQ(debug.settings.switchStates['R' - 'A'], kSwitchOn);
  EXPECT_EQ(debug.settings.switchStates['O' - 'A'], kSwitchOff);

  // Release brings its own defines, output directory and a D switch that is off. It keeps PROFILE,
  // so neither noProfileSymbol nor useRelease is raised.
  ProjectReadResult release = Read(dir + "/Proj.dpr", 9, kConfigRelease);
  EXPECT_EQ(release.settings.defines, "RELEASE PROFILE CPU386 WIN32 MSWINDOWS VER180 ConditionalExpressions ");
  EXPECT_EQ(release.settings.outputDir, kData + "/release");
  EXPECT_EQ(release.settings.switchStates['D' - 'A'], kSwitchOff);
  EXPECT_FALSE(release.warnings.noProfileSymbol);
  EXPECT_FALSE(release.warnings.useRelease);
}

TEST_F(ProjectSettingsTest, DprojOfDelphi2009TakesItsDefaultConfiguration) {
  ide_.rootDir = "C:\\Program Files\\CodeGear\\RAD Studio\\6.0";
  const std::string dir = kData + "/dproj2009";
  // On a first read the file's default configuration wins: Debug is requested but Release comes
  // back.
  ProjectReadResult r = Read(dir + "/Proj.dpr", 10);
  const ProjectSettings& s = r.settings;
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(s.configuration, kConfigRelease);
  EXPECT_FALSE(s.platform64);
  EXPECT_EQ(s.defines, "PROFILE RELEASE CPU386 WIN32 MSWINDOWS VER200 UNICODE ConditionalExpressions ");
  EXPECT_EQ(s.switchText, "C+ H+ I+ O+ P+ V+ X+ ");
  // $(BDS)\Lib, $(DELPHI)\Source and the root's ocx directory leave the path.
  EXPECT_EQ(s.searchPath, dir + ";" + kData + "/common");
  EXPECT_EQ(s.shownOutputDir, dir + "/bin/Release");
  EXPECT_FALSE(r.warnings.useRelease);

  // Once firstRead_ is false the requested configuration is honoured, so Debug's defines, switches
  // and output directory appear.
  firstRead_ = false;
  ProjectReadResult debug = Read(dir + "/Proj.dpr", 10, kConfigDebug);
  EXPECT_EQ(debug.settings.defines, "PROFILE DEBUG CPU386 WIN32 MSWINDOWS VER200 UNICODE ConditionalExpressions ");
  EXPECT_EQ(debug.settings.switchText, "C+ D+ H+ I+ O+ P+ Q+ V+ X+ ");
  EXPECT_EQ(debug.settings.outputDir, dir + "/bin/Debug");
}

TEST_F(ProjectSettingsTest, ModernDprojTakesConfigurationAndPlatformFromTheFile) {
  const std::string dir = kData + "/dprojxe";
  libraryPath32_ = "..\\x32";
  libraryPath64_ = "$(BDS)\\lib;..\\libs\\$(Platform)\\$(Config)";
  // Release is requested, but with firstRead_ true and no command-line choice the file's Debug and
  // Win64 are taken (checked next).
  ProjectReadResult r = Read(dir + "/App.dpr", 26, kConfigRelease);
  const ProjectSettings& s = r.settings;
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(s.configuration, kConfigDebug);
  EXPECT_TRUE(s.platform64);
  EXPECT_EQ(s.classLibrary, 0);
  // Base, base on Win64, Debug: each adds to what it inherits.
  EXPECT_EQ(s.defines,
            "PROFILE WIN64ONLY DEBUG CPUX64 WIN64 MSWINDOWS VER360 UNICODE ConditionalExpressions ");
  EXPECT_EQ(s.switchText, "A+ C+ D+ H+ I+ P+ R+ V+ W+ X+ ");
  EXPECT_EQ(s.searchPath, dir + ";" + kData + "/lib");
  // Debug on Win64 has its own output directory, replacing the base's.
  EXPECT_EQ(s.outputDir, kData + "/bin64");
  // The library path of the platform the file chose, for its configuration.
  EXPECT_EQ(s.userLibraryPath, kData + "/libs/Win64/Debug");
  EXPECT_TRUE(r.warnings.noExeDir);
  EXPECT_FALSE(r.warnings.noProfileSymbol);
}

TEST_F(ProjectSettingsTest, ModernDprojForAChosenConfigurationAndPlatform) {
  const std::string dir = kData + "/dprojxe";
  // Command-line configuration and platform override the file's defaults even on a first read.
  commandLineConfig_ = "Release";
  platform64_ = false;
  ProjectReadResult win32 = Read(dir + "/App.dpr", 26);
  EXPECT_EQ(win32.settings.configuration, kConfigRelease);
  EXPECT_FALSE(win32.settings.platform64);
  EXPECT_EQ(win32.settings.defines,
            "PROFILE RELEASE CPUX86 CPU386 WIN32 MSWINDOWS VER360 UNICODE ConditionalExpressions ");
  // The Win32 read adds win32libs, which the Win64 read of the same project does not list.
  EXPECT_EQ(win32.settings.searchPath, dir + ";" + kData + "/lib;" + dir + "/win32libs");
  EXPECT_EQ(win32.settings.switchText, "C+ H+ I+ O+ P+ V+ X+ ");
  // $(Config) and $(Platform) follow the choice, not the file's defaults.
  EXPECT_EQ(win32.settings.shownOutputDir, dir + "/Win32/Release");

  // Only the platform changes; the configuration stays Release.
  platform64_ = true;
  ProjectReadResult win64 = Read(dir + "/App.dpr", 26);
  EXPECT_EQ(win64.settings.outputDir, dir + "/Win64/Release");
  EXPECT_FALSE(win64.warnings.noExeDir);
  EXPECT_FALSE(win64.warnings.Any());
}

TEST_F(ProjectSettingsTest, UserConfigurationIsFoundByNameOrReportedUnknown) {
  const std::string dir = kData + "/dprojxe";
  firstRead_ = false;
  platform64_ = true;
  // Cleared so that $(PROFILER_UNITS) stays unexpanded whatever the environment of the test run
  // holds.
  unsetenv("PROFILER_UNITS");
  ProjectReadResult known = Read(dir + "/App.dpr", 26, kConfigUser, "Profiling");
  // A user configuration found by name leaves its key in keys_.
  EXPECT_EQ(keys_.userConfigKey, "$(Cfg_3");
  EXPECT_TRUE(known.settings.optionsFound);
  EXPECT_FALSE(known.warnings.unknownUserConfig);
  // Profiling derives from Release: Release's values come first.
  EXPECT_EQ(known.settings.defines,
            "PROFILE WIN64ONLY RELEASE PROFILE_BUILD CPUX64 WIN64 MSWINDOWS VER360 UNICODE ConditionalExpressions ");
  EXPECT_EQ(known.settings.switchStates['D' - 'A'], kSwitchOff);
  // The macro of an undefined variable is left for the run to report.
  EXPECT_EQ(known.settings.searchPath, dir + ";" + kData + "/lib;$(PROFILER_UNITS)");
  EXPECT_EQ(known.settings.outputDir, dir + "/Win64/Profiling");

  // An unknown name empties the key, leaves optionsFound false and yields the same default
  // switches as a project with no options file.
  ProjectReadResult unknown = Read(dir + "/App.dpr", 26, kConfigUser, "Nope");
  EXPECT_TRUE(keys_.userConfigKey.empty());
  EXPECT_FALSE(unknown.settings.optionsFound);
  EXPECT_TRUE(unknown.warnings.unknownUserConfig);
  EXPECT_EQ(unknown.settings.switchText, "A+ C+ D+ H+ I+ J+ O+ P+ V+ X+ ");
}

TEST_F(ProjectSettingsTest, ConfigurationKeysAreExchangedForAProjectNumberedTheOtherWay) {
  const std::string dpr = kData + "/swapped/Proj.dpr";
  // This project numbers its configurations so that Debug is CFG_1 and Release CFG_2; the keys
  // recorded in keys_ show it.
  ProjectReadResult first = Read(dpr, 12);
  EXPECT_EQ(keys_.debugKey, "$(CFG_1");
  EXPECT_EQ(keys_.releaseKey, "$(CFG_2");
  // A base value without the inherited reference is still a separate entry.
  EXPECT_EQ(first.settings.defines, "BASE_SYM DEBUG PROFILE CPU386 WIN32 MSWINDOWS VER220 UNICODE ConditionalExpressions ");
  // A second read that starts from the recorded keys keeps them and gives the same defines.
  firstRead_ = false;
  ProjectReadResult again = Read(dpr, 12);
  EXPECT_EQ(keys_.debugKey, "$(CFG_1");
  EXPECT_EQ(again.settings.defines, first.settings.defines);
  ProjectReadResult release = Read(dpr, 12, kConfigRelease);
  EXPECT_EQ(release.settings.defines, "BASE_SYM RELEASE CPU386 WIN32 MSWINDOWS VER220 UNICODE ConditionalExpressions ");
}

TEST_F(ProjectSettingsTest, MissingOrMalformedOptionsFileGivesDefaults) {
  // With no options file the result has no error; it carries the version's defaults and the
  // project directory as search path, and raises the noOptionsFile and noProfileSymbol warnings.
  ProjectReadResult missing = Read(kData + "/nooptions/Proj.dpr", 26);
  EXPECT_TRUE(missing.error.empty());
  EXPECT_FALSE(missing.settings.optionsFound);
  EXPECT_EQ(missing.settings.defines, "CPUX86 CPU386 WIN32 MSWINDOWS VER360 UNICODE ConditionalExpressions ");
  EXPECT_EQ(missing.settings.switchText, "A+ C+ D+ H+ I+ J+ O+ P+ V+ X+ ");
  EXPECT_EQ(missing.settings.searchPath, kData + "/nooptions");
  EXPECT_TRUE(missing.warnings.noOptionsFile);
  EXPECT_TRUE(missing.warnings.noProfileSymbol);
  // The missing-file text names the file kind for the version code: dproj for 26, bdsproj for 7
  // and DOF for 5.
  EXPECT_EQ(MissingOptionsFileText(26), "Project has no dproj-file, compile !");
  EXPECT_EQ(MissingOptionsFileText(7), "Project has no bdsproj-file, compile !");
  EXPECT_EQ(MissingOptionsFileText(5), "Project has no DOF-file, compile !");

  // A file that does not parse gives an error with its path and the parser's line message, and no
  // settings from it.
  ProjectReadResult bad = Read(kData + "/malformed/Proj.dpr", 26);
  EXPECT_EQ(bad.error, "Cannot read the project options: " + kData +
                           "/malformed/Proj.dproj: line 6: '>' expected to end </PropertyGroup");
  EXPECT_FALSE(bad.settings.optionsFound);
  // The file is there: the error says what is wrong with it, not that it is missing.
  EXPECT_FALSE(bad.warnings.noOptionsFile);
}

TEST_F(ProjectSettingsTest, NoProjectSelected) {
  // An empty project file name raises noSelect, which Any() counts, and leaves defines and
  // switches empty.
  ProjectReadResult r = Read("", 26);
  EXPECT_TRUE(r.warnings.noSelect);
  EXPECT_TRUE(r.warnings.Any());
  EXPECT_TRUE(r.settings.defines.empty());
  EXPECT_TRUE(r.settings.switchText.empty());
}

// The process id in the directory name keeps concurrent runs of this test apart.
TEST_F(ProjectSettingsTest, OptionsFileIsFoundInAnyCase) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kv_case_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "proj.DOF") << "[Compiler]\nA=8\n[Directories]\nConditionals=PROFILE\n"; }
  ProjectReadResult r = Read((dir / "Proj.dpr").string(), 5);
  // The options file is matched without regard to case, and optionsFile keeps the spelling found
  // on disk.
  EXPECT_EQ(r.settings.optionsFile, (dir / "proj.DOF").string());
  EXPECT_TRUE(r.settings.optionsFound);
  // MarkRunOptionsFile returns 0 here, and the run options file then holds TEST under PROFILER.
  EXPECT_EQ(MarkRunOptionsFile(r.settings), 0);
  EXPECT_EQ(IniFile(r.settings.runOptionsFile).ReadString("PROFILER", "TEST", ""), "TEST");
  // EXPECT failures do not abort, so the temporary directory is removed even when a check above
  // fails.
  std::filesystem::remove_all(dir);
}

// The demo project of the repository, as the IDE would read it.
TEST_F(ProjectSettingsTest, DemoProject) {
  // The demo project sits three levels above the test data directory; canonical also makes the
  // expected path comparable.
  const std::string dir = std::filesystem::canonical(kData + "/../../../examples/demo").string();
  ProjectReadResult r = Read(dir + "/Demo.dpr", 26);
  const ProjectSettings& s = r.settings;
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(s.optionsFound);
  EXPECT_EQ(s.configuration, kConfigDebug);
  EXPECT_TRUE(s.platform64);
  EXPECT_EQ(s.classLibrary, 0);
  EXPECT_EQ(s.defines,
            "DEBUG PROFILE CPUX64 WIN64 MSWINDOWS VER360 UNICODE ConditionalExpressions ");
  EXPECT_EQ(s.switchText, "C+ D+ H+ I+ P+ R+ V+ W+ X+ ");
  EXPECT_EQ(s.searchPath, dir);
  // The program is built beside its sources, where the run puts its files.
  EXPECT_EQ(s.outputDir, dir);
  EXPECT_FALSE(r.warnings.noProfileSymbol);
  EXPECT_FALSE(r.warnings.noExeDir);
}

}  // namespace
}  // namespace kv
