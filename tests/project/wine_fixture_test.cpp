// Projects of each IDE generation, read from a Wine prefix written as Wine
// writes it (system.reg and user.reg text, dosdevices links, a 64-bit prefix
// where the 32-bit Delphi 7 installer registered under Wow6432Node), as a
// run sees them: the version taken, the defines, the output directory and
// the directories processed. Every expectation is derived by hand from the
// files under data/wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "project/ide_version_choice.h"
#include "project/installed_ide_context.h"

namespace kv {
namespace {

using Names = std::vector<std::string>;

// Canonical, so the expected paths built from it match the resolved paths exactly.
const std::string kRoot = std::filesystem::canonical(std::string(KV_TEST_DATA_DIR) + "/wine").string();

// One scenario per row: how the version is chosen, what the project read must yield, and what the
// directory run must keep and report.
struct Shape {
  const char* name;
  const char* dpr;        // below work/
  int version;            // 0: as the command line chooses without --version
  const char* config;     // --config
  bool libraryPath;       // --libpath
  int code;               // the version taken
  const char* defines;
  const char* outputDir;  // below the fixture root
  Names directories;      // below the fixture root, in run order
  Names log;              // "<ROOT>" stands for the fixture root
};

// Rows with version 0 go through version choice over the installed codes; the others force their
// code and may set a configuration.
const Shape kShapes[] = {
    {"Delphi7Dof", "d7/App.dpr", 0, "", false, 5,
     "PROFILE LOGGING CPU386 WIN32 MSWINDOWS VER150 ConditionalExpressions ", "work/bin",
     {"work/d7", "work/common/Sub", "prefix/drive_c/Comps/Shared"},
     {"*** Directory is write-protected: <ROOT>/prefix/drive_c/Program Files/Vendor/Grid/Source", ""}},
    {"Delphi2006Bdsproj", "d2006/Proj.dpr", 0, "", false, 8,
     "PROFILE CPU386 WIN32 MSWINDOWS VER180 ConditionalExpressions ", "ddrive/Out",
     {"work/d2006", "work/common/Sub"}, {}},
    {"Delphi2007Release", "d2007/Proj.dpr", 9, "Release", false, 9,
     "RELEASE PROFILE CPU386 WIN32 MSWINDOWS VER180 ConditionalExpressions ", "work/rel",
     {"work/d2007", "work/common/Sub"}, {}},
    {"XE2ProjectOpenedByDelphi12", "xe2/Proj.dpr", 0, "", false, 26,
     "RELEASE PROFILE CPUX86 CPU386 WIN32 MSWINDOWS VER360 UNICODE ConditionalExpressions ", "work/bin/Win32",
     {"work/xe2", "work/common/Sub"}, {}},
    {"XE2ProjectAsXE2", "xe2/Proj.dpr", 13, "", false, 13,
     "RELEASE PROFILE CPUX86 CPU386 WIN32 MSWINDOWS VER230 UNICODE ConditionalExpressions ", "work/bin/Win32",
     {"work/xe2", "work/common/Sub"}, {}},
    {"Delphi12Win64WithLibraryPath", "d12/App.dpr", 0, "", true, 26,
     "PROFILE DEBUG CPUX64 WIN64 MSWINDOWS VER360 UNICODE ConditionalExpressions ", "work/d12/win64/debug",
     {"work/d12", "work/common/Sub", "prefix/drive_c/Comps/Lib12"},
     {"*** Directory is write-protected: <ROOT>/prefix/drive_c/Program Files/Vendor/Grid/Source", ""}},
};

// Used by gtest when printing a parameter, so failures name the row only.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class WineFixture : public ::testing::TestWithParam<Shape> {};

TEST_P(WineFixture, YieldsTheHandDerivedDirectoriesDefinesAndOutput) {
  const Shape& shape = GetParam();
  // The installation is read from the prefix's registry text and drive links; the program path
  // does not exist.
  const IdeInstallation ide = IdeInstallation::FromWinePrefix(kRoot + "/prefix", kRoot + "/no-program");
  const std::string dpr = kRoot + "/work/" + shape.dpr;
  int code = shape.version;
  // The prefix must list exactly codes 5 and 26; the choice is then made from the project file.
  if (code == 0) {
    const VersionList installed = BuildVersionList(ide);
    ASSERT_EQ(installed.codes, (std::vector<int>{5, 26}));
    code = ChooseIdeVersion(dpr, installed.codes).code;
  }
  EXPECT_EQ(code, shape.code);

  Names log;
  MacroEnvironment env = MacroEnvironmentFor(ide, code, [&](std::string_view line) { log.emplace_back(line); });
  // The request is derived from the installation, code and project; only the configuration is
  // overridden from the row.
  ProjectRequest request = ProjectRequestFor(ide, code, dpr);
  request.commandLineConfig = shape.config;
  DprojConfigKeys keys;
  const ProjectReadResult read = ReadProjectSettings(request, keys, env);
  ASSERT_EQ(read.error, "");
  EXPECT_FALSE(read.warnings.noOptionsFile);
  EXPECT_FALSE(read.warnings.noExeDir);
  EXPECT_FALSE(read.warnings.unknownUserConfig);
  EXPECT_EQ(read.settings.defines, shape.defines);
  EXPECT_EQ(read.settings.outputDir, kRoot + "/" + shape.outputDir);

  // The directory request is derived from the installation and the settings just read, so a wrong
  // read shows up here as well.
  RunDirectoryRequest directories = RunDirectoryRequestFor(ide, read.settings);
  directories.profileLibraryPath = shape.libraryPath;
  const RunDirectoryList list = FormRunDirectoryList(directories, env);
  ASSERT_FALSE(list.stopped) << list.stopMessage;
  Names paths;
  for (const RunDirectory& dir : list.directories) paths.push_back(dir.path);
  Names expected;
  for (const std::string& dir : shape.directories) expected.push_back(kRoot + "/" + dir);
  EXPECT_EQ(paths, expected);
  Names expectedLog;
  for (std::string line : shape.log) {
    // Only the first "<ROOT>" in a line is replaced, which is enough for the rows above.
    if (std::size_t at = line.find("<ROOT>"); at != std::string::npos) line.replace(at, 6, kRoot);
    expectedLog.push_back(line);
  }
  EXPECT_EQ(log, expectedLog);
}

// Test names come from the row names, which must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Shapes, WineFixture, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST(WineFixtureErrors, MalformedDprojAndUnknownConfigurationsAreErrors) {
  const IdeInstallation ide = IdeInstallation::FromWinePrefix(kRoot + "/prefix", kRoot + "/no-program");
  MacroEnvironment env = MacroEnvironmentFor(ide, 26, nullptr);
  DprojConfigKeys keys;
  // A broken .dproj gives a parse error and, as the file exists, no missing-file warning.
  const ProjectReadResult broken = ReadProjectSettings(ProjectRequestFor(ide, 26, kRoot + "/work/broken/Proj.dpr"),
                                                       keys, env);
  EXPECT_EQ(broken.error, "Cannot read the project options: " + kRoot +
                              "/work/broken/Proj.dproj: line 6: '>' expected to end </PropertyGroup");
  // There is a file: not the "has no dproj-file" warning.
  EXPECT_FALSE(broken.warnings.noOptionsFile);

  // "Staging" is unknown both to the 2007 reading and to code 26. Fresh keys each time keep the
  // first read's keys from reaching the second.
  for (int code : {9, 26}) {
    ProjectRequest request = ProjectRequestFor(ide, code, kRoot + "/work/d2007/Proj.dpr");
    request.commandLineConfig = "Staging";
    DprojConfigKeys fresh;
    EXPECT_TRUE(ReadProjectSettings(request, fresh, env).warnings.unknownUserConfig) << code;
  }
}

}  // namespace
}  // namespace kv
