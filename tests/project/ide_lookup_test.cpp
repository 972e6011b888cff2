/*
 * Tests how installed IDEs are found in a Wine prefix. The fixture writes system.reg and user.reg,
 * a dosdevices drive link and empty add-in package files into a temporary directory, then builds
 * an IdeInstallation from them. The tests ask for root directories, the version list offered for
 * choosing, library paths, IDE environment variables and the Windows directory, and then read and
 * expand a whole project. Every root and library-path query takes a table entry from
 * FindIdeVersion, so each code used must exist in that table.
 */
#include "project/ide_lookup.h"
#include "project/ide_path_filter.h"
#include "project/installed_ide_context.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../common/temp_dir.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A Wine prefix with Delphi 4.0 and 7.0 (local machine), Delphi 11 and 12
// (current user); the add-in package of Delphi 12 lies in its bin
// directory, that of Delphi 11 beside the program, Delphi 7.0 has none.
class IdeLookupTest : public kv::testing::TempDirTest {
 protected:
  // The dosdevices/c: link to ../drive_c is what lets a registry path such as C:\Studio\23.0 reach
  // a directory on disk; IdeRootOnDisk relies on it below.
  void SetUp() override {
    TempDirTest::SetUp();
    prefix_ = PathOf("prefix");
    program_ = PathOf("program");
    fs::create_directories(prefix_ + "/dosdevices");
    fs::create_directories(prefix_ + "/drive_c/Studio/23.0/bin");
    fs::create_directories(prefix_ + "/drive_c/Borland/Delphi4/Bin");
    fs::create_directories(program_);
    fs::create_symlink("../drive_c", prefix_ + "/dosdevices/c:");
    // Only the names and places of these empty files matter: one sits in the 23.0 bin directory,
    // one is an uppercase bare name in the 4.0 Bin directory, and Orvimac27.bpl lies beside the
    // program.
    PutFile(prefix_ + "/drive_c/Studio/23.0/bin/Orvimac28.bpl", "");
    PutFile(prefix_ + "/drive_c/Borland/Delphi4/Bin/ORVIMAC", "");
    PutFile(program_ + "/Orvimac27.bpl", "");
    // The text is escaped twice: each C++ "\\\\" puts "\\" into the file, which the registry
    // format reads as one backslash. One RootDir has a trailing backslash and one does not; the
    // expected roots have none either way.
    PutFile(prefix_ + "/system.reg",
            "WINE REGISTRY Version 2\n"
            "[Software\\\\Borland\\\\Delphi\\\\4.0] 1\n\"RootDir\"=\"C:\\\\Borland\\\\Delphi4\"\n"
            "[Software\\\\Borland\\\\Delphi\\\\7.0] 1\n\"RootDir\"=\"C:\\\\Borland\\\\Delphi7\\\\\"\n"
            "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1\n\"SystemRoot\"=\"C:\\\\WINDOWS\"\n");
    // The 22.0 Library key has a Search Path of its own. The 23.0 one is empty, so the Win64
    // subkey has to supply it, and only 23.0 defines the environment variable MYLIBS.
    PutFile(prefix_ + "/user.reg",
            "WINE REGISTRY Version 2\n"
            "[Software\\\\Embarcadero\\\\BDS\\\\22.0] 1\n\"RootDir\"=\"C:\\\\Studio\\\\22.0\\\\\"\n"
            "[Software\\\\Embarcadero\\\\BDS\\\\23.0] 1\n\"RootDir\"=\"C:\\\\Studio\\\\23.0\\\\\"\n"
            "[Software\\\\Embarcadero\\\\BDS\\\\23.0\\\\Library] 1\n\"Search Path\"=\"\"\n"
            "[Software\\\\Embarcadero\\\\BDS\\\\23.0\\\\Library\\\\Win64] 1\n"
            "\"Search Path\"=\"$(BDSLIB)\\\\$(Platform)\\\\release;C:\\\\Libs\\\\$(Platform);..\\\\mine\"\n"
            "[Software\\\\Embarcadero\\\\BDS\\\\23.0\\\\Environment Variables] 1\n\"MYLIBS\"=\"C:\\\\Libs\"\n"
            "[Software\\\\Embarcadero\\\\BDS\\\\22.0\\\\Library] 1\n\"Search Path\"=\"$(BDS)\\\\lib;C:\\\\Own\"\n");
    // This is called last, after every file it reads has been written.
    ide_ = IdeInstallation::FromWinePrefix(prefix_, program_);
  }
  std::string prefix_, program_;
  IdeInstallation ide_;
};

// Code 26 is found through Orvimac28.bpl in its bin directory, which matches IdePackageSuffix(26).
// Code 5 is registered but has no package, and code 24 has no registry key at all.
TEST_F(IdeLookupTest, InstalledVersionsNeedTheirAddInPackage) {
  EXPECT_EQ(FindIdeRoot(ide_, *FindIdeVersion(26)), "C:\\Studio\\23.0");
  EXPECT_EQ(FindIdeRoot(ide_, *FindIdeVersion(25)), "C:\\Studio\\22.0");  // package beside the program
  EXPECT_EQ(FindIdeRoot(ide_, *FindIdeVersion(5)), "");   // no package anywhere
  EXPECT_EQ(FindIdeRoot(ide_, *FindIdeVersion(2)), "C:\\Borland\\Delphi4");  // bare name, any case
  EXPECT_EQ(FindIdeRoot(ide_, *FindIdeVersion(24)), "");  // not registered
  // The root comes back as the canonical host path behind drive_c, reached through the drive link.
  EXPECT_EQ(IdeRootOnDisk(ide_, "C:\\Studio\\23.0"), fs::canonical(prefix_ + "/drive_c/Studio/23.0").string());

  // Only codes whose root is found enter the list, in ascending order, so code 5 is left out.
  VersionList list = BuildVersionList(ide_);
  EXPECT_EQ(list.codes, (std::vector<int>{2, 25, 26}));
  EXPECT_EQ(list.captions, (std::vector<std::string_view>{"Delphi 4.0", "Delphi 11", "Delphi 12"}));
  EXPECT_TRUE(list.Enabled());
  EXPECT_EQ(StartVersionIndex(list, std::nullopt, std::nullopt), 0u);  // 3 - 2 = code 1: not there
  // The stored values are 2 above a code: 27 gives code 25 at index 1. When the second value is
  // present it takes precedence, so 28 gives code 26 at index 2.
  EXPECT_EQ(StartVersionIndex(list, 27, std::nullopt), 1u);
  EXPECT_EQ(StartVersionIndex(list, 27, 28), 2u);
  EXPECT_EQ(StartVersionIndex(list, 7, std::nullopt), 0u);  // stored version no longer installed
}

TEST_F(IdeLookupTest, NoPrefixMeansNoIde) {
  // Neither directory exists, so nothing is read. The list falls back to the single code 1 with a
  // placeholder caption and reports itself disabled.
  IdeInstallation none = IdeInstallation::FromWinePrefix(PathOf("no-prefix"), PathOf("no-program"));
  VersionList list = BuildVersionList(none);
  EXPECT_EQ(list.codes, std::vector<int>{1});
  EXPECT_EQ(list.captions, std::vector<std::string_view>{"??????????"});
  EXPECT_FALSE(list.Enabled());
  // 28 stands for code 26, which is not in the list, so index 0 is returned.
  EXPECT_EQ(StartVersionIndex(list, 28, 28), 0u);
  // Without a SystemRoot value the fallback is lowercase "C:\windows", unlike the registry's
  // "C:\WINDOWS" below.
  EXPECT_EQ(WindowsDirectory(none), "C:\\windows");
  EXPECT_EQ(ReadIdeLibraryPath(none, *FindIdeVersion(26), true), "");
}

TEST_F(IdeLookupTest, LibraryPathFallsBackToThePlatformSubkey) {
  // For 64-bit the Library key's own Search Path is empty, so the Win64 subkey is used. For 32-bit
  // there is no Win32 subkey, which yields "".
  EXPECT_EQ(ReadIdeLibraryPath(ide_, *FindIdeVersion(26), true),
            "$(BDSLIB)\\$(Platform)\\release;C:\\Libs\\$(Platform);..\\mine");
  EXPECT_EQ(ReadIdeLibraryPath(ide_, *FindIdeVersion(26), false), "");
  EXPECT_EQ(ReadIdeLibraryPath(ide_, *FindIdeVersion(25), true), "$(BDS)\\lib;C:\\Own");
  // Names match regardless of case ("mylibs" finds MYLIBS). Code 25 has no Environment Variables
  // key, so it gets "".
  EXPECT_EQ(IdeVariable(ide_, 26, "mylibs"), "C:\\Libs");
  EXPECT_EQ(IdeVariable(ide_, 25, "MYLIBS"), "");
  EXPECT_EQ(WindowsDirectory(ide_), "C:\\WINDOWS");
}

// As Wine writes a 64-bit prefix: the 32-bit installer's keys below
// Wow6432Node, and a "Library" key that has only platform subkeys.
TEST_F(IdeLookupTest, Wow6432NodeAndLibraryWithoutASectionOfItsOwn) {
  // This test replaces both registry files and builds its own IdeInstallation. system.reg now has
  // comment, #arch and #time lines, and its key sits below Wow6432Node, all of which the reader
  // has to cope with.
  fs::create_directories(prefix_ + "/drive_c/Borland/Delphi7/bin");
  PutFile(prefix_ + "/drive_c/Borland/Delphi7/bin/Orvimac70.bpl", "");
  PutFile(prefix_ + "/system.reg",
          "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
          "[Software\\\\Wow6432Node\\\\Borland\\\\Delphi\\\\7.0] 1702000100\n#time=1da2b3c4d5e7a10\n"
          "\"RootDir\"=\"C:\\\\Borland\\\\Delphi7\"\n");
  PutFile(prefix_ + "/user.reg",
          "WINE REGISTRY Version 2\n\n"
          "[Software\\\\Embarcadero\\\\BDS\\\\23.0] 1\n\"RootDir\"=\"C:\\\\Studio\\\\23.0\"\n"
          "[Software\\\\Embarcadero\\\\BDS\\\\23.0\\\\Library\\\\Win32] 1\n\"Search Path\"=\"C:\\\\Own32\"\n"
          "[Software\\\\Embarcadero\\\\BDS\\\\23.0\\\\Library\\\\Win64] 1\n\"Search Path\"=\"C:\\\\Own64\"\n");
  IdeInstallation ide = IdeInstallation::FromWinePrefix(prefix_, program_);
  EXPECT_EQ(FindIdeRoot(ide, *FindIdeVersion(5)), "C:\\Borland\\Delphi7");
  // Library has no section here, so each bit width reads its own platform subkey.
  EXPECT_EQ(ReadIdeLibraryPath(ide, *FindIdeVersion(26), false), "C:\\Own32");
  EXPECT_EQ(ReadIdeLibraryPath(ide, *FindIdeVersion(26), true), "C:\\Own64");
  // Code 5 now has a package and is listed; code 25 is not registered in this user.reg.
  EXPECT_EQ(BuildVersionList(ide).codes, (std::vector<int>{5, 26}));
}

TEST_F(IdeLookupTest, UserPartOfTheLibraryPath) {
  // The directories used for filtering are the IDE code, its root C:\Studio\23.0 and the Windows
  // directory C:\WINDOWS.
  IdeDirectories dirs{26, FindIdeRoot(ide_, *FindIdeVersion(26)), WindowsDirectory(ide_)};
  std::string raw = ReadIdeLibraryPath(ide_, *FindIdeVersion(26), true) +
                    ";C:\\Studio\\23.0\\source;C:\\WINDOWS\\system32;$(BDS)\\Imports";
  // Traced: $(BDSLIB)..., the entry under the IDE root, the one under the Windows directory and
  // $(BDS)\Imports are all dropped. $(Platform) becomes Win64, backslashes become slashes, and
  // ..\mine resolves against /work/proj to /work/mine.
  EXPECT_EQ(UserLibraryPath(raw, dirs, "/work/proj", "Release", "Win64"), "C:/Libs/Win64;/work/mine");
  EXPECT_EQ(UserLibraryPath("$(BDS)\\lib", dirs, "/work/proj", "Debug", "Win32"), "");
}

// A Delphi 12 project whose paths use the IDE's macro and one of its
// environment variables, read and turned into a run's directories.
TEST_F(IdeLookupTest, ProjectReadWithTheInstalledIde) {
  // Libs/units exists, so it survives into the run directories. Libs/Win64 and work/mine are never
  // created, so they are reported instead.
  fs::create_directories(prefix_ + "/drive_c/Libs/units");
  fs::create_directories(PathOf("work/app"));
  fs::create_directories(PathOf("work/shared"));
  PutFile(PathOf("work/app/App.dpr"), "program App;");
  // With no Config or Platform given, the conditions default them to Release and Win64. The search
  // path mixes an IDE variable, the IDE macro, a relative entry and an entry under the Windows
  // directory.
  PutFile(PathOf("work/app/App.dproj"),
          "<Project><PropertyGroup><Config Condition=\"'$(Config)'==''\">Release</Config>"
          "<Platform Condition=\"'$(Platform)'==''\">Win64</Platform></PropertyGroup>"
          "<PropertyGroup Condition=\"'$(Base)'!=''\"><DCC_Define>PROFILE;$(DCC_Define)</DCC_Define>"
          "<DCC_UnitSearchPath>$(MYLIBS)\\units;$(BDS)\\source;..\\shared;C:\\WINDOWS\\x</DCC_UnitSearchPath>"
          "</PropertyGroup></Project>");
  const std::string app = fs::canonical(PathOf("work/app")).string();
  const std::string work = fs::canonical(PathOf("work")).string();

  std::vector<std::string> log;
  ProjectRequest request = ProjectRequestFor(ide_, 26, app + "/App.dpr");
  EXPECT_EQ(request.ide.rootDir, "C:\\Studio\\23.0");
  // The report callback collects every message into log for the final check.
  MacroEnvironment env = MacroEnvironmentFor(ide_, 26, [&](std::string_view l) { log.emplace_back(l); });
  DprojConfigKeys keys;
  ProjectReadResult read = ReadProjectSettings(request, keys, env);
  ASSERT_TRUE(read.error.empty()) << read.error;
  EXPECT_EQ(read.settings.configuration, kConfigRelease);
  // The project directory comes first and $(MYLIBS) is still unexpanded. $(BDS)\source and
  // C:\WINDOWS\x are dropped, and ..\shared is resolved against the project directory.
  EXPECT_EQ(read.settings.searchPath, app + ";$(MYLIBS)/units;" + work + "/shared");
  EXPECT_EQ(read.settings.userLibraryPath, "C:/Libs/Win64;" + work + "/mine");

  // Setting profileLibraryPath brings the user library path into the list as well. $(MYLIBS) is
  // expanded through env and mapped through drive_c.
  RunDirectoryRequest dirs = RunDirectoryRequestFor(ide_, read.settings);
  dirs.profileLibraryPath = true;
  RunDirectoryList list = FormRunDirectoryList(dirs, env);
  std::vector<std::string> paths;
  for (const RunDirectory& d : list.directories) paths.push_back(d.path);
  const std::string driveC = fs::canonical(prefix_ + "/drive_c").string();
  EXPECT_EQ(paths, (std::vector<std::string>{app, driveC + "/Libs/units", work + "/shared"}));
  // The first directory lists the project's source file found in it.
  EXPECT_EQ(list.directories[0].files, std::vector<std::string>{"App.dpr"});
  // Each missing directory is reported as a message followed by an empty line, and is left out of
  // the paths.
  EXPECT_EQ(log, (std::vector<std::string>{"*** Directory does not exist: " + driveC + "/Libs/Win64", "",
                                           "*** Directory does not exist: " + work + "/mine", ""}));
}

}  // namespace
}  // namespace kv
