/*
 * Checks how Windows paths map into a Wine prefix. A drive letter resolves through its link in
 * dosdevices, then each component matches a name on disk without regard to case. A drive that is
 * missing or leads nowhere, and a UNC path, give nullopt. The fixture builds a prefix whose c:
 * links to drive_c and whose q: links to a missing target. The prefix's own location, case-free
 * lookup of files and paths, and the Program Files folders are checked as well.
 */
#include "platform/wine_prefix.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "../common/temp_dir.h"
#include "platform/file_name_case.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class WinePrefixTest : public kv::testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    prefix_ = (dir_ / "prefix").string();
    fs::create_directories(prefix_ + "/dosdevices");
    fs::create_directories(prefix_ + "/drive_c/Program Files/Embarcadero/Studio");
    fs::create_symlink("../drive_c", prefix_ + "/dosdevices/c:");
    fs::create_symlink("/nonexistent-drive", prefix_ + "/dosdevices/q:");
  }
  std::string prefix_;
};

TEST_F(WinePrefixTest, DriveLettersGoThroughDosdevicesAndNamesMatchWithoutCase) {
  const std::string driveC = fs::canonical(prefix_ + "/drive_c").string();
  EXPECT_EQ(MapWindowsPath(prefix_, "C:\\PROGRAM FILES\\embarcadero\\Studio\\23.0\\bin"),
            driveC + "/Program Files/Embarcadero/Studio/23.0/bin");
  EXPECT_EQ(MapWindowsPath(prefix_, "c:\\"), driveC);
  EXPECT_EQ(MapWindowsPath(prefix_, "D:\\libs"), std::nullopt);
  EXPECT_EQ(MapWindowsPath(prefix_, "Q:\\x"), std::nullopt);
  EXPECT_EQ(MapWindowsPath(prefix_, "\\\\server\\share"), std::nullopt);
  // A path already starting with / is kept, with its backslashes turned into slashes.
  EXPECT_EQ(MapWindowsPath(prefix_, "/home/u\\x"), "/home/u/x");
}

TEST_F(WinePrefixTest, PrefixFromTheEnvironment) {
  const char* savedPrefix = getenv("WINEPREFIX");
  const char* savedHome = getenv("HOME");
  const std::string keepPrefix = savedPrefix ? savedPrefix : "";
  const std::string keepHome = savedHome ? savedHome : "";
  setenv("WINEPREFIX", prefix_.c_str(), 1);
  EXPECT_EQ(WinePrefixDirectory(), prefix_);
  unsetenv("WINEPREFIX");
  setenv("HOME", "/home/someone", 1);
  // Without WINEPREFIX the prefix is .wine in HOME.
  EXPECT_EQ(WinePrefixDirectory(), "/home/someone/.wine");
  if (savedPrefix) setenv("WINEPREFIX", keepPrefix.c_str(), 1);
  if (savedHome) setenv("HOME", keepHome.c_str(), 1);
}

TEST_F(WinePrefixTest, FileNamesMatchWithoutCaseExactPreferred) {
  PutFile(PathOf("Unit1.PAS"), "");
  EXPECT_EQ(FindFileIgnoringCase(dir_.string(), "unit1.pas"), PathOf("Unit1.PAS"));
  PutFile(PathOf("unit1.pas"), "");
  // When both spellings exist the exact one wins. With no match at all, the name is joined to the
  // directory as given.
  EXPECT_EQ(FindFileIgnoringCase(dir_.string(), "unit1.pas"), PathOf("unit1.pas"));
  EXPECT_EQ(FindFileIgnoringCase(dir_.string(), "None.pas"), PathOf("None.pas"));
  EXPECT_EQ(FindFileIgnoringCase("/nonexistent-dir", "x"), "/nonexistent-dir/x");
}

// Paths a project written on Windows gives: by drive, or relative and
// resolved against the project, in any case.
TEST_F(WinePrefixTest, PathsOnDiskMatchWithoutCase) {
  const std::string driveC = fs::canonical(prefix_ + "/drive_c").string();
  fs::create_directories(PathOf("work/common/Sub"));
  const std::string work = fs::canonical(PathOf("work")).string();
  EXPECT_EQ(PathOnDisk(prefix_, work + "/COMMON/Sub"), work + "/common/Sub");
  // Past the last component found on disk, the rest keeps its written spelling.
  EXPECT_EQ(PathOnDisk(prefix_, work + "/COMMON/Sub/New/Dir"), work + "/common/Sub/New/Dir");
  EXPECT_EQ(PathOnDisk(prefix_, "c:\\program files"), driveC + "/Program Files");
  EXPECT_EQ(PathOnDisk(prefix_, "D:\\Out"), "D:/Out");  // no such drive: as written
  // With no prefix, a drive path only has its backslashes turned into slashes.
  EXPECT_EQ(PathOnDisk("", "C:\\Out"), "C:/Out");
  EXPECT_EQ(PathOnDisk(prefix_, "relative\\x"), "relative/x");
  EXPECT_EQ(FindPathIgnoringCase("/"), "/");

  // Only folders that are there count; "Program Files (x86)" is not.
  EXPECT_EQ(ProgramFilesFolders(prefix_), std::vector<std::string>{driveC + "/Program Files"});
  fs::create_directories(prefix_ + "/drive_c/Program Files (x86)");
  EXPECT_EQ(ProgramFilesFolders(prefix_),
            (std::vector<std::string>{driveC + "/Program Files", driveC + "/Program Files (x86)"}));
  EXPECT_TRUE(ProgramFilesFolders("").empty());
}

}  // namespace
}  // namespace kv
