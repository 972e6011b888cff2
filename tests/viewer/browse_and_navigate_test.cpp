/*
 * Checks the browser tree, the table search helpers and the viewer session's run navigation,
 * mostly against demo data loaded through the fixture. Dump turns a TreeNode forest into indented
 * text, so a whole tree is compared as one string. Some tests fill a RunModel by hand: records is
 * sized N + 1, and rows are written through Record(1) to Record(N), with text columns 1 to 3
 * holding unit, class and method. The ViewerSession tests first load a run with LadeDetails.
 * DoNext, DoPrevious and RunNr then move between runs, while aktpass and the enabled flags track
 * the position.
 */
#include <gtest/gtest.h>

#include "viewer/browser_tree.h"
#include "viewer/details_table.h"
#include "viewer/table_search.h"
#include "viewer/viewer_session.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using testing::DataFile;
using testing::LoadFirst;
using testing::RecordingNotifier;

// Each node adds one line, indented two spaces per depth level, and its children follow directly
// at depth + 1; for example, unit U with class C holding method M gives "U\n  C\n    M\n".
std::string Dump(const std::vector<TreeNode>& nodes, int depth = 0) {
  std::string out;
  for (const TreeNode& n : nodes) {
    out += std::string(depth * 2, ' ') + n.text + "\n";
    out += Dump(n.children, depth + 1);
  }
  return out;
}

TEST(BrowserTreeTest, UnitsClassesAndMethods) {
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt")), kLoadOk);
  // Methods whose class is "---" hang directly under their unit and come before the unit's
  // classes, as Helper does under Util here.
  EXPECT_EQ(Dump(BuildBrowserTree(model)),
            "Calc\n  TCalc\n    Add\n    Mul\n"
            "Main\n  TMain\n    Run\n"
            "Mevlor\n  Waiting\n    Functions\n"
            "Util\n  Helper\n  TList\n    Grow\n");
  // The never-called tree has the same shape but is built only from the never-called rows.
  EXPECT_EQ(Dump(BuildNeverCalledTree(model)), "Main\n  Unused\nUtil\n  TList\n    Shrink\n");
}

TEST(BrowserTreeTest, UnitsDifferingInCaseShareANode) {
  RunModel model;
  model.records.resize(4);
  model.N = 3;
  // The units differ only in letter case, and so do the classes "TX" and "tx"; the expected dump
  // keeps the first spelling of each and merges all three records under one unit node.
  const char* rows[][3] = {{"Unit1", "---", "A"}, {"UNIT1", "TX", "B"}, {"unit1", "tx", "C"}};
  for (int i = 0; i < 3; ++i) {
    for (int c = 0; c < 3; ++c) model.Record(i + 1).Text(c + 1) = rows[i][c];
  }
  EXPECT_EQ(Dump(BuildBrowserTree(model)), "Unit1\n  A\n  TX\n    B\n    C\n");
}

// A unit that comes back after another one (letter case sorts apart) is a
// node of its own, holding its own records, not those of the first block.
TEST(BrowserTreeTest, UnitBlocksKeepTheirOwnRecords) {
  RunModel model;
  model.records.resize(5);
  model.N = 4;
  // ABZ sorts between ABC and Abc, so the case-insensitive merge can only join neighbouring
  // records: Abc and abc form one block, and ABC stays a block of its own.
  const char* rows[][3] = {{"ABC", "---", "A"}, {"ABZ", "---", "B"}, {"Abc", "TX", "C"},
                           {"abc", "TX", "D"}};
  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 3; ++c) model.Record(i + 1).Text(c + 1) = rows[i][c];
  }
  // first and last are inclusive record numbers, so the third block (Abc, abc) covers records 3 to
  // 4.
  const std::vector<UnitBlock> blocks = ListUnitBlocks(model, 1, 4);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].unit, "ABC");
  EXPECT_EQ(blocks[2].unit, "Abc");
  EXPECT_EQ(blocks[2].first, 3);
  EXPECT_EQ(blocks[2].last, 4);
  // BuildUnitNode sees only the block it is given, so this node holds C and D and not A from the
  // ABC block.
  EXPECT_EQ(Dump({BuildUnitNode(model, blocks[2])}), "Abc\n  TX\n    C\n    D\n");
  EXPECT_EQ(Dump(BuildBrowserTree(model)), "ABC\n  A\nABZ\n  B\nAbc\n  TX\n    C\n    D\n");
  // A start above the end gives an empty list rather than an error.
  EXPECT_TRUE(ListUnitBlocks(model, 5, 4).empty());
}

TEST(TableSearchTest, SearchFieldsAndTreeSelection) {
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt")), kLoadOk);
  ResultGrid grid = DetailsGrid(model, DetailsOrder(model, 2), false);
  // Without '*' the text must match the start of the field, ignoring case; the search begins at
  // row 1, and "mu" finds Mul in row 2.
  EXPECT_EQ(SearchRows(grid, ColMethod, "mu", 1), 2);
  EXPECT_EQ(SearchRows(grid, ColMethod, "*ELP", 1), 5);
  EXPECT_EQ(SearchRows(grid, ColMethod, "elp", 1), -1);  // middle letters need '*'
  EXPECT_EQ(SearchRows(grid, ColMethod, "*", 1), -1);    // a lone '*' is literal
  // The start row is itself searched, so starting at row 6 returns row 6 when it matches.
  EXPECT_EQ(SearchRows(grid, ColUnit, "util", 6), 6);    // F3 continues below
  // The names are passed in upper case, as the tree selection gives them. An empty class and
  // method select the unit's first row (Helper, row 5); a class alone selects that class's first
  // row (row 6).
  EXPECT_EQ(FindTreeSelectionRow(grid, "UTIL", "", ""), 5);
  EXPECT_EQ(FindTreeSelectionRow(grid, "UTIL", "TLIST", ""), 6);
  EXPECT_EQ(FindTreeSelectionRow(grid, "CALC", "TCALC", "MUL"), 2);
  // FindRecord returns a record number and uses the names exactly as given, so a case mismatch
  // returns 0.
  EXPECT_EQ(FindRecord(model, "Util", "---", "Helper"), 5);
  EXPECT_EQ(FindRecord(model, "util", "---", "Helper"), 0);  // exact comparison
  EXPECT_EQ(HistoryAverages(model, "Util", "---", "Helper"),
            (std::pair<std::string, std::string>{"---", "---"}));
  EXPECT_EQ(HistoryAverages(model, "No", "Such", "Thing"),
            (std::pair<std::string, std::string>{"???", "???"}));
}

TEST(ViewerSessionTest, StepsOverMissingRunsAndKeepsTheSort) {
  ViewerSession viewer;
  testing::PrepareModel(viewer.model, DataFile("runs/prog.txt"));
  // A default ViewRequest loads the first run of the file, and previous starts out disabled.
  ASSERT_EQ(viewer.LadeDetails({}), kLoadOk);
  EXPECT_EQ(viewer.model.aktpass, 1);
  EXPECT_FALSE(viewer.previousEnabled);
  EXPECT_TRUE(viewer.nextEnabled);
  // Sort code 10 is chosen here so the test can check that DoNext's reload keeps it, through
  // sortCode.
  ChooseDetailsSort(viewer.model, 10);

  ASSERT_EQ(viewer.DoNext(), kLoadOk);
  EXPECT_EQ(viewer.model.aktpass, 2);
  EXPECT_TRUE(viewer.previousEnabled);
  EXPECT_EQ(viewer.model.sortCode, 10);
  ASSERT_EQ(viewer.DoNext(), kLoadOk);  // 3 and 4 wrote nothing
  EXPECT_EQ(viewer.model.aktpass, 5);
  // Run 5 is the last run in the file, so next is disabled there.
  EXPECT_FALSE(viewer.nextEnabled);
  ASSERT_EQ(viewer.DoPrevious(), kLoadOk);
  EXPECT_EQ(viewer.model.aktpass, 2);
  ASSERT_EQ(viewer.DoPrevious(), kLoadOk);
  ASSERT_EQ(viewer.DoPrevious(), kLoadOk);  // below the first run: stays there
  EXPECT_EQ(viewer.model.aktpass, 1);
  EXPECT_FALSE(viewer.previousEnabled);
  // RunNr clamps the typed number into the range of runs: 99 loads run 5 and -3 loads run 1.
  ASSERT_EQ(viewer.RunNr(99), kLoadOk);  // typed beyond the last run
  EXPECT_EQ(viewer.model.aktpass, 5);
  ASSERT_EQ(viewer.RunNr(-3), kLoadOk);
  EXPECT_EQ(viewer.model.aktpass, 1);
  EXPECT_FALSE(viewer.previousEnabled);
}

TEST(ViewerSessionTest, EmulationChecksAndFactor) {
  // CheckEmulationValues returns an error text, or nullopt when both values pass. An index of 0 is
  // refused, a speed of 59 is refused and a speed of 60 is accepted.
  EXPECT_EQ(CheckEmulationValues(0, 2000), "Wrong value for OTHER computers speed index");
  EXPECT_EQ(CheckEmulationValues(100, 59), "Wrong value for Speed");
  EXPECT_EQ(CheckEmulationValues(100, 60), std::nullopt);

  ViewerSession viewer;
  testing::PrepareModel(viewer.model, DataFile("demo/prog.txt"));
  // When the fourth and fifth values are equal the factor is 0. In the next request they differ,
  // 50 / 100 gives 0.5, and Add's 3 ms sum is shown as 1.500 ms.
  ViewRequest same{false, false, 1000, 150, 150, 0};
  ASSERT_EQ(viewer.LadeDetails(same), kLoadOk);
  EXPECT_EQ(viewer.model.settings.emulationFactor, 0);  // equal indexes: no scaling
  // Both emulation requests leave saving history disabled; only the default request at the end
  // enables it again.
  EXPECT_FALSE(viewer.saveHistoryEnabled);
  ViewRequest faster{false, false, 0, 100, 50, 0};
  ASSERT_EQ(viewer.LadeDetails(faster), kLoadOk);
  EXPECT_EQ(viewer.model.settings.emulationFactor, 0.5);
  EXPECT_EQ(viewer.model.CellText(1, ColRTSum), "1.500 ms");
  ASSERT_EQ(viewer.LadeDetails({}), kLoadOk);
  EXPECT_TRUE(viewer.saveHistoryEnabled);
}

}  // namespace
}  // namespace kv
