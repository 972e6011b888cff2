#include <gtest/gtest.h>

#include "viewer/details_table.h"
#include "viewer/rankings.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using testing::Column;
using testing::DataFile;
using testing::LoadFirst;
using testing::RecordingNotifier;
using Strings = std::vector<std::string>;

class DemoTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt")), kLoadOk);
  }
  Strings DetailsMethods(int code) {
    return Column(DetailsGrid(model, DetailsOrder(model, code), false), ColMethod);
  }
  RunModel model;
  RecordingNotifier notifier;
};

TEST_F(DemoTables, RankingsKeepTheShellSortTieOrder) {
  // Add and Mul tie at 3 ms, Helper and Run at 2 ms. The shell sort, started from
  // name order, shows both pairs in reverse name order; a stable sort would keep
  // Helper before Run.
  EXPECT_EQ(Column(model.maxRTShort, ColMethod),
            (Strings{"Functions", "Mul", "Add", "Run", "Helper", "Grow"}));
  EXPECT_EQ(Column(model.maxRTShort, 4)[1], "3.000 ms");
  EXPECT_EQ(Column(model.maxRTShort, 5)[1], "28.57");
  EXPECT_EQ(model.maxRTShort.bars, (std::vector<int>{0, 29, 29, 19, 19, 5}));
  // Equal calls: the larger RT-Sum first.
  EXPECT_EQ(Column(model.maxCallsShort, ColMethod),
            (Strings{"Helper", "Add", "Grow", "Mul", "Functions", "Run"}));
  EXPECT_EQ(Column(model.maxRTChildShort, ColMethod),
            (Strings{"Run", "Add", "Functions", "Mul", "Helper", "Grow"}));
  EXPECT_EQ(Column(model.maxRTChildShort, 5)[0], "95.24");
  // Full tables carry all 14 texts and the rank.
  EXPECT_EQ(model.maxRTFull.rows[2][0], "2");
  EXPECT_EQ(model.maxRTFull.rows[2][ColAvgRT], "750.000 \xC2\xB5s");
  EXPECT_FALSE(model.maxRTFull.shown[ColMinRT]);
}

TEST_F(DemoTables, GroupSumsLeaveOutTheWaitTime) {
  // Units: Calc 6 ms, Mevlor 4 ms (the wait time: takes a place, shows no row),
  // Util 2.5 ms, Main 2 ms. Each row names the group's most expensive member.
  ASSERT_EQ(model.units.RowCount(), 4);
  EXPECT_EQ(model.units.rows[1], (GridRow{"1", "Calc", "TCalc", "Mul", "6.000 ms", "57.14"}));
  EXPECT_EQ(model.units.rows[2], (GridRow{"2", "Util", "---", "Helper", "2.500 ms", "23.81"}));
  EXPECT_EQ(model.units.rows[3], (GridRow{"3", "Main", "TMain", "Run", "2.000 ms", "19.05"}));
  EXPECT_EQ(model.units.bars, (std::vector<int>{57, 24, 19}));
  // Classes: methods outside classes form none.
  EXPECT_EQ(Column(model.classes, ColMethod), (Strings{"Mul", "Run", "Grow"}));
  EXPECT_EQ(Column(model.classes, 5), (Strings{"57.14", "19.05", " 4.76"}));
}

TEST_F(DemoTables, DetailsSortCodes) {
  struct Case {
    int code;
    Strings methods;
  };
  const Case cases[] = {
      {2, {"Add", "Mul", "Run", "Functions", "Helper", "Grow"}},
      {3, {"Helper", "Add", "Mul", "Grow", "Run", "Functions"}},   // class, then method
      {4, {"Add", "Functions", "Grow", "Helper", "Mul", "Run"}},   // method, then class
      {6, {"Helper", "Add", "Grow", "Mul", "Functions", "Run"}},   // calls, then RT-Sum
      {8, {"Functions", "Run", "Mul", "Add", "Helper", "Grow"}},   // Av. RT, then RT-Sum
      {10, {"Functions", "Mul", "Add", "Helper", "Run", "Grow"}},  // RT-Sum, then reverse name
      {15, {"Run", "Add", "Mul", "Helper", "Grow", "Functions"}},  // % *
  };
  for (const Case& c : cases) EXPECT_EQ(DetailsMethods(c.code), c.methods) << c.code;
}

TEST_F(DemoTables, ReverseTogglesOnTheSameHeaderAndPersists) {
  ChooseDetailsSort(model, 10);
  EXPECT_FALSE(model.Reverse);
  ChooseDetailsSort(model, 10);
  EXPECT_TRUE(model.Reverse);
  ResultGrid grid = DetailsGrid(model, DetailsOrder(model, model.sortCode), model.Reverse);
  EXPECT_EQ(Column(grid, ColMethod), (Strings{"Grow", "Run", "Helper", "Add", "Mul", "Functions"}));
  ChooseDetailsSort(model, 6);
  EXPECT_TRUE(model.Reverse);
  EXPECT_EQ(model.sortCode, 6);
}

TEST_F(DemoTables, DetailsRowsAndOnePercentMark) {
  ResultGrid grid = DetailsGrid(model, DetailsOrder(model, 2), false);
  ASSERT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(grid.rows[0][ColRTSumChild], "RT-Sum *");
  EXPECT_EQ(grid.rows[1][0], "1");
  EXPECT_EQ(grid.rows[1][ColUnit], "Calc");
  EXPECT_EQ(grid.styles[1][ColMethod], TCellStyle::sgOnePercent);   // 28.57 %
  EXPECT_EQ(grid.styles[4][ColMethod], TCellStyle::sgNormal);       // wait: 0.00 %
  EXPECT_EQ(grid.styles[1][ColAvgRT], TCellStyle::sgNormal);        // no history
  EXPECT_FALSE(grid.shown[ColMinRT]);
  EXPECT_TRUE(grid.shown[ColAvgRT]);
}

TEST_F(DemoTables, StartPointsLargestRTSumChildFirst) {
  EXPECT_EQ(Column(model.startPoints, ColMethod), (Strings{"Run", "Functions", "Grow"}));
  EXPECT_EQ(model.startPoints.rows[1][0], "1");
}

TEST(TiesTest, CompleteTiesByTable) {
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("ties/prog.txt")), kLoadOk);
  // Equal keys are never swapped: read from the end the ranking shows reverse
  // name order; the Details table shows complete ties in name order, or reversed
  // for the codes whose secondary key is the reversed name order.
  EXPECT_EQ(Column(model.maxRTShort, ColUnit), (Strings{"E", "D", "C", "B", "A"}));
  EXPECT_EQ(Column(model.maxCallsShort, ColUnit), (Strings{"E", "D", "C", "B", "A"}));
  auto units = [&](int code) {
    return Column(DetailsGrid(model, DetailsOrder(model, code), false), ColUnit);
  };
  EXPECT_EQ(units(6), (Strings{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(units(8), (Strings{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(units(10), (Strings{"E", "D", "C", "B", "A"}));
  EXPECT_EQ(units(14), (Strings{"E", "D", "C", "B", "A"}));
  // Units with equal sums: twelve places at most, ties as the sort leaves them.
  EXPECT_EQ(Column(model.units, ColUnit), (Strings{"E", "D", "C", "B", "A"}));
}

}  // namespace
}  // namespace kv
