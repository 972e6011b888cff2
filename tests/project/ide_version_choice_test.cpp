/*
 * Tests how an IDE version code is chosen for a project. OldestCodeOpening maps the ProjectVersion
 * text of a .dproj to the oldest code that opens it. ChooseIdeVersion combines the kind of options
 * file beside the .dpr with the installed codes, and returns a code together with a readable
 * reason.
 */
#include "project/ide_version_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "../common/temp_dir.h"

namespace kv {
namespace {

TEST(OldestCodeOpening, ProjectVersionsOfEachIde) {
  struct Case {
    const char* projectVersion;
    int code;
  };
  // Empty, unparsable and low versions give 9; the first case with a .dproj version gives code 9.
  // Codes step at version thresholds, so 14.4 gives 14 but 14.6 gives 15, and 21.0, beyond the
  // last step, still gives 26.
  for (const Case& c : {Case{"", 9}, Case{"garbage", 9}, Case{"11.9", 9}, Case{"12.0", 10}, Case{"12.3", 12},
                        Case{"13.4", 13}, Case{"14.4", 14}, Case{"14.6", 15}, Case{"15.3", 16}, Case{"15.4", 17},
                        Case{"16.1", 18}, Case{"17.2", 19}, Case{"18.1", 20}, Case{"18.2", 21}, Case{"18.4", 22},
                        Case{"18.8", 23}, Case{"19.2", 24}, Case{"19.5", 25}, Case{"20.1", 26}, Case{"21.0", 26}})
    EXPECT_EQ(OldestCodeOpening(c.projectVersion), c.code) << c.projectVersion;
}

class ChooseIdeVersionTest : public kv::testing::TempDirTest {
 protected:
  // A .dpr is always written. The options file is written only when optionsExt is non-empty and
  // shares the base name, and its extension case may differ, as ".DPROJ" does.
  std::string Project(const std::string& name, const std::string& optionsExt, const std::string& options) {
    PutFile(PathOf(name + ".dpr"), "program " + name + ";");
    if (!optionsExt.empty()) PutFile(PathOf(name + optionsExt), options);
    return PathOf(name + ".dpr");
  }
};

TEST_F(ChooseIdeVersionTest, NewestInstalledThatOpensTheProject) {
  const std::string modern =
      Project("Modern", ".dproj", "<Project><PropertyGroup><ProjectVersion>19.5</ProjectVersion></PropertyGroup></Project>");
  const std::string old2007 = Project("Old", ".DPROJ", "<Project><PropertyGroup/></Project>");
  const std::string d7 = Project("Seven", ".dof", "[Compiler]\nA=8\n");
  const std::string none = Project("Bare", "", "");
  struct Case {
    std::string project;
    std::vector<int> installed;
    int code;
    std::string reason;
  };
  // Traced: ProjectVersion 19.5 needs code 25 at least. The newest installed code at or above it
  // wins, whatever order the list is in. If none qualifies, 25 itself is used. A .dproj without
  // ProjectVersion needs 9, and with nothing installed it becomes 26. For a .dof, code 26 is not
  // chosen although it is installed.
  const Case cases[] = {
      {modern, {5, 24, 25, 26}, 26,
       "Delphi 12 (code 26): the newest installed IDE that opens Modern.dproj (ProjectVersion 19.5)"},
      {modern, {5, 25, 24}, 25,
       "Delphi 11 (code 25): the newest installed IDE that opens Modern.dproj (ProjectVersion 19.5)"},
      // Older IDEs cannot open it: read as the IDE that wrote it.
      {modern, {5, 24}, 25, "Delphi 11 (code 25): no installed IDE opens Modern.dproj (ProjectVersion 19.5), read as its own IDE"},
      {modern, {}, 25, "Delphi 11 (code 25): no installed IDE opens Modern.dproj (ProjectVersion 19.5), read as its own IDE"},
      {old2007, {9, 5}, 9, "Delphi 2007 (code 9): the newest installed IDE that opens Old.DPROJ"},
      {old2007, {}, 26, "Delphi 12 (code 26): no installed IDE opens Old.DPROJ, read as the newest IDE that can"},
      {d7, {3, 5, 26}, 5, "Delphi 7.0 (code 5): the newest installed IDE that opens Seven.dof"},
      {none, {5}, 26, "Delphi 12 (code 26): the project has no options file"},
  };
  for (const Case& c : cases) {
    const IdeVersionChoice choice = ChooseIdeVersion(c.project, c.installed);
    EXPECT_EQ(choice.code, c.code) << c.reason;
    EXPECT_EQ(choice.reason, c.reason);
  }
}

}  // namespace
}  // namespace kv
