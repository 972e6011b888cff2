/*
 * Tests how start-up reads proflst.asc and profile.ini: which lines become names in gNames,
 * activating marks and groups in gRoutines, the source list prog.tx3, the switches in gOptions,
 * and which malformed lists stop the program with code 70. Each test writes both files into the
 * FilesTest directory and calls Start or LoadRunOptions.
 */
#include <gtest/gtest.h>

#include "runtime/procedure_list.h"
#include "runtime/run_options.h"
#include "tests/runtime/files_fixture.h"

namespace kv {
namespace {

using ProcedureList = FilesTest;
using ProcedureListDeath = FilesTest;

TEST_F(ProcedureList, ActivatingMarksNeedAutostartTwoAndStopAtSixteen) {
  WriteIni("AUTOSTART=2\r\n");
  std::string list;
  // Seventeen plus-marked lines, numbers 40 down to 24; only the first sixteen read get the
  // activating mark.
  for (int n = 40; n >= 24; --n) list += "+" + std::to_string(n) + ",U-M" + std::to_string(n) + ";f;1\r\n";
  WriteList(list + "+5,U-T.M;f.pas;10\r\n");
  Start();
  for (int n = 40; n >= 25; --n) EXPECT_EQ(gRoutines[n].Activating, 1) << n;
  EXPECT_EQ(gRoutines[24].Activating, 0);
  EXPECT_EQ(gRoutines[5].Activating, 0);
  EXPECT_EQ(gNames[5], "U-T.M");
  // With AUTOSTART=2 measuring is off after start-up; with AUTOSTART=1 below it is on and the plus
  // is ignored.
  EXPECT_FALSE(ProfIstAktiv());

  WriteIni("AUTOSTART=1\r\n");
  WriteList("+5,U-T.M;f.pas;10\r\n");
  Start();
  EXPECT_EQ(gRoutines[5].Activating, 0);
  EXPECT_EQ(gNames[5], "U-T.M");
  EXPECT_TRUE(ProfIstAktiv());
}

TEST_F(ProcedureList, NumbersKeepTheirLowSixteenBitsAndFirstNameWins) {
  WriteIni("");
  WriteList(
      "65499,U-Top;f.pas;1\r\n70000,U-Wrapped;g.pas;2\r\nabc,U-X;f;1\r\nno comma\r\n"
      "+\r\n7,U-First;a;1\r\n7,U-Second;b;2\n");
  Put("proflst.asc", "\xEF\xBB\xBF" + Get("proflst.asc"));
  Start();
  EXPECT_EQ(gNames[65499], "U-Top");
  // 70000 keeps its low sixteen bits: 70000 - 65536 = 4464. Lines without a number, without a
  // comma or with only a plus are skipped, and the three bytes put before the file leave the first
  // name intact.
  EXPECT_EQ(gNames[4464], "U-Wrapped");
  EXPECT_EQ(gNames[7], "U-First");
  EXPECT_EQ(gNames[kWaitingRoutine], "Mevlor-Waiting.Functions");
  // prog.tx3 keeps every accepted line, both lines of number 7 included, with the number as
  // written, and ends with the waiting routine 65501.
  EXPECT_EQ(Get("prog.tx3"),
            "65499,f.pas;1\r\n70000,g.pas;2\r\n7,a;1\r\n7,b;2\r\n65501,Mevlor-Waiting.Functions;     \r\n");
  EXPECT_EQ(gRoutines[7].SortKey, SortKeyOf("U-First"));
  // The key is twice the first letter plus the second, both upper-cased, minus 64, modulo 256: 2 *
  // 85 + 78 - 64 = 184; a one-letter name counts its missing second letter as 0, giving 66.
  EXPECT_EQ(SortKeyOf("Unit1-X"), (2 * 'U' + 'N' - 64) % 256);
  EXPECT_EQ(SortKeyOf("a"), (2 * 'A' - 64) % 256);
}

TEST_F(ProcedureList, InheritedGroupsByExactMethodName) {
  WriteIni("CALLGRAPH=0\r\nINHERITED=1\r\n");
  WriteList("2,U-TA.Create;f;1\r\n3,U-TB.Create;f;1\r\n4,U-TA.create;f;1\r\n5,U-Proc;f;1\r\n");
  Start();
  EXPECT_NE(gRoutines[2].Group, 0);
  // Grouping matches the method name exactly: Create of TA and TB share a group, create does not,
  // a name without a method stays in group 0 and the waiting routine gets -2.
  EXPECT_EQ(gRoutines[2].Group, gRoutines[3].Group);
  EXPECT_NE(gRoutines[4].Group, 0);
  EXPECT_NE(gRoutines[4].Group, gRoutines[2].Group);
  EXPECT_EQ(gRoutines[5].Group, 0);
  EXPECT_EQ(gRoutines[kWaitingRoutine].Group, -2);
}

TEST_F(ProcedureList, MissingListWarnsAndMeasuresUnnamed) {
  WriteIni("CALLGRAPH=0\r\n");
  ::testing::internal::CaptureStderr();
  Start();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Zantrovel: ERROR at file access [" + (dir_ / "proflst.asc").string() +
                "] No measurement results will be stored!\n");
  EXPECT_FALSE(Exists("prog.tx3"));
  Enter(9);
  Exit(9);
  ProfAppendResults(true);
  // Routine 9 is still measured under an undefined name, and the final append writes an empty
  // prog.nev.
  EXPECT_EQ(Get("prog.txt"), "+1;Method;name;undefined-9;0.00;1;0;0;0;0;0;0;0;0;0.00;9;0;0;\r\n");
  EXPECT_EQ(Get("prog.nev"), "");
}

struct OptionCase {
  const char* ini;
  bool inherited, callGraph, deactivate, threads, mainThreadOnly;
  int autoStart;
};

TEST_F(ProcedureList, RunOptionsAndTheirInteractions) {
  // INHERITED and DEACTIVATE take effect only with the call graph off, THREADS=0 also clears
  // MAINTHREADONLY, and an AUTOSTART of 5 is read as 0.
  const OptionCase cases[] = {
      {"", false, true, false, true, false, 1},
      {"CALLGRAPH=1\r\nINHERITED=1\r\nDEACTIVATE=1\r\n", false, true, false, true, false, 1},
      {"CALLGRAPH=0\r\nINHERITED=1\r\nDEACTIVATE=1\r\n", true, false, true, true, false, 1},
      {"CALLGRAPH=-1\r\n", false, false, false, true, false, 1},
      {"THREADS=0\r\nMAINTHREADONLY=1\r\n", false, true, false, false, false, 1},
      {"MAINTHREADONLY=1\r\n", false, true, false, true, true, 1},
      {"AUTOSTART=2\r\n", false, true, false, true, false, 2},
      {"AUTOSTART=5\r\n", false, true, false, true, false, 0},
  };
  for (const OptionCase& c : cases) {
    WriteIni(c.ini);
    LoadRunOptions((dir_ / "profile.ini").string());
    EXPECT_EQ(gOptions.Inherited, c.inherited) << c.ini;
    EXPECT_EQ(gOptions.CallGraph, c.callGraph) << c.ini;
    EXPECT_EQ(gOptions.Deactivate, c.deactivate) << c.ini;
    EXPECT_EQ(gOptions.Threads, c.threads) << c.ini;
    EXPECT_EQ(gOptions.MainThreadOnly, c.mainThreadOnly) << c.ini;
    EXPECT_EQ(gOptions.AutoStart, c.autoStart) << c.ini;
  }
  std::filesystem::remove(dir_ / "profile.ini");
  LoadRunOptions((dir_ / "profile.ini").string());
  EXPECT_TRUE(gOptions.Threads);
  EXPECT_TRUE(gOptions.CallGraph);
  EXPECT_EQ(gOptions.AutoStart, 1);
  EXPECT_FALSE(gOptions.PostMortem);
}

TEST_F(ProcedureListDeath, MalformedListsStopTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WriteIni("");
  WriteList("2,U-A;f;1\r\n65500,U-X;f.pas;1\r\n");
  // 65499 was accepted above; 65500 is too many.
  EXPECT_EXIT(Start(), ::testing::ExitedWithCode(70), "^Zantrovel: Too many procedures\n$");
  // A line whose fields are not split by semicolons stops with the request to profile again.
  WriteList("2,U-A f 1\r\n");
  EXPECT_EXIT(Start(), ::testing::ExitedWithCode(70),
              "^Zantrovel: Please re-profile this program with Zantrovel V12.0 or above\n$");
  WriteIni("CALLGRAPH=0\r\nINHERITED=1\r\n");
  WriteList("2,U-TA.;f;1\r\n");
  EXPECT_EXIT(Start(), ::testing::ExitedWithCode(70),
              "^Zantrovel: File proflst.asc contains error: Empty methode name\n$");
}

}  // namespace
}  // namespace kv
