#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "viewer/details_table.h"
#include "viewer/rankings.h"
#include "viewer/saturating.h"
#include "viewer/shell_sort.h"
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

class GroupKeyTest : public testing::TempDirTest {};

TEST_F(GroupKeyTest, ClassKeysJoinUnitAndClass) {
  // "AB" + "C" and "A" + "BC" make the same class key: one class, one sum.
  PutFile(PathOf("p.tx2"), "1;1000;MINMAXOFF;CALLGRON;;\r\n");
  PutFile(PathOf("p.tx3"), "1,a.pas;1\r\n");
  PutFile(PathOf("p.txt"),
          "+1;AB;C;X;50.00;1;0;3000;0;3000;0;3000;0;3000;50.00;1;0;0;\r\n"
          "+1;A;BC;Y;50.00;1;0;2000;0;2000;0;2000;0;2000;50.00;2;0;0;\r\n");
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, PathOf("p.txt")), kLoadOk);
  ASSERT_EQ(model.classes.RowCount(), 2);
  EXPECT_EQ(model.classes.rows[1], (GridRow{"1", "AB", "C", "X", "5.000 \xC2\xB5s", "100.00"}));
  EXPECT_EQ(model.units.RowCount(), 3);
}

TEST(RankingSizeTest, TwelveRowsAtMost) {
  RunModel model;
  RecordingNotifier notifier;
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("graph/prog.txt")), kLoadOk);
  ASSERT_GT(model.N, 12);
  for (const ResultGrid* g : {&model.maxRTShort, &model.maxCallsShort, &model.maxRTChildShort,
                              &model.maxRTFull, &model.maxCallsFull, &model.maxRTChildFull}) {
    EXPECT_EQ(g->RowCount(), 13);
  }
  EXPECT_EQ(model.maxRTShort.rows[12][0], "12");
}

// The unit and class sums as the steps spell them out, with the plain shell
// sort on text keys: rows "unit.class.method total", largest total first.
Strings LiteralGroupSums(const RunModel& m, bool classes) {
  const int n = m.N;
  std::vector<std::string> key(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const TMessDaten& r = m.Record(i);
    key[i] = !classes ? ToUpperAscii(r.Text(ColUnit))
             : r.Text(ColClass) == "---" ? "---"
                                         : ToUpperAscii(r.Text(ColUnit) + r.Text(ColClass));
  }
  auto rt = [&](int i) { return m.Record(i).Value(ColRTSum); };
  std::vector<int32_t> index(static_cast<std::size_t>(n));
  std::iota(index.begin(), index.end(), 1);
  ShellSort(index, 0, n - 1, [&](int a, int b) {
    return key[a] > key[b] || (key[a] == key[b] && rt(a) > rt(b));
  });
  int lo = 0;
  while (classes && lo < n && key[index[lo]] == "---") ++lo;
  std::vector<int64_t> summe(static_cast<std::size_t>(n) + 1, 0);
  int groups = 0, representative = 0;
  for (int pos = n - 1; pos >= lo; --pos) {
    if (representative == 0 || key[index[pos]] != key[representative]) {
      representative = index[pos];
      ++groups;
    }
    summe[representative] = SaturatingAdd(summe[representative], TruncToInt64(rt(index[pos])));
  }
  ShellSort(index, lo, n - 1, [&](int a, int b) { return summe[a] > summe[b]; });
  Strings rows;
  for (int taken = 1; taken <= std::min(12, groups); ++taken) {
    const TMessDaten& r = m.Record(index[n - taken]);
    if (r.Text(ColClass) == "Waiting" && r.Text(ColMethod) == "Functions" &&
        r.Text(ColUnit).find("Mevlor") != std::string::npos) {
      continue;
    }
    rows.push_back(r.Text(ColUnit) + "." + r.Text(ColClass) + "." + r.Text(ColMethod) + " " +
                   m.fmt.Time(static_cast<double>(summe[index[n - taken]])));
  }
  return rows;
}

Strings GroupRows(const ResultGrid& grid) {
  Strings rows;
  for (int r = 1; r < grid.RowCount(); ++r) {
    rows.push_back(grid.rows[r][1] + "." + grid.rows[r][2] + "." + grid.rows[r][3] + " " +
                   grid.rows[r][4]);
  }
  return rows;
}

// The sums take shortcuts where the sort's handling of equal keys cannot show;
// whatever the keys, the rows must be those of the literal steps.
TEST(GroupSumsTest, SameRowsAsTheLiteralSteps) {
  struct Case {
    const char* what;
    int units, classes;
    int64_t rtRange;  // RT-Sums are drawn from 0..rtRange-1, times a step
    int64_t rtStep;
  };
  const Case cases[] = {
      {"no equal sums", 30, 8, 1000000000, 1},
      {"many equal RT-Sums", 30, 8, 4, 1000},
      {"equal group totals", 6, 3, 2, 1000},
      {"one unit", 1, 1, 1000, 1},
      {"totals beyond 64 bits", 4, 3, 1000, INT64_MAX / 1000},
  };
  std::mt19937_64 rng(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunModel model;
    model.fmt.options.cycleMode = true;
    model.fmt.number = NumberFormat{"", ".", ""};
    model.N = 300;
    model.records.resize(static_cast<std::size_t>(model.N) + 1);
    for (int i = 1; i <= model.N; ++i) {
      TMessDaten& r = model.Record(i);
      const int unit = static_cast<int>(rng() % static_cast<uint64_t>(c.units));
      const int klass = static_cast<int>(rng() % static_cast<uint64_t>(c.classes + 1));
      // Letter case and "---" vary: keys compare in upper case, "---" forms no class.
      r.Text(ColUnit) = (unit % 2 ? "unit" : "UNIT") + std::to_string(unit / 2);
      r.Text(ColClass) = klass == 0 ? "---" : "TClass" + std::to_string(klass);
      r.Text(ColMethod) = "M" + std::to_string(i);
      r.Value(ColRTSum) = static_cast<double>(static_cast<int64_t>(rng() % static_cast<uint64_t>(c.rtRange)) * c.rtStep);
    }
    model.records[7].Text(ColUnit) = "Mevlor";
    model.records[7].Text(ColClass) = "Waiting";
    model.records[7].Text(ColMethod) = "Functions";
    FillRankings(model);
    EXPECT_EQ(GroupRows(model.units), LiteralGroupSums(model, false));
    EXPECT_EQ(GroupRows(model.classes), LiteralGroupSums(model, true));
  }
}

// Start points with distinct RT-Sum * are listed by that key alone; equal keys
// take the ranking's sort. Either way the rows follow the sorted index.
TEST(StartPointsTest, FollowTheRankingSortWithAndWithoutEqualKeys) {
  for (int64_t range : {1000000, 3}) {
    SCOPED_TRACE(range);
    std::mt19937_64 rng(5);
    RunModel model;
    model.callGraphData = true;
    model.N = 200;
    model.records.resize(static_cast<std::size_t>(model.N) + 1);
    for (int i = 1; i <= model.N; ++i) {
      TMessDaten& r = model.Record(i);
      r.Text(ColMethod) = "M" + std::to_string(i);
      r.Value(ColRTSumChild) = static_cast<double>(rng() % static_cast<uint64_t>(range));
      r.StartProc = rng() % 3 == 0;
    }
    SortIndexForRanking(model, RankingKey::RTSumChild);
    Strings expected;
    for (int pos = model.N - 1; pos >= 0; --pos) {
      const TMessDaten& r = model.Record(model.index[pos]);
      if (r.StartProc) expected.push_back(r.Text(ColMethod));
    }
    FillStartPoints(model);
    EXPECT_EQ(Column(model.startPoints, ColMethod), expected);
  }
}

}  // namespace
}  // namespace kv
