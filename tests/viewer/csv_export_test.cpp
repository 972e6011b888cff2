/*
 * Checks CSV export of result grids against golden files byte for byte, plus the short unit table
 * and a target path that cannot be written. Grids are built with DetailsGrid over a loaded demo
 * run. ExportGrid writes a grid to disk and returns 0 on success, while GridCsv returns the same
 * text as a string.
 */
#include <gtest/gtest.h>

#include "viewer/details_table.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using testing::DataFile;
using testing::LoadFirst;
using testing::RecordingNotifier;

class CsvExportTest : public testing::TempDirTest {
 protected:
  // Compares with a golden file; on a mismatch leaves <golden>.actual beside it.
  void ExpectGolden(const std::string& written, const std::string& golden) {
    std::string expected = FileBytes(DataFile(golden));
    if (written != expected) {
      // The .actual file is written beside the golden file so the two can be diffed; ADD_FAILURE
      // marks the test failed but lets it run on.
      PutFile(DataFile(golden) + ".actual", written);
      ADD_FAILURE() << "CSV differs from " << golden << "; see " << golden << ".actual";
    }
  }
  RunModel model;
  RecordingNotifier notifier;
};

TEST_F(CsvExportTest, DetailsInAutomaticUnitsByteForByte) {
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt")), kLoadOk);
  ResultGrid grid = DetailsGrid(model, DetailsOrder(model, 2), false);
  ASSERT_EQ(ExportGrid(grid, PathOf("details.csv")), 0);
  ExpectGolden(FileBytes(PathOf("details.csv")), "demo/details.csv");
}

TEST_F(CsvExportTest, CycleModeHasNoUnitColumnsAndMinMaxFollowTheSwitch) {
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt"), 1, true), kLoadOk);
  ResultGrid grid = DetailsGrid(model, DetailsOrder(model, 10), false);
  grid.ShowMinMax(true, false);
  ASSERT_EQ(ExportGrid(grid, PathOf("cycles.csv")), 0);
  ExpectGolden(FileBytes(PathOf("cycles.csv")), "demo/details_cycles.csv");
}

TEST_F(CsvExportTest, ShortTablesAndFixedSeconds) {
  model.fmt.options.unitMode = TimeUnitMode::Seconds;
  model.fmt.options.decimals = 2;
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt")), kLoadOk);
  // The fixed "s" unit has no trailing blank; it still gets its own column.
  EXPECT_EQ(GridCsv(model.units),
            "No;Unit;Class;Method;Unit-Sum; t;%\r\n"
            "1;Calc;TCalc;Mul;0.01;s;57.14\r\n"
            "2;Util;---;Helper;0.00;s;23.81\r\n"
            "3;Main;TMain;Run;0.00;s;19.05\r\n");
}

TEST_F(CsvExportTest, UnwritableTargetIsReported) {
  ResultGrid grid(DetailsHeader());
  // A missing directory makes ExportGrid return -1 instead of throwing.
  EXPECT_EQ(ExportGrid(grid, PathOf("missing/dir/x.csv")), -1);
  // A grid with only a header still produces its header line.
  EXPECT_EQ(GridCsv(grid), "Run;Unit;Class;Method;%;Calls;MinRT;Av. RT;MaxRT;RT-Sum;MinRT *;"
                           "Av. RT *;Max-RT *;RT-Sum *;% *\r\n");
}

}  // namespace
}  // namespace kv
