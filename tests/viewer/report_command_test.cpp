/*
 * Runs the report command in-process and checks its exact terminal text, exit codes, error
 * messages and written files. Report collects the command's output and error streams as strings
 * alongside its code. Fixtures come from the data directory, and written files go to a per-test
 * temporary directory through PathOf, PutFile and FileBytes. The lock tests point XDG_RUNTIME_DIR
 * at that directory, so a CrossProcessLock the test takes is the one the command waits for. SetUp
 * must set the variable before any report runs, and TearDown must restore it before the base class
 * removes the directory.
 */
#include "cli/report_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/cross_process_lock.h"

#include "tests/common/temp_dir.h"

namespace kv {
namespace {

// Fixture paths are built from the compile-time KV_TEST_DATA_DIR, so the tests do not depend on
// the working directory.
std::string Data(const std::string& name) { return std::string(KV_TEST_DATA_DIR) + "/" + name; }

struct Result {
  int code;
  std::string out, err;
};

// The default lock timeout is kLoadLockTimeoutMs; only the lock test passes short or long values
// to force a give-up or a wait.
Result Report(std::vector<std::string> args, int lockTimeoutMs = kLoadLockTimeoutMs) {
  std::ostringstream out, err;
  int code = RunReportCommand(args, out, err, lockTimeoutMs);
  return {code, out.str(), err.str()};
}

class ReportCommandTest : public testing::TempDirTest {};

TEST_F(ReportCommandTest, Help) {
  Result r = Report({"--help"});
  EXPECT_EQ(r.code, kReportOk);
  EXPECT_NE(r.out.find("Usage: korvantis-cli report RESULTS.txt"), std::string::npos);
}

TEST_F(ReportCommandTest, SummaryPagesAligned) {
  Result r = Report({Data("demo/prog.txt"), "--locale", "C"});
  ASSERT_EQ(r.code, kReportOk) << r.err;
  // Skip the first line: it names the absolute path of the fixture.
  std::string body = r.out.substr(r.out.find('\n') + 1);
  // Only the first page is compared, up to the next page header. Percentages are shares of the
  // 10.500 ms total: 3.000 / 10.5 = 28.57, 2.000 / 10.5 = 19.05, 0.5 / 10.5 = 4.76. The wait-time
  // row shows 0.00 because wait time is listed apart from Total RT.
  EXPECT_EQ(body.substr(0, body.find("\n[Max Calls-G]")),
            "Run 1 (runs 1 to 1)   Comment: demo run\n"
            "  CPU: 1000 MHz / Total RT: 10.500 ms  ( + Wait time: 4.000 ms )\n"
            "\n"
            "[Max RT-G] This page shows the methods, that used the most  runtime\n"
            "No  Unit    Class    Method         RT-Sum      %\n"
            " 1  Mevlor  Waiting  Functions    4.000 ms   0.00\n"
            " 2  Calc    TCalc    Mul          3.000 ms  28.57\n"
            " 3  Calc    TCalc    Add          3.000 ms  28.57\n"
            " 4  Main    TMain    Run          2.000 ms  19.05\n"
            " 5  Util    ---      Helper       2.000 ms  19.05\n"
            " 6  Util    TList    Grow       500.000 \xC2\xB5s   4.76\n");
  EXPECT_NE(r.out.find("[RT-Units]"), std::string::npos);
  EXPECT_TRUE(r.err.empty()) << r.err;
}

// With --cycles the times are raw cycle counts. At the fixture's 1000 MHz, Helper's 2000000 cycles
// are the 2.000 ms of the summary, and 2000000 / 20 calls gives the 100000 average.
TEST_F(ReportCommandTest, DetailsSortedInCyclesWithMinMax) {
  Result r = Report({Data("demo/prog.txt"), "--locale", "C", "--page", "details", "--sort", "6",
                     "--cycles", "--minmax"});
  ASSERT_EQ(r.code, kReportOk) << r.err;
  std::string table = r.out.substr(r.out.find("[Details]"));
  table = table.substr(table.find('\n') + 1);
  // Methods of at least 1 % carry the window's purple frame as a mark.
  EXPECT_EQ(table.substr(0, table.find('\n', table.find('\n', table.find('\n') + 1) + 1) + 1),
            "Method marked [1 %]: Method uses more than 1 % of total RT\n"
            "Run  Unit    Class    Method            %  Calls    MinRT   Av. RT    MaxRT   RT-Sum   "
            "MinRT *  Av. RT *  Max-RT *  RT-Sum *    % *\n"
            "  1  Util    ---      Helper [1 %]  19.05     20    90000   100000   110000  2000000     "
            "90000    100000    110000   2000000  19.05\n");
}

TEST_F(ReportCommandTest, CallGraphAndCriticalPath) {
  Result r = Report({Data("demo/prog.txt"), "--locale", "C", "--callgraph", "Main.TMain.Run",
                     "--critical-path"});
  ASSERT_EQ(r.code, kReportOk) << r.err;
  // Asking for a call graph alone suppresses the default pages.
  EXPECT_EQ(r.out.find("[Max RT-G]"), std::string::npos);  // no pages unless asked
  std::string graph = r.out.substr(r.out.find("Calling Procedures"));
  // Run has no callers, so the caller list reads (none). The critical path follows the recursive
  // Helper and is cut after ten entries with the etc. line.
  EXPECT_EQ(graph,
            "Calling Procedures (times: this method in the calls from each caller):\n"
            "  (none)\n"
            "Called Procedures (times: each callee in the calls from this method):\n"
            "Calls  Unit  Class  Method      Time\n"
            "   10  Calc  TCalc  Add     5.000 ms\n"
            "    4  Calc  TCalc  Mul     3.000 ms\n"
            "\n[Critical Path]\n"
            "  1. Main.TMain.Run\n"
            "  2. Calc.TCalc.Add\n"
            "  3. Util.---.Helper (Called recursive)\n"
            "  4. Util.---.Helper (Called recursive)\n"
            "  5. Util.---.Helper (Called recursive)\n"
            "  6. Util.---.Helper (Called recursive)\n"
            "  7. Util.---.Helper (Called recursive)\n"
            "  8. Util.---.Helper (Called recursive)\n"
            "  9. Util.---.Helper (Called recursive)\n"
            "  10. Util.---.Helper (Called recursive)\n"
            "  etc., etc., etc.\n");
  // Routines outside classes can be named without the class.
  EXPECT_EQ(Report({Data("demo/prog.txt"), "--callgraph", "util.helper"}).code, kReportOk);
  // An unknown name and a file without call-graph data both give kReportNoMethod; only the message
  // tells them apart.
  Result missing = Report({Data("demo/prog.txt"), "--callgraph", "No.Such.Method"});
  EXPECT_EQ(missing.code, kReportNoMethod);
  EXPECT_NE(missing.err.find("no method \"No.Such.Method\" in run 1"), std::string::npos);
  Result noData = Report({Data("runs/prog.txt"), "--callgraph", "U.One"});
  EXPECT_EQ(noData.code, kReportNoMethod);
  EXPECT_NE(noData.err.find("No data for CallGraph generated"), std::string::npos);
}

TEST_F(ReportCommandTest, RunsHistoryAndCsv) {
  // --previous steps back one run from --run 3, so the header names run 2.
  Result run = Report({Data("runs/prog.txt"), "--run", "3", "--previous", "--page", "details"});
  ASSERT_EQ(run.code, kReportOk) << run.err;
  EXPECT_NE(run.out.find("Run 2 (runs 1 to 5)"), std::string::npos);

  // Sort code 17 needs a history file; the error cases below show it rejected without --history.
  Result history = Report({Data("demo/prog.txt"), "--history", Data("demo/prog.hst"), "--page",
                           "details", "--sort", "17", "--csv", PathOf("d"),
                           "--save-history", PathOf("saved")});
  ASSERT_EQ(history.code, kReportOk) << history.err;
  EXPECT_NE(history.out.find("2.000 ms [faster]"), std::string::npos);
  EXPECT_NE(history.out.find("300.000 \xC2\xB5s [slower]"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(PathOf("saved.hst")));
  // The CSV holds the values, not the terminal's marks.
  std::string csv = FileBytes(PathOf("d.csv"));
  // Takes the second CRLF-terminated line, which is the first data row after the header. Times are
  // split into a number field and a unit field, as in 2.000;ms.
  EXPECT_EQ(csv.substr(csv.find("\r\n") + 2, csv.find("\r\n", csv.find("\r\n") + 2) - csv.find("\r\n") - 2),
            "1;Main;TMain;Run;19.05;1;2.000;ms;2.000;ms;10.000;ms;10.000;ms;95.24");
  // Existing files are kept unless --force.
  Result again = Report({Data("demo/prog.txt"), "--csv", PathOf("d.csv")});
  EXPECT_EQ(again.code, kReportWriteFailed);
  EXPECT_NE(again.err.find("exists already"), std::string::npos);
  EXPECT_EQ(Report({Data("demo/prog.txt"), "--csv", PathOf("d.csv"), "--force"}).code, kReportOk);
  EXPECT_NE(FileBytes(PathOf("d.csv")), csv);  // now the Details in name order
}

TEST_F(ReportCommandTest, ErrorsBecomeMessagesAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* text;
  };
  // old, fifo and calls each get .tx2 and .tx3 companion files; lone.txt is empty and has none.
  PutFile(PathOf("old.txt"), "1;U;C;M;50.00;2;10;20;30;40;50;60;70;80;50.00;\r\n");
  PutFile(PathOf("old.tx2"), "1;1000;MINMAXON;CALLGRON;;\r\n");
  PutFile(PathOf("old.tx3"), "1,u.pas;1\r\n");
  PutFile(PathOf("lone.txt"), "");
  PutFile(PathOf("bad.hst"), "a,b\r\n");
  // Opening a FIFO for reading blocks until a writer appears, so this case also shows the command
  // rejects it without hanging the test.
  ASSERT_EQ(::mkfifo(PathOf("fifo.txt").c_str(), 0600), 0);
  PutFile(PathOf("fifo.tx2"), "1;1000;MINMAXON;CALLGRON;;\r\n");
  PutFile(PathOf("fifo.tx3"), "1,u.pas;1\r\n");
  PutFile(PathOf("calls.txt"), "1;U;C;M;50.00;two;10;20;30;40;50;60;70;80;50.00;7;0;0;\r\n");
  PutFile(PathOf("calls.tx2"), "1;1000;MINMAXON;CALLGRON;;\r\n");
  PutFile(PathOf("calls.tx3"), "1,u.pas;1\r\n");
  const Case cases[] = {
      {{}, kReportUsage, "name the result file"},
      {{Data("demo/prog.txt"), "--bogus", "1"}, kReportUsage, "unknown option --bogus"},
      {{Data("demo/prog.txt"), "--sort", "16"}, kReportUsage, "unknown sort code"},
      {{Data("demo/prog.txt"), "--sort", "17"}, kReportUsage, "need --history"},
      {{Data("demo/prog.txt"), "--run"}, kReportUsage, "needs a value"},
      {{Data("demo/prog.txt"), "--speed-index", "0", "--mhz", "2000"}, kReportUsage,
       "Wrong value for OTHER computers speed index"},
      {{Data("demo/prog.txt"), "--speed-index", "100", "--mhz", "59"}, kReportUsage,
       "Wrong value for Speed"},
      {{Data("demo/prog.txt"), "--locale", "xx_NOPE"}, kReportUsage, "unknown locale"},
      {{PathOf("none.txt")}, kReportLoadFailed, "no such result file"},
      {{PathOf("lone.txt")}, kReportLoadFailed, "cannot read"},
      {{PathOf("old.txt")}, kReportLoadFailed, "Error, result file from version < 13.0"},
      {{PathOf("fifo.txt")}, kReportLoadFailed, "fifo.txt: Error, fifo.txt is not a regular file\n"},
      {{PathOf("calls.txt")}, kReportLoadFailed,
       "calls.txt: Error in calls.txt, line 1, field 6: not a call count or no ';' after it\n"},
      {{Data("demo/prog.txt"), "--history", PathOf("bad.hst")}, kReportLoadFailed,
       "Error in History File"},
      {{Data("demo/prog.txt"), "--csv", PathOf("no/dir/x.csv")}, kReportWriteFailed,
       "cannot create"},
  };
  // Each case needs both the exact exit code and its text somewhere in the error output.
  for (const Case& c : cases) {
    Result r = Report(c.args);
    EXPECT_EQ(r.code, c.code) << c.text;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
  }
}

// The lock around result files lives in a directory of this test's own.
class ReportLockTest : public testing::TempDirTest {
 protected:
  // The previous value is saved before it is overwritten, so TearDown can restore it, or unset it
  // if there was none, and later tests see the original environment.
  void SetUp() override {
    TempDirTest::SetUp();
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadValue_ = old != nullptr;
    if (hadValue_) saved_ = old;
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadValue_) {
      ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    TempDirTest::TearDown();
  }
  // Holds the previous XDG_RUNTIME_DIR value; it is used only when hadValue_ is true.
  std::string saved_;
  bool hadValue_ = false;
};

TEST_F(ReportLockTest, WaitsForAWritingProgramAndGivesUpAfterTheTimeout) {
  const std::vector<std::string> args = {Data("demo/prog.txt"), "--locale", "C"};
  {
    // A profiled program writing its results the whole time.
    const CrossProcessLock writer(1000);
    ASSERT_TRUE(writer.Held());
    // The lock stays held for the whole 100 ms wait, so the command must give up with
    // kReportLocked and print nothing on its output.
    Result r = Report(args, 100);
    EXPECT_EQ(r.code, kReportLocked);
    EXPECT_EQ(r.err, "korvantis-cli report: Testee still storing results,\ntry later !\n");
    EXPECT_EQ(r.out, "");
  }

  // A writer that finishes while the report waits: the report goes on, and
  // lets go of the lock when it ends.
  auto writer = std::make_unique<CrossProcessLock>(1000);
  ASSERT_TRUE(writer->Held());
  // The lock is released 200 ms in, well inside the 60000 ms wait, so the report must wait and
  // then carry on. The join comes before the checks, so the writer is gone by then.
  std::thread finish([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    writer.reset();
  });
  Result r = Report(args, 60000);
  finish.join();
  EXPECT_EQ(r.code, kReportOk) << r.err;
  EXPECT_NE(r.out.find("[Max RT-G]"), std::string::npos);
  // Taking the lock again succeeds only if the report released it on exit.
  EXPECT_TRUE(CrossProcessLock(0).Held());

  // No usable lock file: nobody can be writing under it, so the report runs.
  ::setenv("XDG_RUNTIME_DIR", PathOf("missing/dir").c_str(), 1);
  // With the runtime directory pointing at a directory that does not exist, no lock file can be
  // made, and the report still runs instead of failing.
  EXPECT_EQ(Report(args, 100).code, kReportOk);
}

}  // namespace
}  // namespace kv
