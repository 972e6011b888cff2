/*
 * Tests TDirString listing, FormRunDirectoryList and OrderProjectFiles on a temporary tree built
 * fresh for each fixture test. SetUp creates the directories and files, makes one unit and the ro
 * directory read-only, and fills request_ with the project directory, name and IDE macro mapping.
 * Each test then sets the search path and exclusions, calls FormRunDirectoryList, and compares the
 * directories kept, their files and the lines reported through env_ into log_. TearDown gives
 * write permission back to ro before the base class removes the tree.
 */
#include "project/run_directory_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "../common/temp_dir.h"
#include "project/directory_lister.h"
#include "project/project_file_order.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// proj/ holds three project files, units, a package, look-alikes and a
// read-only unit; proj/sub1/deep, lib/, ro/ (no write permission) beside it.
class RunDirectoryListTest : public kv::testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    root_ = fs::canonical(dir_).string();
    proj_ = root_ + "/proj";
    // Dir.pas is a directory with a unit's extension; the listings below show it is never taken as
    // a file.
    for (const char* d : {"proj/sub1/deep", "proj/Dir.pas", "lib", "ro", "ide/Source"})
      fs::create_directories(root_ + "/" + d);
    for (const char* f : {"proj/App.dpr", "proj/Lib1.dpr", "proj/lib2.DPR", "proj/Unit1.pas",
                          "proj/unit0.PAS", "proj/Pack.dpk", "proj/Notes.pass", "proj/Backup.pas~",
                          "proj/.pas", "proj/ReadOnly.pas", "proj/sub1/S.pas", "proj/sub1/deep/D.pas",
                          "lib/L.pas", "ro/R.pas", "ide/Source/System.pas"})
      PutFile(root_ + "/" + f, "unit x;");
    ::chmod((proj_ + "/ReadOnly.pas").c_str(), 0444);
    ::chmod((root_ + "/ro").c_str(), 0555);
    // ideRootOnDisk is what $(BDS) is replaced with when a path entry uses the IDE macro.
    request_.projectDir = proj_;
    request_.projectName = "App";
    request_.ideMacro = "$(BDS)";
    request_.ideRootOnDisk = root_ + "/ide";
    env_.report = [this](std::string_view line) { log_.emplace_back(line); };
    // Cleared so that $(KV_UNDEFINED_DIR) is always reported as undefined.
    unsetenv("KV_UNDEFINED_DIR");
  }
  // ro must be writable again before the base TearDown, or its file could not be removed.
  void TearDown() override {
    ::chmod((root_ + "/ro").c_str(), 0755);
    TempDirTest::TearDown();
  }

  Names Paths(const RunDirectoryList& list) {
    Names paths;
    for (const RunDirectory& d : list.directories) paths.push_back(d.path);
    return paths;
  }

  std::string root_, proj_;
  RunDirectoryRequest request_;
  MacroEnvironment env_;
  Names log_;
};

// Only exact .dpr and .pas extensions are listed, in any case; .pass, .pas~, the bare ".pas" and
// read-only files are left out. Sorting ignores case, so unit0.PAS comes before Unit1.pas.
TEST_F(RunDirectoryListTest, DirectoryListerTakesExactExtensionsAndSortsWithoutCase) {
  TDirString lister;
  lister.SetDirectory(proj_);
  EXPECT_EQ(lister.Names(), (Names{"App.dpr", "Lib1.dpr", "lib2.DPR", "unit0.PAS", "Unit1.pas"}));
  lister.SetPackages(true);
  EXPECT_EQ(lister.Names(), (Names{"App.dpr", "Lib1.dpr", "lib2.DPR", "Pack.dpk", "unit0.PAS", "Unit1.pas"}));
  // Allowing read-only files and calling Update adds ReadOnly.pas, giving 7 names.
  lister.SetAttribute(TDirString::kReadOnly);
  lister.Update();
  EXPECT_EQ(lister.Names().size(), 7u);
  EXPECT_TRUE(IsReadOnlyFile(proj_ + "/ReadOnly.pas"));
  lister.SetDirectory("");
  EXPECT_TRUE(lister.Names().empty());
}

// Worked trace: proj and lib are kept, missing and ro are reported, sub1 is excluded while its
// child deep is not, the undefined variable is reported, and LIB/ matches lib.
TEST_F(RunDirectoryListTest, SearchPathInOrderLessExclusionsWithReports) {
  request_.searchPath = proj_ + ";" + root_ + "/lib;" + proj_ + "/missing;" + proj_ + "/sub1;" + proj_ +
                        "/sub1/deep;" + root_ + "/ro;$(KV_UNDEFINED_DIR)\\x;" + root_ + "/LIB/";
  request_.excludedDirectories = "sub1";
  RunDirectoryList list = FormRunDirectoryList(request_, env_);
  EXPECT_FALSE(list.stopped);
  // lib is named twice, once in other case: found on the disk and taken once.
  EXPECT_EQ(Paths(list), (Names{proj_, root_ + "/lib", proj_ + "/sub1/deep"}));
  // Without multipleProjects only the selected App.dpr is kept, and it leads the units.
  EXPECT_EQ(list.directories[0].files, (Names{"App.dpr", "unit0.PAS", "Unit1.pas"}));
  // 5 = three files in proj + L.pas + D.pas.
  EXPECT_EQ(list.fileCount, 5u);
  // Each report line is followed by a spacer line, a blank for the variable report and an empty
  // string for the others.
  EXPECT_EQ(log_, (Names{"*** Environment variable not defined: KV_UNDEFINED_DIR", " ",
                         "*** Directory does not exist: " + proj_ + "/missing", "",
                         "*** Directory is write-protected: " + root_ + "/ro", ""}));
}

TEST_F(RunDirectoryListTest, SubtreeAndGlobalExclusions) {
  request_.searchPath = proj_ + ";" + proj_ + "/sub1;" + proj_ + "/sub1/deep;" + root_ + "/lib";
  // ".\SUB1\*" is taken from the project directory and excludes sub1 with everything below it. The
  // global "..\lib" removes root/lib, and neither exclusion is reported.
  request_.excludedDirectories = ".\\SUB1\\*;";
  request_.globalExcludedDirectories = "..\\lib";
  RunDirectoryList list = FormRunDirectoryList(request_, env_);
  EXPECT_EQ(Paths(list), (Names{proj_}));
  EXPECT_TRUE(log_.empty());
}

TEST_F(RunDirectoryListTest, LibraryPathOnRequestWithTheIdeMacro) {
  request_.searchPath = proj_;
  request_.userLibraryPath = "$(BDS)\\Source;" + root_ + "/lib";
  // The library path is ignored until profileLibraryPath is set.
  RunDirectoryList without = FormRunDirectoryList(request_, env_);
  EXPECT_EQ(Paths(without), (Names{proj_}));
  request_.profileLibraryPath = true;
  request_.processReadOnly = true;
  request_.packages = true;
  request_.multipleProjects = true;
  RunDirectoryList with = FormRunDirectoryList(request_, env_);
  EXPECT_EQ(Paths(with), (Names{proj_, root_ + "/ide/Source", root_ + "/lib"}));
  EXPECT_EQ(with.directories[0].files,
            (Names{"App.dpr", "Lib1.dpr", "lib2.DPR", "Pack.dpk", "ReadOnly.pas", "unit0.PAS", "Unit1.pas"}));
  // 9 = the seven proj files with packages, read-only files and other projects allowed, +
  // System.pas + L.pas.
  EXPECT_EQ(with.fileCount, 9u);
}

TEST_F(RunDirectoryListTest, DriveLettersMapThroughTheWinePrefix) {
  fs::create_directories(root_ + "/prefix/dosdevices");
  // The d: link under dosdevices maps drive D: to the test root, so D:\Lib resolves to root/lib
  // regardless of case. E: has no link and is reported with its backslashes turned to slashes.
  fs::create_symlink(root_, root_ + "/prefix/dosdevices/d:");
  request_.winePrefix = root_ + "/prefix";
  request_.searchPath = proj_ + ";D:\\Lib;E:\\Elsewhere";
  RunDirectoryList list = FormRunDirectoryList(request_, env_);
  EXPECT_EQ(Paths(list), (Names{proj_, root_ + "/lib"}));
  EXPECT_EQ(log_, (Names{"*** Directory does not exist: E:/Elsewhere", ""}));
}

TEST_F(RunDirectoryListTest, UnresolvableEntryStopsTheRun) {
  // An entry that cannot be resolved stops the run. Directories before it are kept, later ones are
  // never reached, and no spacer line follows the report.
  request_.searchPath = proj_ + ";/..\\x;" + root_ + "/lib";
  RunDirectoryList list = FormRunDirectoryList(request_, env_);
  EXPECT_TRUE(list.stopped);
  EXPECT_EQ(list.stopMessage, "Cannnot resolve pathname: /..\\x");
  EXPECT_EQ(Paths(list), (Names{proj_}));
  EXPECT_EQ(log_, (Names{"*** Cannnot resolve pathname: /..\\x"}));
}

// The selected project matches without case and leads with its listed spelling. Other .dpr files
// are dropped unless the flag is set, and then follow it in listed order. A unit whose name merely
// contains DPR stays a unit.
TEST(OrderProjectFiles, SelectedProjectLeadsOthersOnlyWithTheOption) {
  const Names listed{"a.pas", "App.dpr", "b.pas", "Lib1.dpr", "Lib2.dpr", "Vcl.DPRHelpers.pas"};
  EXPECT_EQ(OrderProjectFiles(listed, "app.dpr", false),
            (Names{"App.dpr", "a.pas", "b.pas", "Vcl.DPRHelpers.pas"}));
  EXPECT_EQ(OrderProjectFiles(listed, "App.dpr", true),
            (Names{"App.dpr", "Lib1.dpr", "Lib2.dpr", "a.pas", "b.pas", "Vcl.DPRHelpers.pas"}));
  EXPECT_EQ(OrderProjectFiles(listed, "Lib2.dpr", true),
            (Names{"Lib2.dpr", "App.dpr", "Lib1.dpr", "a.pas", "b.pas", "Vcl.DPRHelpers.pas"}));
  // The selected project file is not listed (read-only): no other takes its place.
  EXPECT_EQ(OrderProjectFiles(listed, "Gone.dpr", false), (Names{"a.pas", "b.pas", "Vcl.DPRHelpers.pas"}));
}

TEST(OrderProjectFiles, FreePascalProgramsLeadWhateverTheirExtension) {
  const Names listed{"a.pp", "Runner.pp", "Tool.lpr", "u.p"};
  // A .pp program is the main program only by being named so.
  EXPECT_EQ(OrderProjectFiles(listed, "runner.PP", false), (Names{"Runner.pp", "a.pp", "u.p"}));
  EXPECT_EQ(OrderProjectFiles(listed, "Runner.pp", true), (Names{"Runner.pp", "Tool.lpr", "a.pp", "u.p"}));
  // Runner.pp, when not selected, is kept as an ordinary unit, while a non-selected .lpr is
  // dropped or kept by the flag.
  EXPECT_EQ(OrderProjectFiles(listed, "Tool.lpr", false), (Names{"Tool.lpr", "a.pp", "Runner.pp", "u.p"}));
}

TEST_F(RunDirectoryListTest, FreePascalSourceKindsAreListedWithExactExtensions) {
  const std::string fp = root_ + "/fp";
  fs::create_directories(fp);
  // .lpr, .pp, .p and .pas are listed; compiled, project-info and backup files, and the bare
  // ".pp", are not.
  for (const char* f : {"Main.lpr", "a.pp", "B.PP", "c.p", "d.pas", "e.ppu", "f.o", "g.lpi", "h.ppx", "i.lps",
                        ".pp", "j.pp~"})
    PutFile(fp + "/" + f, "unit x;");
  TDirString lister;
  lister.SetDirectory(fp);
  EXPECT_EQ(lister.Names(), (Names{"a.pp", "B.PP", "c.p", "d.pas", "Main.lpr"}));
  request_.projectDir = fp;
  request_.searchPath = fp;
  request_.projectName = "Main";
  // mainFileName puts Main.lpr first, ahead of the units.
  request_.mainFileName = "Main.lpr";
  RunDirectoryList list = FormRunDirectoryList(request_, env_);
  ASSERT_EQ(list.directories.size(), 1u);
  EXPECT_EQ(list.directories[0].files, (Names{"Main.lpr", "a.pp", "B.PP", "c.p", "d.pas"}));
}

}  // namespace
}  // namespace kv
