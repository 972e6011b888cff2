/*
 * Checks the result files ProfAppendResults writes beside the program: the run header in prog.tx2,
 * a line per measured routine in prog.txt, never-called routines in prog.nev, sources in prog.tx3,
 * deactivated routines in prog.swo and dated backup copies. Times come from the simulated clock
 * through CoreTest's Enter, Work and Exit, so every value is an exact cycle count. A prog.txt line
 * holds run, unit, class and method, own share, calls, own minimum, average, maximum and sum, the
 * same four including callees, total share, routine number, then callers and callees, each as a
 * count followed by number, calls and time.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <thread>

#include "runtime/result_writer.h"
#include "tests/runtime/files_fixture.h"

namespace kv {
namespace {

constexpr const char* kList =
    "1,Mevlor-Application.Process/HandleMessages;/out/Mevlor.pas;357\r\n"
    "2,Unit1-TForm1.Button1Click;/src/Unit1.pas;10\r\n"
    "3,Unit1-Tidy;/src/Unit1.pas;20\r\n"
    "4,Helpers-TList.Add;/src/Helpers.pas;5\r\n"
    "5,Unit1-Never;/src/Unit1.pas;30\r\n";

class ResultFiles : public FilesTest {
 protected:
  // 2 calls 3 once and 4 twice.
  static void RunScenario(std::uint32_t stamp) {
    // Routine 2 spends 100 + 20 + 40 = 160 cycles itself and 250 with its callees; routine 3 takes
    // 50 and routine 4 takes 30 and 10.
    Enter(2, nullptr, stamp);
    Work(100);
    Enter(3, nullptr, stamp);
    Work(50);
    Exit(3);
    Work(20);
    Enter(4, nullptr, stamp);
    Work(30);
    Exit(4);
    Enter(4, nullptr, stamp);
    Work(10);
    Exit(4);
    Work(40);
    Exit(2);
  }
};

TEST_F(ResultFiles, WholeRunWithCallGraphAndMinima) {
  WriteIni("MINIMAX=1\r\nPROFDATE=100\r\n");
  WriteList(kList);
  Start();
  ProfSetCommentA("first run");
  RunScenario(100);
  ProfAppendResults(true);
  // MINIMAX and the call graph show as MINMAXON and CALLGRON, and the comment set before the run
  // ends the header.
  EXPECT_EQ(Get("prog.tx2"), "1;0;MINMAXON;CALLGRON;;first run\r\n");
  // Shares are of the 250 cycles: routine 4 has 40, 16.00, and routine 2 has 160, 64.00. Lines of
  // routines with no recorded caller start with a plus.
  EXPECT_EQ(Get("prog.txt"),
            "1;Helpers;TList;Add;16.00;2;10;20;30;40;10;20;30;40;16.00;4;1;2;2;40;0;\r\n"
            "+1;Unit1;TForm1;Button1Click;64.00;1;160;160;160;160;250;250;250;250;100.00;2;0;2;3;1;50;4;2;40;\r\n"
            "1;Unit1;---;Tidy;20.00;1;50;50;50;50;50;50;50;50;20.00;3;1;2;1;50;0;\r\n");
  // Only an append passed true writes prog.nev: routines 1 and 5 and the waiting routine were
  // never called, and a name without a dot gets --- as class.
  EXPECT_EQ(Get("prog.nev"),
            "Mevlor;Application;Process/HandleMessages\r\n"
            "Unit1;---;Never\r\n"
            "Mevlor;Waiting;Functions\r\n");
  EXPECT_EQ(Get("prog.tx3"),
            "1,/out/Mevlor.pas;357\r\n"
            "2,/src/Unit1.pas;10\r\n"
            "3,/src/Unit1.pas;20\r\n"
            "4,/src/Helpers.pas;5\r\n"
            "5,/src/Unit1.pas;30\r\n"
            "65501,Mevlor-Waiting.Functions;     \r\n");
}

TEST_F(ResultFiles, RunsAppendAndEmptyRunsOnlyCount) {
  WriteIni("CALLGRAPH=0\r\nPROFDATE=100\r\n");
  WriteList(kList);
  Start();
  Enter(3, nullptr, 100);
  Work(7);
  Exit(3);
  // Without MINIMAX the minimum and maximum are written as 0.
  ProfAppendResults(false);
  Enter(3, nullptr, 7);  // built from other sources
  Work(9);
  Exit(3);
  ProfAppendResults(false);
  ProfAppendResults(false);
  Enter(3, nullptr, 100);
  Work(5);
  ProfAppendResults(false);  // closes the open call
  // Stamp 7 differs from PROFDATE=100, so run 2's header gets a plus; run 3 had no calls and
  // writes no line but still takes a number.
  EXPECT_EQ(Get("prog.tx2"),
            "1;0;MINMAXOFF;CALLGROFF;;\r\n"
            "+2;0;MINMAXOFF;CALLGROFF;;\r\n"
            "4;0;MINMAXOFF;CALLGROFF;;\r\n");
  EXPECT_EQ(Get("prog.txt"),
            "+1;Unit1;---;Tidy;100.00;1;0;7;0;7;0;7;0;7;100.00;3;0;0;\r\n"
            "+2;Unit1;---;Tidy;100.00;1;0;9;0;9;0;9;0;9;100.00;3;0;0;\r\n"
            "+4;Unit1;---;Tidy;100.00;1;0;5;0;5;0;5;0;5;100.00;3;0;0;\r\n");
  // Only appends passed true write prog.nev.
  EXPECT_FALSE(Exists("prog.nev"));
}

TEST_F(ResultFiles, NamesSplitAndSharesRound) {
  WriteIni("CALLGRAPH=0\r\n");
  WriteList("2,Unit1-TForm1.Button1Click;a;1\r\n3,Lonely.Proc;a;2\r\n");
  Start();
  Enter(2);
  Work(123456);
  Exit(2);
  Enter(3);
  Work(876544);
  Exit(3);
  Enter(7);  // not in the list
  Exit(7);
  ProfAppendResults(false);
  // 123456 of 1000000 cycles rounds to 12.35 and 876544 to 87.65; a name without a dash goes under
  // No Unit, and number 7 gets an undefined name.
  EXPECT_EQ(Get("prog.txt"),
            "+1;Method;name;undefined-7;0.00;1;0;0;0;0;0;0;0;0;0.00;7;0;0;\r\n"
            "+1;No Unit;Lonely;Proc;87.65;1;0;876544;0;876544;0;876544;0;876544;87.65;3;0;0;\r\n"
            "+1;Unit1;TForm1;Button1Click;12.35;1;0;123456;0;123456;0;123456;0;123456;12.35;2;0;0;\r\n");
}

TEST_F(ResultFiles, TotalZeroGivesZeroShares) {
  WriteIni("CALLGRAPH=0\r\n");
  WriteList("2,U-A;a;1\r\n");
  Start();
  Enter(2);
  Exit(2);
  ProfAppendResults(false);
  // With a total of zero the shares are written as 0.00.
  EXPECT_EQ(Get("prog.txt"), "+1;U;---;A;0.00;1;0;0;0;0;0;0;0;0;0.00;2;0;0;\r\n");
}

TEST_F(ResultFiles, TwentyCallersAndCalleesFoldIntoAnAggregate) {
  WriteIni("");
  std::string list = "5,U-Target;a;1\r\n6,U-Hub;a;1\r\n";
  for (int n = 10; n < 30; ++n) list += std::to_string(n) + ",U-C" + std::to_string(n) + ";a;1\r\n";
  WriteList(list);
  Start();
  for (int n = 10; n < 30; ++n) {
    Enter(n);
    Enter(5);
    Work(n);
    Exit(5);
    Exit(n);
  }
  Enter(6);
  for (int n = 10; n < 30; ++n) {
    Enter(n);
    Work(n);
    Exit(n);
  }
  Exit(6);
  ProfAppendResults(false);
  const std::string txt = Get("prog.txt");
  std::string callers = ";16;";
  // Routine 5 had twenty callers: the count 16 is the fifteen slowest, 29 down to 15, with one
  // call each, plus an aggregate numbered 0 for the other five, 5 calls and 10 + 11 + 12 + 13 + 14
  // = 60 cycles.
  for (int n = 29; n >= 15; --n) callers += std::to_string(n) + ";1;" + std::to_string(n) + ";";
  callers += "0;5;60;0;\r\n";
  EXPECT_NE(txt.find(";5;" + callers.substr(1)), std::string::npos) << txt;
  // Hub's callees fold the same way, after its caller count of 0.
  std::string callees = ";6;0;16;";
  for (int n = 29; n >= 15; --n) callees += std::to_string(n) + ";1;" + std::to_string(n) + ";";
  callees += "0;5;60;\r\n";
  EXPECT_NE(txt.find(callees), std::string::npos) << txt;
}

TEST_F(ResultFiles, OpenCallsOfEveryThreadAreClosedOut) {
  WriteIni("CALLGRAPH=1\r\n");
  WriteList("2,U-Main;a;1\r\n3,U-Worker;a;1\r\n4,U-Inner;a;1\r\n");
  Start();
  StepThread other;
  Enter(2);
  other.Run([] {
    Enter(3);
    Enter(4);
  });
  Work(10);
  ProfAppendResults(false);
  // Each slot is closed in turn, so the first exit of each finds the other
  // slot last and takes the average: (0 + 10 + 1) div 2.
  EXPECT_EQ(Get("prog.txt"),
            "+1;U;---;Main;50.00;1;0;5;0;5;0;5;0;5;50.00;2;0;0;\r\n"
            "+1;U;---;Worker;0.00;1;0;0;0;0;0;5;0;5;50.00;3;0;1;4;1;5;\r\n"
            "1;U;---;Inner;50.00;1;0;5;0;5;0;5;0;5;50.00;4;1;3;1;5;0;\r\n");
  // The worker's later exits find no open call.
  other.Run([] {
    Exit(4);
    Exit(3);
  });
  // The append also reset the counters, and these exits add no call.
  EXPECT_EQ(gRoutines[3].Calls, 0);
}

TEST_F(ResultFiles, DateMismatchMarksTheHeaderOnce) {
  WriteIni("PROFDATE=100\r\n");
  WriteList(kList);
  Start();
  RunScenario(99);
  ProfAppendResults(false);
  RunScenario(100);
  ProfAppendResults(false);
  EXPECT_EQ(Get("prog.tx2"), "+1;0;MINMAXOFF;CALLGRON;;\r\n2;0;MINMAXOFF;CALLGRON;;\r\n");
}

TEST_F(ResultFiles, FastRoutinesAreDeactivatedOnce) {
  WriteIni("CALLGRAPH=0\r\nDEACTIVATE=1\r\n");
  WriteList("2,U-Fast;a;1\r\n3,U-Slow;a;1\r\n");
  Start();
  gTiming.Mhz = 3000;
  for (int run = 0; run < 2; ++run) {
    for (int i = 0; i < 10; ++i) {
      Enter(3);
      Work(5000);
      Enter(2);
      Work(500);
      Exit(2);
      Exit(3);
    }
    ProfAppendResults(false);
  }
  // In the first run Fast averaged 500 cycles at 3000 MHz and is written to prog.swo once; in the
  // second it is not measured, so its 500 cycles count as Slow's own time, 5500 per call.
  EXPECT_EQ(Get("prog.swo"), "U-Fast\r\n");
  EXPECT_EQ(Get("prog.txt"),
            "+1;U;---;Fast;9.09;10;0;500;0;5000;0;500;0;5000;9.09;2;0;0;\r\n"
            "+1;U;---;Slow;90.91;10;0;5000;0;50000;0;5500;0;55000;100.00;3;0;0;\r\n"
            "+2;U;---;Slow;100.00;10;0;5500;0;55000;0;5500;0;55000;100.00;3;0;0;\r\n");
  // The next start reads the list back.
  Start();
  EXPECT_EQ(gRoutines[2].Deactivated, 1);
  EXPECT_EQ(gRoutines[3].Deactivated, 0);
}

TEST_F(ResultFiles, ClearingWhileRoutinesAreOpenDropsThem) {
  WriteIni("CALLGRAPH=0\r\n");
  WriteList("2,U-Outer;a;1\r\n3,U-Inner;a;1\r\n");
  Start();
  Enter(2);
  Work(10);
  ProfResultatLoeschen();
  Enter(3);
  Work(4);
  Exit(3);
  Exit(2);
  ProfAppendResults(false);
  // Clearing dropped Outer's open call, so its later exit counts nothing and Inner alone makes the
  // total.
  EXPECT_EQ(Get("prog.txt"), "+1;U;---;Inner;100.00;1;0;4;0;4;0;4;0;4;100.00;3;0;0;\r\n");
}

TEST_F(ResultFiles, WithoutActivationRunsStayEmpty) {
  WriteIni("AUTOSTART=0\r\n");
  WriteList(kList);
  Start();
  RunScenario(0);
  ProfAppendResults(false);
  ProfActivate();
  RunScenario(0);
  ProfAppendResults(false);
  // With AUTOSTART=0 the first run records nothing and writes no header, yet the next run is
  // numbered 2.
  EXPECT_EQ(Get("prog.tx2"), "2;0;MINMAXOFF;CALLGRON;;\r\n");
}

TEST_F(ResultFiles, BackupCopiesCarryUserAndTime) {
  WriteIni("BACKUP=1\r\n");
  WriteList(kList);
  Start();
  RunScenario(0);
  ProfAppendResults(true);
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prog-", 0) != 0) continue;
    ++copies;
    // prog-<user>-YYMMDD-HHMM.ext
    const std::string stamp = name.substr(name.size() - 15, 11);
    EXPECT_EQ(stamp[6], '-') << name;
    EXPECT_EQ(Get(name), Get("prog" + name.substr(name.size() - 4))) << name;
  }
  // Each of the four result files gets one copy with the same bytes.
  EXPECT_EQ(copies, 4);
}

TEST_F(ResultFiles, PostMortemModeLeavesTheResultFilesAlone) {
  Put("prog.txt", "old");
  WriteIni("PMR=1\r\n");
  WriteList(kList);
  EXPECT_FALSE(ProfGlobalInit1());
  ProfGlobalInit2();
  ProfAppendResults(true);
  // In post-mortem mode the append leaves an existing prog.txt as it was.
  EXPECT_EQ(Get("prog.txt"), "old");
}

TEST(Users, CountUpAndDown) {
  EXPECT_EQ(ProfIsInitialised(), 1);
  EXPECT_EQ(ProfIsInitialised(), 2);
  EXPECT_EQ(ProfIsInitialised(), 3);
  // Each call returns the count of users before its decrement, so 1 marks the last one.
  EXPECT_EQ(ProfMustBeUnInitialised(), 3);
  EXPECT_EQ(ProfMustBeUnInitialised(), 2);
  EXPECT_EQ(ProfMustBeUnInitialised(), 1);
}

// A library kept loaded until the end is finalized after the runtime: when
// a module has not said goodbye by the time the runtime is unloaded (here:
// the process ends), the runtime writes the results itself, once.
TEST_F(ResultFiles, UnloadWritesTheResultsOfModulesThatDidNotSayGoodbye) {
  WriteIni("CALLGRAPH=0\r\n");
  WriteList(kList);
  // Each case runs in a forked child that ends with std::exit; whether or not the last user wrote
  // the results itself, the files must hold exactly one run.
  for (const bool goodbye : {false, true}) {
    SCOPED_TRACE(goodbye ? "goodbye said" : "no goodbye");
    EXPECT_EXIT(
        {
          ProfIsInitialised();
          Start();
          Enter(3);
          Work(7);
          Exit(3);
          if (goodbye && ProfMustBeUnInitialised() == 1) {
            ProfAppendResults(true);
            ProfUnInitTimer();
          }
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Get("prog.tx2"), "1;0;MINMAXOFF;CALLGROFF;;\r\n");
    EXPECT_EQ(Get("prog.txt"), "+1;Unit1;---;Tidy;100.00;1;0;7;0;7;0;7;0;7;100.00;3;0;0;\r\n");
  }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(BackupSuffix, UserDateAndTimeInTwoDigits) {
  tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 10;
  local.tm_hour = 9;
  local.tm_min = 5;
  // tm_year counts from 1900 and tm_mon from 0: year 124 gives 24 and month 11 gives 12; an empty
  // user leaves out its part.
  EXPECT_EQ(BackupSuffix("user7", local), "-user7-241210-0905");
  EXPECT_EQ(BackupSuffix("", local), "-241210-0905");
  local.tm_year = 2000 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 1;
  local.tm_hour = 23;
  local.tm_min = 59;
  EXPECT_EQ(BackupSuffix("u", local), "-u-000101-2359");
}

using ResultFileErrors = FilesTest;

TEST_F(ResultFileErrors, UnwritableFileSkipsTheRestAndTheProgramGoesOn) {
  WriteIni("CALLGRAPH=0\r\n");
  WriteList("2,U-A;a;1\r\n");
  Start();
  std::filesystem::remove(dir_ / "prog.txt");
  // A directory in place of prog.txt makes its write fail.
  std::filesystem::create_directory(dir_ / "prog.txt");
  Enter(2);
  Exit(2);
  ::testing::internal::CaptureStderr();
  ProfAppendResults(false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Zantrovel: ERROR writing to result file [" + (dir_ / "prog.txt").string() + "]\n");
  // prog.tx2 still holds run 1's header and the counters are reset, so the next run writes +2.
  EXPECT_EQ(Get("prog.tx2"), "1;0;MINMAXOFF;CALLGROFF;;\r\n");
  // Counters were reset all the same.
  EXPECT_EQ(gRoutines[2].Calls, 0);
  std::filesystem::remove(dir_ / "prog.txt");
  Enter(2);
  Exit(2);
  ProfAppendResults(false);
  EXPECT_EQ(Get("prog.txt"), "+2;U;---;A;0.00;1;0;0;0;0;0;0;0;0;0.00;2;0;0;\r\n");
}

TEST_F(ResultFileErrors, UnwritableNeverCalledListKeepsTheRun) {
  WriteIni("CALLGRAPH=0\r\n");
  WriteList("2,U-A;a;1\r\n");
  Start();
  std::filesystem::remove(dir_ / "prog.nev");
  std::filesystem::create_directory(dir_ / "prog.nev");
  Enter(2);
  Exit(2);
  ::testing::internal::CaptureStderr();
  ProfAppendResults(true);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Zantrovel: ERROR writing to result file [" + (dir_ / "prog.nev").string() + "]\n");
  EXPECT_EQ(Get("prog.tx2"), "1;0;MINMAXOFF;CALLGROFF;;\r\n");
  // A failure writing prog.nev keeps both the header and the routine line of the run.
  EXPECT_EQ(Get("prog.txt"), "+1;U;---;A;0.00;1;0;0;0;0;0;0;0;0;0.00;2;0;0;\r\n");
}

// What the tables could not hold is said in the header's comment of its run
// and once on stderr; the program goes on.
TEST_F(ResultFiles, UnmeasuredThreadsAndCallsAreNamedInTheHeader) {
  WriteIni("CALLGRAPH=0\r\n");
  WriteList("2,U-A;a;1\r\n3,U-B;a;2\r\n");
  Start();
  ProfSetCommentA("nightly");
  Enter(2);
  for (int i = 1; i < kSlotCount; ++i) std::thread([] { Enter(3); }).join();
  std::thread([] {
    Enter(3);
    Exit(3);
  }).join();
  // Enter 2 and these repeats of Enter 3 fill the main thread's stack to kMaxDepth, so the next
  // entry is the call counted but not timed.
  for (int i = 1; i < kMaxDepth; ++i) Enter(3);
  Enter(3);
  Exit(3);
  ::testing::internal::CaptureStderr();
  ProfAppendResults(false);
  Enter(3);
  Exit(3);
  // The first append closed every open call, so this entry is timed again and run 2's header
  // carries only the comment.
  ProfAppendResults(false);
  const std::string said =
      "1 thread beyond the 32 slots ran unmeasured (1 call), 1 call nested deeper than 15999 was "
      "counted, not timed";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Zantrovel: " + said + "\n");
  EXPECT_EQ(Get("prog.tx2"), "1;0;MINMAXOFF;CALLGROFF;;nightly - " + said + "\r\n" +
                                 "2;0;MINMAXOFF;CALLGROFF;;nightly\r\n");
}

// The program may set a locale with a decimal comma; the files keep the point.
TEST_F(ResultFiles, NumbersIgnoreTheProgramsLocale) {
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  ASSERT_NE(german, nullptr) << "the locale de_DE.UTF-8 is missing (scripts/setup.sh generates it)";
  WriteIni("CALLGRAPH=0\r\n");
  WriteList("2,U-A;a;1\r\n3,U-B;a;2\r\n");
  Start();
  Enter(2);
  Work(1000);
  Enter(3);
  Work(3);
  Exit(3);
  Exit(2);
  ProfAppendResults(false);
  std::setlocale(LC_ALL, "C");
  const std::string txt = Get("prog.txt");
  // A has 1000 of 1003 cycles, 99.70, and B has 3, 0.30, both written with a point under the
  // decimal-comma locale.
  EXPECT_NE(txt.find("U;---;A;99.70;1;"), std::string::npos) << txt;
  EXPECT_NE(txt.find("U;---;B;0.30;1;"), std::string::npos) << txt;
}

TEST_F(ResultFileErrors, MinimaWithoutACountedExitAreWrittenAsZero) {
  WriteIni("CALLGRAPH=0\r\nMINIMAX=1\r\nAUTOSTART=0\r\n");
  WriteList("2,U-A;a;1\r\n");
  Start();
  ProfActivate();
  Enter(2);
  Work(9);
  ProfDeActivate();  // drops the open call
  ProfAppendResults(false);
  // The call is counted on entry, but ProfDeActivate drops it before an exit, so no time reaches
  // it and every time field, minimum and maximum included, is 0.
  EXPECT_EQ(Get("prog.txt"), "+1;U;---;A;0.00;1;0;0;0;0;0;0;0;0;0.00;2;0;0;\r\n");
}

}  // namespace
}  // namespace kv
