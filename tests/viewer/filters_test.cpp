#include <gtest/gtest.h>

#include "viewer/method_filters.h"
#include "viewer_fixture.h"

namespace kv {
namespace {

using testing::Column;
using testing::DataFile;
using testing::LoadFirst;
using testing::Names;
using testing::RecordingNotifier;
using Strings = std::vector<std::string>;

class FilterTest : public testing::TempDirTest {
 protected:
  // At 2000 MHz: Short averages 19,999 cycles, Keep 20,000; Kept (65500) is short
  // but never filtered; Caller calls all three.
  void SetUp() override {
    TempDirTest::SetUp();
    PutFile(PathOf("p.tx2"), "1;2000;MINMAXOFF;CALLGRON;;\r\n");
    PutFile(PathOf("p.tx3"), "1,a.pas;1\r\n");
    PutFile(PathOf("p.txt"),
            "+1;A;---;Caller;50.00;1;0;100000;0;100000;0;159999;0;159999;50.00;4;0;3;"
            "1;1;19999;2;1;20000;65500;1;10;\r\n"
            "1;A;---;Short;10.00;1;0;19999;0;19999;0;19999;0;19999;10.00;1;1;4;1;19999;0;\r\n"
            "1;A;---;Keep;10.00;1;0;20000;0;20000;0;20000;0;20000;10.00;2;1;4;1;20000;0;\r\n"
            "1;B;---;Kept;1.00;1;0;10;0;10;0;10;0;10;1.00;65500;1;4;1;10;0;\r\n");
  }
  RunModel model;
  RecordingNotifier notifier;
};

TEST_F(FilterTest, ShortMethodsGoAndTheirEntriesPointAtThePlaceholder) {
  model.settings.ignoriere = 10;
  ASSERT_EQ(LoadFirst(model, notifier, PathOf("p.txt")), kLoadOk);
  EXPECT_EQ(Names(model, 1, model.N), (Strings{"A.---.Caller", "A.---.Keep", "B.---.Kept"}));
  const TMessDaten& caller = model.Record(1);
  ASSERT_EQ(caller.anzcalling, 3);
  EXPECT_EQ(model.Callees(caller)[0].nr, kFilteredProc);
  EXPECT_EQ(model.Callees(caller)[1].nr, 2);
  EXPECT_EQ(model.Callees(caller)[2].nr, 3);
  const TMessDaten& placeholder = model.Record(kFilteredProc);
  EXPECT_EQ(placeholder.Text(ColUnit) + placeholder.Text(ColClass) + placeholder.Text(ColMethod),
            "-procedurefilteredout");
  EXPECT_EQ(placeholder.anzcalling, 0);
  // Rankings and totals were taken before the filter.
  EXPECT_EQ(model.maxRTShort.RowCount(), 5);
  EXPECT_EQ(model.rtsumme, 140009);
  EXPECT_DOUBLE_EQ(model.Record(2).NamePosition(), 2);
  // Start points come from the records left.
  EXPECT_EQ(Column(model.startPoints, ColMethod), (Strings{"Caller"}));
  EXPECT_NE(std::find(notifier.progress.begin(), notifier.progress.end(),
                      " Deleting methods filtered out"),
            notifier.progress.end());
}

TEST_F(FilterTest, NameFilter) {
  struct Case {
    const char* filter;
    Strings kept;
  };
  const Case cases[] = {
      {"kee*", {"A.---.Keep", "B.---.Kept"}},   // start, any case; 65500 stays
      {"*EEP", {"A.---.Keep", "B.---.Kept"}},   // anywhere
      {"*ort", {"A.---.Short", "B.---.Kept"}},
      {"Sh", {"A.---.Short", "B.---.Kept"}},
      {"ort", {"B.---.Kept"}},                  // without '*' only at the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    model.settings.NamensFilter = true;
    model.settings.FilterName = c.filter;
    ASSERT_EQ(LoadFirst(model, notifier, PathOf("p.txt")), kLoadOk);
    EXPECT_EQ(Names(model, 1, model.N), c.kept);
  }
  // The caller of a filtered method keeps its list, rewritten.
  model.settings.FilterName = "*all";
  ASSERT_EQ(LoadFirst(model, notifier, PathOf("p.txt")), kLoadOk);
  const TMessDaten& caller = model.Record(1);
  EXPECT_EQ(model.Callees(caller)[0].nr, kFilteredProc);
  EXPECT_EQ(model.Callees(caller)[1].nr, kFilteredProc);
  EXPECT_EQ(model.Callees(caller)[2].nr, 2);
}

TEST(EmulationTest, ScalesTimesAndShowsTheOtherClock) {
  RunModel model;
  RecordingNotifier notifier;
  model.settings.CorrMHZ = 2000;
  model.settings.CorrConst = 200;
  model.settings.emulationFactor = 2;  // speed index 200 against a local 100
  ASSERT_EQ(LoadFirst(model, notifier, DataFile("demo/prog.txt")), kLoadOk);
  EXPECT_EQ(model.CPUArt, "  CPU: 1000 MHz (emulating 2000 MHz) /");
  // Twice the cycles at twice the clock: the same microseconds.
  const TMessDaten& add = model.Record(1);
  EXPECT_DOUBLE_EQ(add.Value(ColRTSum), 6000000);
  EXPECT_EQ(model.CellText(1, ColRTSum), "3.000 ms");
  EXPECT_EQ(add.WertCompRT, 3000000);
  EXPECT_EQ(model.CellText(1, ColPercent), "28.57");
  EXPECT_EQ(model.rtsumme, 21000000);
  EXPECT_EQ(model.waitTime, 8000000);

  // Clock only, no factor: times stay, their text follows the other clock.
  RunModel clockOnly;
  clockOnly.settings.CorrMHZ = 500;
  ASSERT_EQ(LoadFirst(clockOnly, notifier, DataFile("demo/prog.txt")), kLoadOk);
  EXPECT_EQ(clockOnly.CellText(1, ColRTSum), "6.000 ms");
  EXPECT_EQ(clockOnly.rtsumme, 10500000);
}

}  // namespace
}  // namespace kv
