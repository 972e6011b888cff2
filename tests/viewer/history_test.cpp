/*
 * Checks comparison of a loaded run against a history file. It covers the faster and slower marks
 * with their per-call change, sorting by that change, the error code for malformed history, and
 * the save-and-reload round trip. LoadWithHistory turns on FHistoryBearb and sets the history path
 * before loading the demo run. Method finds a record by method name and throws when there is none,
 * which gtest reports as a failure.
 */
#include <gtest/gtest.h>

#include "viewer/details_table.h"
#include "viewer/history_file.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using testing::Column;
using testing::DataFile;
using testing::LoadFirst;
using testing::RecordingNotifier;
using Strings = std::vector<std::string>;

class HistoryTest : public testing::TempDirTest {
 protected:
  int LoadWithHistory(const std::string& history) {
    model.settings.FHistoryBearb = true;
    model.settings.FHistoryPfad = history;
    return LoadFirst(model, notifier, DataFile("demo/prog.txt"));
  }
  const TMessDaten& Method(const std::string& name) {
    for (int i = 1; i <= model.N; ++i) {
      if (model.Record(i).Text(ColMethod) == name) return model.Record(i);
    }
    throw std::runtime_error("no method " + name);
  }
  RunModel model;
  RecordingNotifier notifier;
};

TEST_F(HistoryTest, MarksChangesAboveOnePercentScaledByCalls) {
  ASSERT_EQ(LoadWithHistory(DataFile("demo/prog.hst")), kLoadOk);
  EXPECT_TRUE(model.HistoryVorh);
  EXPECT_EQ(model.histsumme, 12100005);
  // 1 % of 14.5 ms (wait time still in) is 145,000 cycles.
  // Run: 3 ms per call before, 2 ms now: faster by 1 ms.
  EXPECT_EQ(Method("Run").diffVisuRT, TVergleich::ergSchneller);
  // Run has one call, so the 1 ms gain (1,000,000 cycles at 1000 MHz) is also its per-call change.
  EXPECT_DOUBLE_EQ(Method("Run").AvgChange(), 1000000);
  EXPECT_EQ(Method("Run").diffVisuRTCh, TVergleich::ergUnterschiedKlein);
  // Add: 200 µs per call before, at 10 calls 2 ms expected, 3 ms measured.
  EXPECT_EQ(Method("Add").diffVisuRT, TVergleich::ergLangsamer);
  // The 1 ms excess is 1,000,000 cycles, well above the 145,000 threshold; spread over 10 calls it
  // gives a per-call change of 100,000.
  EXPECT_DOUBLE_EQ(Method("Add").AvgChange(), 100000);
  EXPECT_EQ(Method("Add").diffVisuRTCh, TVergleich::ergUnterschiedKlein);
  // Mul: half the calls at the same average: unchanged.
  EXPECT_EQ(Method("Mul").diffVisuRT, TVergleich::ergUnterschiedKlein);
  EXPECT_DOUBLE_EQ(Method("Mul").AvgChange(), 0);
  // Helper: 100,000 cycles less than expected, under 1 %: unmarked, change kept.
  EXPECT_EQ(Method("Helper").diffVisuRT, TVergleich::ergUnterschiedKlein);
  // Helper's 100,000 cycles over 20 calls gives a per-call change of 5,000. The total stays under
  // the threshold, so the method is not marked.
  EXPECT_DOUBLE_EQ(Method("Helper").AvgChange(), 5000);
  EXPECT_TRUE(Method("Helper").used);
  EXPECT_FALSE(Method("Grow").used);

  ResultGrid grid = DetailsGrid(model, DetailsOrder(model, kSortByChange), false);
  // Sorting by change puts the largest per-call change first: Run (1,000,000), then Add (100,000),
  // then Helper (5,000).
  EXPECT_EQ(Column(grid, ColMethod),
            (Strings{"Run", "Add", "Helper", "Functions", "Mul", "Grow"}));
  // Going by the column order above, styles[1] is Run's row and styles[2] is Add's.
  EXPECT_EQ(grid.styles[1][ColAvgRT], TCellStyle::sgFaster);
  EXPECT_EQ(grid.styles[2][ColAvgRT], TCellStyle::sgSlower);
  EXPECT_EQ(grid.styles[2][ColAvgRTChild], TCellStyle::sgNormal);
  // The full rankings carry the marks too.
  EXPECT_EQ(model.maxRTFull.rows[2][ColMethod], "Mul");
  EXPECT_EQ(model.maxRTFull.styles[3][ColAvgRT], TCellStyle::sgSlower);  // Add
}

TEST_F(HistoryTest, MalformedOrMissingHistory) {
  PutFile(PathOf("short.hst"), "Main,TMain,Run,1,3000000\r\n");
  // A line with five fields is refused, and the load reports kLoadHistoryError.
  EXPECT_EQ(LoadWithHistory(PathOf("short.hst")), kLoadHistoryError);
  EXPECT_EQ(model.statusText, " Error at file access");
  PutFile(PathOf("zero.hst"), "Main,TMain,Run,0,3000000,1\r\n");
  // A call count of 0 is refused, as is a word in a numeric field.
  EXPECT_EQ(LoadWithHistory(PathOf("zero.hst")), kLoadHistoryError);
  PutFile(PathOf("word.hst"), "Main,TMain,Run,1,lots,1\r\n");
  EXPECT_EQ(LoadWithHistory(PathOf("word.hst")), kLoadHistoryError);
  // A history file that does not exist is silently not compared.
  EXPECT_EQ(LoadWithHistory(PathOf("none.hst")), kLoadOk);
  EXPECT_FALSE(model.HistoryVorh);
}

TEST_F(HistoryTest, NoComparisonWhileEmulating) {
  model.settings.CorrMHZ = 2000;
  // Once a clock rate is set for emulation, the history file is not compared even though it
  // exists.
  ASSERT_EQ(LoadWithHistory(DataFile("demo/prog.hst")), kLoadOk);
  EXPECT_FALSE(model.HistoryVorh);
}

TEST_F(HistoryTest, SavesFileValuesAndComparesEqualWithItself) {
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt")), kLoadOk);
  const std::string file = HistoryFileName(PathOf("saved"));
  EXPECT_EQ(file, PathOf("saved.hst"));
  // The extension is added only when the name lacks it, and the check ignores case.
  EXPECT_EQ(HistoryFileName("x.HsT"), "x.HsT");
  ASSERT_EQ(SaveHistory(model, file), 0);
  // Each line holds unit, class, method, calls, WertCompRT and WertCompRTCh; Add's 3,000,000 and
  // 5,000,000 are the values the loader test reads for it.
  EXPECT_EQ(FileBytes(file),
            "Calc,TCalc,Add,10,3000000,5000000\r\n"
            "Calc,TCalc,Mul,4,3000000,3000000\r\n"
            "Main,TMain,Run,1,2000000,10000000\r\n"
            "Mevlor,Waiting,Functions,2,4000000,4000000\r\n"
            "Util,---,Helper,20,2000000,2000000\r\n"
            "Util,TList,Grow,10,500000,500000\r\n");
  // Compared with its own saved values, every method has a history entry and none is marked.
  ASSERT_EQ(LoadWithHistory(file), kLoadOk);
  for (int i = 1; i <= model.N; ++i) {
    EXPECT_TRUE(model.Record(i).used);
    EXPECT_EQ(model.Record(i).diffVisuRT, TVergleich::ergUnterschiedKlein);
  }
  // A directory that does not exist makes SaveHistory return a nonzero result.
  EXPECT_NE(SaveHistory(model, PathOf("no/such/dir.hst")), 0);
}

}  // namespace
}  // namespace kv
