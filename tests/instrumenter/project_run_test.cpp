// Whole-project runs on a scratch project: what a profiling run writes and
// copies, which files it takes, where it stops, and that cleaning gives the
// sources back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/whole_file.h"
#include "instrumenter/project_lock.h"
#include "instrumenter/project_run.h"
#include "instrumenter/run_journal.h"
#include "stream_test_support.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing_support::MemoryRunLog;
using testing_support::ScratchDirTest;

// A main program with one routine, Hello, and a uses clause naming Calc by file. Calc adds Half
// and Twice, so a profiling run over both counts 3 routines.
const std::string kMain =
    "program Main;\r\n\r\nuses\r\n  SysUtils,\r\n  Calc in 'Calc.pas';\r\n\r\n"
    "procedure Hello;\r\nbegin\r\n  WriteLn(Twice(2));\r\nend;\r\n\r\nbegin\r\n  Hello;\r\nend.\r\n";
const std::string kCalc =
    "unit Calc;\r\n\r\ninterface\r\n\r\nfunction Twice(X: Integer): Integer;\r\n\r\n"
    "implementation\r\n\r\nfunction Half(X: Integer): Integer;\r\nbegin\r\n  Result := X div 2;\r\nend;\r\n\r\n"
    "function Twice(X: Integer): Integer;\r\nbegin\r\n  Result := Half(X * 4);\r\nend;\r\n\r\nend.\r\n";

// Builds a project directory proj beside a support directory of runtime files. Each support file
// holds a comment with its own name, so a copied file can be recognized by its contents.
class ProjectRunTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    project_ = (dir_ / "proj").string();
    fs::create_directories(project_);
    fs::create_directories(dir_ / "support");
    for (const char* name :
         {"libquelmar64.so", "libdorvanic64.so", "Mevlor.pas", "MevlorBody.inc", "MevlorDialogs.inc",
          "Brevantu.pas"}) {
      Put(std::string("support/") + name, std::string("// ") + name + "\n");
    }
    // The run copies its runtime files from here into the project.
    options_.supportDir = (dir_ / "support").string();
    settings_.projectFile = project_ + "/Main.dpr";
    settings_.projectDir = project_;
    settings_.projectName = "Main";
    SetOutputDir(project_);
    request_.projectDir = project_;
    request_.projectName = "Main";
    request_.searchPath = project_;
  }
  // The run options and results files go with the output directory.
  void SetOutputDir(const std::string& dir) {
    settings_.outputDir = settings_.shownOutputDir = dir;
    settings_.runOptionsFile = dir + "/profile.ini";
    settings_.resultsFile = dir + "/Main.txt";
  }
  std::string P(const std::string& name) const { return project_ + "/" + name; }
  // Clears the log first so each check sees only the lines of this run.
  ProjectRunOutcome Run(RunMode mode) {
    log_.lines.clear();
    return RunProject(mode, settings_, request_, env_, options_, log_);
  }
  bool Logged(const std::string& line) const {
    return std::find(log_.lines.begin(), log_.lines.end(), line) != log_.lines.end();
  }
  // An instrumented file is recognized by the conditional block the run inserts.
  static bool Instrumented(const std::string& text) {
    return text.find("{$IFDEF PROFILE}") != std::string::npos;
  }

  std::string project_;
  ProjectSettings settings_;
  RunDirectoryRequest request_;
  MacroEnvironment env_;
  ProjectRunOptions options_;
  MemoryRunLog log_;
};

TEST_F(ProjectRunTest, ProfilingPreparesTheOutputAndCleaningGivesEverythingBack) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  options_.threads = true;
  options_.minMax = true;
  const ProjectRunOutcome profiled = Run(RunMode::Profiling);
  EXPECT_TRUE(profiled.success);
  EXPECT_FALSE(profiled.endedOnError);
  // Hello, Half and Twice.
  EXPECT_EQ(profiled.instrumented, 3);
  EXPECT_EQ(log_.ErrorCount(), 0);
  const std::vector<std::string> expectedLog = {
      "Output directory for Delphi and Zantrovel (from project file) :",
      "   " + project_,
      "",
      " Profiling:",
      "===========",
      "Directory: " + project_,
      "   --- Main.dpr",
      "   --- Calc.pas",
      "",
      " 3  methods instrumented !"};
  // The full log of a run without errors: output directory, section header, the directory and one
  // line per file, then the count.
  EXPECT_EQ(log_.lines, expectedLog);
  EXPECT_TRUE(Instrumented(Contents(P("Main.dpr"))));
  EXPECT_TRUE(Instrumented(Contents(P("Calc.pas"))));
  // The interface unit is the runtime's: copied, never instrumented.
  EXPECT_EQ(Contents(P("Mevlor.pas")), "// Mevlor.pas\n");
  EXPECT_EQ(Contents(P("libquelmar64.so")), "// libquelmar64.so\n");
  EXPECT_TRUE(fs::exists(P("libdorvanic64.so")));
  const std::string list = Contents(P("proflst.asc"));
  // The list starts with the message-loop entry, numbered 1 and pointing into the project
  // directory; the project's routines follow it.
  EXPECT_EQ(list.rfind("1,Mevlor-Application.Process/HandleMessages;" + project_ + "/Mevlor.pas;357\r\n", 0), 0u)
      << list;
  EXPECT_NE(list.find(",Main-Hello;"), std::string::npos) << list;
  EXPECT_NE(list.find(",Calc-Half;"), std::string::npos) << list;
  EXPECT_NE(list.find(",Calc-Twice;"), std::string::npos) << list;
  const std::string ini = Contents(P("profile.ini"));
  // THREADS and MINIMAX follow the two options set above; each key ends in CR LF.
  for (const char* key : {"PMR=0", "THREADS=1", "MINIMAX=1", "AUTOSTART=1", "CALLGRAPH=1", "RTLIB=0"}) {
    EXPECT_NE(ini.find(std::string(key) + "\r\n"), std::string::npos) << key << "\n" << ini;
  }
  EXPECT_NE(ini.find("PROFDATE="), std::string::npos);

  Put("proj/Main.txt", "results");
  // deleteResults removes the results file Main.txt and deleteSystemFiles removes the copied
  // runtime files, as the loop below checks.
  options_.deleteResults = true;
  options_.deleteSystemFiles = true;
  const ProjectRunOutcome cleaned = Run(RunMode::Cleaning);
  EXPECT_TRUE(cleaned.success);
  EXPECT_EQ(log_.ErrorCount(), 0);
  EXPECT_TRUE(Logged(" Cleaning:"));
  EXPECT_TRUE(Logged("Deleted " + project_ + "/Main.txt"));
  EXPECT_TRUE(Logged("Deleted " + project_ + "/proflst.asc"));
  // Cleaning gives the sources back byte for byte.
  EXPECT_EQ(Contents(P("Main.dpr")), kMain);
  EXPECT_EQ(Contents(P("Calc.pas")), kCalc);
  for (const char* gone : {"Mevlor.pas", "MevlorBody.inc", "MevlorDialogs.inc", "libquelmar64.so",
                           "libdorvanic64.so", "proflst.asc", "profile.ini", "Main.txt"}) {
    EXPECT_FALSE(fs::exists(P(gone))) << gone;
  }
}

// Post mortem over an earlier profiling: numbers from 0 without the
// message-loop entry, the post-mortem keys in profile.ini, the console unit
// with the trace lines, and cleaning takes it all away again.
TEST_F(ProjectRunTest, PostMortemRunReplacesProfilingAndCleaningGivesEverythingBack) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  options_.countInherited = true;
  // countInherited is set for the profiling run, yet the post-mortem ini later shows INHERITED=0.
  ASSERT_TRUE(Run(RunMode::Profiling).success);
  // Profiling does not copy the console unit.
  EXPECT_FALSE(fs::exists(P("Brevantu.pas")));

  options_.threads = true;
  options_.unhandledOnly = true;
  options_.instrument.traceLines = true;
  const ProjectRunOutcome outcome = Run(RunMode::PostMortem);
  EXPECT_TRUE(outcome.success);
  // Run over the profiled sources, it still counts three routines and logs no profiling section.
  EXPECT_EQ(outcome.instrumented, 3);
  EXPECT_EQ(log_.ErrorCount(), 0);
  EXPECT_TRUE(Logged(" Post Mortem:"));
  EXPECT_FALSE(Logged(" Profiling:"));
  EXPECT_EQ(Contents(P("proflst.asc")), "0,Main-Hello;" + P("Main.dpr") + ";11\r\n" +
                                            "1,Calc-Half;" + P("Calc.pas") + ";13\r\n" +
                                            "2,Calc-Twice;" + P("Calc.pas") + ";20\r\n");
  const std::string calc = Contents(P("Calc.pas"));
  // With traceLines, each routine logs its start before the post-mortem enter call, which takes
  // the routine's number: 1 for Half.
  EXPECT_NE(calc.find("{$IFDEF PROFILE}WriteLn('Calc-Half - Start');try; Mevlor.PomoEnter(1); try;{$ENDIF}"),
            std::string::npos)
      << calc;
  // No profiling enter call is left over from the earlier run.
  EXPECT_EQ(calc.find("ProfEnter"), std::string::npos) << calc;
  // The main program's uses clause gains the console unit next to the interface unit.
  EXPECT_NE(Contents(P("Main.dpr")).find("{$ELSE}{},Brevantu, Mevlor;{$ENDIF}"), std::string::npos);
  EXPECT_EQ(Contents(P("Brevantu.pas")), "// Brevantu.pas\n");
  const std::string ini = Contents(P("profile.ini"));
  // PMRUNHANDLED follows unhandledOnly, and THREADS follows the threads option.
  for (const char* key : {"PMR=1", "PMRUNHANDLED=1", "THREADS=1", "INHERITED=0", "PROFDATE="}) {
    EXPECT_NE(ini.find(std::string(key)), std::string::npos) << key << "\n" << ini;
  }

  const ProjectRunOutcome cleaned = Run(RunMode::Cleaning);
  EXPECT_TRUE(cleaned.success);
  EXPECT_EQ(Contents(P("Main.dpr")), kMain);
  EXPECT_EQ(Contents(P("Calc.pas")), kCalc);
  for (const char* gone : {"Mevlor.pas", "Brevantu.pas", "libquelmar64.so"}) {
    EXPECT_FALSE(fs::exists(P(gone))) << gone;
  }
}

TEST_F(ProjectRunTest, OnlyTheMainProgramUnlessSeveralAreAsked) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  const std::string other = "program Other;\r\nuses SysUtils;\r\nprocedure P;\r\nbegin\r\nend;\r\nbegin\r\n  P;\r\nend.\r\n";
  const std::string lib = "library Lib;\r\nprocedure Q;\r\nbegin\r\nend;\r\nbegin\r\nend.\r\n";
  // The header lines are the main program's and the libraries': a second
  // program gets none, with or without a uses clause.
  const std::string bare = "program Bare;\r\nbegin\r\n  WriteLn('bare');\r\nend.\r\n";
  Put("proj/Other.dpr", other);
  Put("proj/Lib.dpr", lib);
  Put("proj/Bare.dpr", bare);
  // By default only the program named by the project file is taken; the library and the other
  // programs stay unchanged.
  Run(RunMode::Profiling);
  EXPECT_TRUE(Instrumented(Contents(P("Main.dpr"))));
  EXPECT_EQ(Contents(P("Other.dpr")), other);
  EXPECT_EQ(Contents(P("Lib.dpr")), lib);
  EXPECT_EQ(Contents(P("Bare.dpr")), bare);

  // Both the request and the run options carry the flag. With it the library is instrumented, but
  // the other programs still are not.
  request_.multipleProjects = true;
  options_.multipleProjects = true;
  Run(RunMode::Profiling);
  EXPECT_TRUE(Instrumented(Contents(P("Lib.dpr"))));
  EXPECT_EQ(Contents(P("Other.dpr")), other);
  EXPECT_EQ(Contents(P("Bare.dpr")), bare);
  // Passed over, and named in the log with the reason.
  for (const char* name : {"   --- Other.dpr", "   --- Bare.dpr"}) {
    const auto at = std::find(log_.lines.begin(), log_.lines.end(), name);
    ASSERT_NE(at, log_.lines.end()) << name;
    ASSERT_NE(at + 1, log_.lines.end());
    EXPECT_EQ(at[1], "      left unchanged: not a unit, or a program that is not the main program");
  }
  EXPECT_EQ(log_.ErrorCount(), 0);
}

TEST_F(ProjectRunTest, OptedOutAndUninstrumentedFilesAreLeftAlone) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  const std::string optedOut = "//PROFILE-NO\r\n" + kCalc;
  Put("proj/Quiet.pas", optedOut);
  // Has the same contents as Calc.pas, yet it is refused and makes the one error of the run, so
  // its file name decides.
  Put("proj/FastMM4.pas", kCalc);
  Run(RunMode::Profiling);
  EXPECT_EQ(Contents(P("Quiet.pas")), optedOut);
  const auto quiet = std::find(log_.lines.begin(), log_.lines.end(), "   --- Quiet.pas");
  ASSERT_NE(quiet, log_.lines.end());
  ASSERT_NE(quiet + 1, log_.lines.end());
  // The opt-out marker on the first line is enough to pass the file over with a note rather than
  // an error.
  EXPECT_EQ(quiet[1], "      //PROFILE-NO in its first lines: passed over");
  EXPECT_EQ(Contents(P("FastMM4.pas")), kCalc);
  EXPECT_TRUE(Logged("*** " + P("FastMM4.pas") + " can not be instrumented"));
  EXPECT_EQ(log_.ErrorCount(), 1);

  // Never instrumented, in LF lines: cleaning must not even rewrite it.
  const std::string plain = "unit Plain;\ninterface\nimplementation\nend.\n";
  Put("proj/Plain.pas", plain);
  Run(RunMode::Cleaning);
  EXPECT_EQ(Contents(P("Plain.pas")), plain);
  // A file without instrumentation is not even listed when cleaning.
  EXPECT_FALSE(Logged("   --- Plain.pas"));
  EXPECT_EQ(Contents(P("Calc.pas")), kCalc);
  EXPECT_EQ(Contents(P("FastMM4.pas")), kCalc);
}

TEST_F(ProjectRunTest, UsesClauseFilesOutsideTheSearchPathComeLast) {
  std::string main = kMain;
  // 18 is the length of "Calc in 'Calc.pas'", which is replaced by a path outside the project.
  main.replace(main.find("Calc in 'Calc.pas'"), 18, "Calc in '../ext/Calc.pas'");
  Put("proj/Main.dpr", main);
  fs::create_directories(dir_ / "ext");
  const std::string calc = Put("ext/Calc.pas", kCalc);
  const ProjectRunOutcome outcome = Run(RunMode::Profiling);
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.instrumented, 3);
  // Such a file is handled after the search path, under three header lines, and counts towards the
  // 3 routines.
  const auto at = std::find(log_.lines.begin(), log_.lines.end(),
                            "Processing files from the Uses-statement of the DPR-file now.");
  ASSERT_NE(at, log_.lines.end());
  EXPECT_EQ(*(at + 1), "These files will not be cleaned later!");
  EXPECT_EQ(*(at + 2), "They are not found in the search path!");
  EXPECT_EQ(*(at + 3), "   --- Calc.pas");
  EXPECT_TRUE(Instrumented(Contents(calc)));
  Run(RunMode::Cleaning);
  // Cleaning leaves the outside file instrumented.
  EXPECT_TRUE(Instrumented(Contents(calc)));

  // An excluded directory stays excluded when the uses clause names a file in it.
  const std::string other = Put("ext/Calc.pas", kCalc);
  request_.excludedDirectories = (dir_ / "ext").string();
  Run(RunMode::Profiling);
  EXPECT_EQ(Contents(other), kCalc);
  // With the directory excluded, the uses-clause section is not even started.
  EXPECT_FALSE(Logged("Processing files from the Uses-statement of the DPR-file now."));
}

// Every file the run rewrites keeps its date this way, the include files
// along with the units that include them. The dates lie in the past, as a
// user's sources do, so a file stamped with the time of the run shows.
TEST_F(ProjectRunTest, KeptDatesGrowTwoSecondsPerRunAndCleaningRestoresThem) {
  std::string calcText = kCalc;
  const std::string half = "function Half(X: Integer): Integer;\r\nbegin\r\n  Result := X div 2;\r\nend;\r\n";
  // Half moves into an include file, so the date rule is checked on an include too.
  calcText.replace(calcText.find(half), half.size(), "{$I CalcHalf.inc}\r\n");
  const std::vector<std::pair<std::string, std::string>> files = {
      {Put("proj/Main.dpr", kMain), kMain},
      {Put("proj/Calc.pas", calcText), calcText},
      {Put("proj/CalcHalf.inc", half), half}};
  std::vector<fs::file_time_type> original;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Days back, and not on a whole second.
    original.push_back(fs::last_write_time(files[i].first) - std::chrono::hours(24 * (30 + i)) -
                       std::chrono::nanoseconds(123456789));
    fs::last_write_time(files[i].first, original.back());
  }
  options_.instrument.keepFileDates = true;
  EXPECT_EQ(Run(RunMode::Profiling).instrumented, 3);
  Run(RunMode::Profiling);
  EXPECT_EQ(log_.ErrorCount(), 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i].first;
    // Two runs at 2 seconds each give 4 seconds over the original date.
    EXPECT_EQ(fs::last_write_time(path) - original[i], std::chrono::seconds(4)) << path;
    EXPECT_NE(Contents(path).find("TIME=2"), std::string::npos) << path;
  }
  // The included routine was instrumented inside the include file.
  EXPECT_NE(Contents(P("CalcHalf.inc")).find("ProfEnter"), std::string::npos);
  Run(RunMode::Cleaning);
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(Contents(files[i].first), files[i].second) << files[i].first;
    // Cleaning restores the exact original dates, fraction included.
    EXPECT_EQ(fs::last_write_time(files[i].first), original[i]) << files[i].first;
  }
}

TEST_F(ProjectRunTest, HardErrorsEndTheRunWithTheSourcesIntact) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  // An output directory that does not exist stops the run before any source is touched.
  SetOutputDir(project_ + "/missing");
  ProjectRunOutcome outcome = Run(RunMode::Profiling);
  // endedOnError is set even though the error came before any file.
  EXPECT_TRUE(outcome.endedOnError);
  EXPECT_TRUE(Logged("*** Directory does not exist: " + project_ + "/missing"));
  EXPECT_EQ(Contents(P("Main.dpr")), kMain);
  EXPECT_EQ(Contents(P("Calc.pas")), kCalc);

  // A backup left by an earlier run is never overwritten.
  SetOutputDir(project_);
  Put("proj/Calc.pas_SAV", "older");
  // The leftover Calc.pas_SAV makes the rename before rewriting fail, which ends the run on an
  // error.
  outcome = Run(RunMode::Profiling);
  EXPECT_TRUE(outcome.endedOnError);
  EXPECT_FALSE(outcome.success);
  EXPECT_TRUE(Logged("*** Error at renaming of Calc.pas"));
  EXPECT_EQ(Contents(P("Calc.pas")), kCalc);
  EXPECT_EQ(Contents(P("Calc.pas_SAV")), "older");
}

TEST_F(ProjectRunTest, SpaceTestFileLeftByAKilledRunIsNoObstacle) {
  Put("proj/Main.dpr", kMain);
  // A file of the space-test name left behind is removed, and the run goes on.
  Put("proj/R$R$R$1", "left over");
  const ProjectRunOutcome outcome = Run(RunMode::Profiling);
  EXPECT_TRUE(outcome.success);
  EXPECT_TRUE(Instrumented(Contents(P("Main.dpr"))));
  EXPECT_FALSE(fs::exists(P("R$R$R$1")));
}

TEST_F(ProjectRunTest, ProjectDirectoryWithoutSourcesIsNoRun) {
  Put("proj/readme.txt", "nothing here");
  const ProjectRunOutcome outcome = Run(RunMode::Profiling);
  EXPECT_FALSE(outcome.success);
  // With no source in the directory, the run fails with this status and writes no list.
  EXPECT_EQ(outcome.status, "No files found");
  EXPECT_FALSE(fs::exists(P("proflst.asc")));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST_F(ProjectRunTest, RejectedEncodingsAndReadOnlyFilesAreLeftIntact) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  // Giving the length keeps the embedded NUL bytes, where the character-pointer constructor would
  // stop at the first one.
  const std::string bigEndian = std::string("\xFE\xFF\0u\0n\0i\0t", 10);
  Put("proj/Wide.pas", bigEndian);
  const std::string locked = Put("proj/Locked.pas", "unit Locked;\r\ninterface\r\nimplementation\r\n"
                                                    "procedure L;\r\nbegin\r\nend;\r\nend.\r\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  ProjectRunOutcome outcome = Run(RunMode::Profiling);
  // Both refusals leave the run successful and the other files instrumented.
  EXPECT_TRUE(outcome.success);
  EXPECT_TRUE(Logged("*** UCS 2 Big Endian not supported: Wide.pas"));
  EXPECT_EQ(Contents(P("Wide.pas")), bigEndian);
  // Without the option, the write-protected file is skipped.
  EXPECT_FALSE(Instrumented(Contents(locked)));
  EXPECT_TRUE(Instrumented(Contents(P("Calc.pas"))));  // the run went on

  // Write-protected files need both the instrument option and the request flag. The file is then
  // rewritten, yet all its write bits stay clear.
  options_.instrument.processWriteProtected = true;
  request_.processReadOnly = true;
  Run(RunMode::Profiling);
  EXPECT_TRUE(Instrumented(Contents(locked)));
  struct stat st {};
  ASSERT_EQ(::stat(locked.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST_F(ProjectRunTest, ActivationMarksOfTheOldListCarryOver) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  // The first entry of a name decides; an unmarked one hides a later mark.
  Put("proj/proflst.asc",
      "1,Mevlor-Application.Process/HandleMessages;x;357\r\n"
      "+7,Calc-Half;x;9\r\n3,Calc-Twice;x;14\r\n+9,Calc-Twice;x;14\r\n+4,Main-Hello;x;7\r\n");
  Run(RunMode::Profiling);
  const std::string list = Contents(P("proflst.asc"));
  // New numbers: 1 is the message-loop entry, then Hello 2, Half 3, Twice 4. The marks of Hello's
  // +4 and Half's +7 carry over by name, whatever their old numbers. Twice's unmarked first entry
  // wins over its later +9.
  EXPECT_NE(list.find("\n+2,Main-Hello;"), std::string::npos) << list;
  EXPECT_NE(list.find("\n+3,Calc-Half;"), std::string::npos) << list;
  EXPECT_NE(list.find("\n4,Calc-Twice;"), std::string::npos) << list;
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST_F(ProjectRunTest, LibraryPathRoutinesAreNumberedFromTheTop) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  fs::create_directories(dir_ / "lib");
  const std::string tools = Put("lib/Tools.pas",
                                "unit Tools;\r\ninterface\r\nimplementation\r\nprocedure T1;\r\nbegin\r\nend;\r\n"
                                "procedure T2;\r\nbegin\r\nend;\r\nend.\r\n");
  request_.userLibraryPath = (dir_ / "lib").string();
  request_.profileLibraryPath = true;
  options_.profileLibraryPath = true;
  const ProjectRunOutcome outcome = Run(RunMode::Profiling);
  EXPECT_TRUE(outcome.success);
  // The 3 project routines plus T1 and T2.
  EXPECT_EQ(outcome.instrumented, 5);
  const std::string list = Contents(P("proflst.asc"));
  // Library-path routines count down from 65499 in file order, while the project's count up from
  // 2.
  EXPECT_NE(list.find("\n65499,Tools-T1;"), std::string::npos) << list;
  EXPECT_NE(list.find("\n65498,Tools-T2;"), std::string::npos) << list;
  EXPECT_NE(list.find("\n2,Main-Hello;"), std::string::npos) << list;
  EXPECT_NE(Contents(P("profile.ini")).find("LIBPATH=1"), std::string::npos);

  Run(RunMode::Cleaning);
  // Cleaning also restores the library file.
  EXPECT_FALSE(Instrumented(Contents(tools)));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST_F(ProjectRunTest, LibraryNumbersMeetingTheProjectsEndTheRun) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);  // the project takes numbers 2 to 4
  fs::create_directories(dir_ / "lib");
  // 200 units of 330 routines: numbered from 65499 down, unit L198 would go
  // below 4.
  std::vector<std::string> units;
  // 200 units of 330 routines need 66000 numbers. Counting down from 65499, units L000 to L197 use
  // 198 × 330 = 65340 numbers, the last one being 160. L198 would need 159 down to -170, running
  // through the project's 2 to 4.
  for (int u = 0; u < 200; ++u) {
    char name[8];
    std::snprintf(name, sizeof name, "L%03d", u);
    std::string text = std::string("unit ") + name + ";\r\ninterface\r\nimplementation\r\n";
    for (int i = 0; i < 330; ++i) text += "procedure P" + std::to_string(i) + ";\r\nbegin\r\nend;\r\n";
    units.push_back(text + "end.\r\n");
    Put(std::string("lib/") + name + ".pas", units.back());
  }
  request_.userLibraryPath = (dir_ / "lib").string();
  request_.profileLibraryPath = true;
  options_.profileLibraryPath = true;
  const ProjectRunOutcome outcome = Run(RunMode::Profiling);
  EXPECT_TRUE(outcome.endedOnError);
  EXPECT_TRUE(Logged("*** More than 65500 procedures, not all files have been instrumented !"));
  // A unit is taken whole or not at all: L197 is instrumented, while L198 and L199 keep their text
  // and get no list entries.
  EXPECT_TRUE(Instrumented(Contents(PathOf("lib/L197.pas"))));
  EXPECT_EQ(Contents(PathOf("lib/L198.pas")), units[198]);
  EXPECT_EQ(Contents(PathOf("lib/L199.pas")), units[199]);
  const std::string list = Contents(P("proflst.asc"));
  // P329, the last routine of L197, takes 160.
  EXPECT_NE(list.find("\n160,L197-P329;"), std::string::npos);
  EXPECT_EQ(list.find("L198-"), std::string::npos);
  // 65343 routines: the project's 3 and 198 full library units.
  EXPECT_EQ(outcome.instrumented, 3 + 198 * 330);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// Asks to stop once the file named has been started.
class AbortingLog : public MemoryRunLog {
 public:
  explicit AbortingLog(std::string line) : line_(std::move(line)) {}

 protected:
  // Logs the line first, then asks to stop when it matches, so the abort comes right after the
  // named file has been started.
  void Append(std::string_view line, bool isFileName) override {
    MemoryRunLog::Append(line, isFileName);
    if (line == line_) RequestAbort();
  }

 private:
  std::string line_;
};

TEST_F(ProjectRunTest, AbortPassesOverTheRemainingFilesAndFinishes) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  AbortingLog log("   --- Main.dpr");
  // RunProject is called with the aborting log instead of the fixture's log.
  const ProjectRunOutcome outcome = RunProject(RunMode::Profiling, settings_, request_, env_, options_, log);
  EXPECT_TRUE(outcome.endedOnError);
  // The file already started is finished; the remaining Calc.pas is passed over.
  EXPECT_TRUE(Instrumented(Contents(P("Main.dpr"))));
  EXPECT_EQ(Contents(P("Calc.pas")), kCalc);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "*** Aborted by the user"), log.lines.end());
  // What was done is kept usable: the list and the run options are written.
  EXPECT_NE(Contents(P("proflst.asc")).find(",Main-Hello;"), std::string::npos);
  EXPECT_TRUE(fs::exists(P("profile.ini")));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The journal a run killed at some step leaves: the named file renamed to
// its backup, a new file (complete or not) in its place, maybe a temporary.
void LeaveKilledRun(const std::string& path, const std::string& newText, bool committed) {
  ASSERT_EQ(::rename(path.c_str(), (path + "_SAV").c_str()), 0);
  struct stat st {};
  ASSERT_EQ(::stat((path + "_SAV").c_str(), &st), 0);
  ASSERT_EQ(WriteWholeFile(path, newText), 0);
  // A half-written temporary file of the kind a killed rewrite leaves.
  ASSERT_EQ(WriteWholeFile(path + ".kvtmp999999", "half"), 0);
  const std::string directory = fs::path(path).parent_path().string();
  // The renamed line records the backup's device, inode and mode as they are after the rename. The
  // next run compares this identity and restores this mode.
  std::string journal = "korvantis-journal 999999\nrenamed " + std::to_string(st.st_dev) + " " +
                        std::to_string(st.st_ino) + " " + std::to_string(st.st_mode) + " " + path + "\n";
  // The commit line marks the group as complete.
  if (committed) journal += "commit\n";
  ASSERT_EQ(WriteWholeFile(directory + "/korvantis.journal", journal), 0);
}

TEST_F(ProjectRunTest, TheJournalOfAKilledRunIsPutRightByTheNextRun) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  // Killed before its group was complete: the backup comes back, whatever
  // stood under the file's name; then the file is instrumented as usual.
  LeaveKilledRun(P("Calc.pas"), "unit Calc; {half", false);
  ProjectRunOutcome outcome = Run(RunMode::Profiling);
  EXPECT_TRUE(outcome.success);
  EXPECT_TRUE(Logged("Restored " + P("Calc.pas") + " from its backup (an earlier run did not finish)"));
  // The restore counts as a warning, not an error.
  EXPECT_EQ(log_.WarningCount(), 1);
  EXPECT_TRUE(Instrumented(Contents(P("Calc.pas"))));
  const std::string instrumented = Contents(P("Calc.pas"));

  // Killed after the group was complete: the new file stays, the backup goes
  // (also in a cleaning run, which then cleans it).
  // A backup that is not the one the journal names (another inode) is the
  // user's to judge: left alone, and the run stops at it.
  LeaveKilledRun(P("Calc.pas"), instrumented, true);
  ASSERT_EQ(WriteWholeFile(P("Calc.pas_SAV"), kCalc), 0);
  // The cleaning run stops at a backup the journal does not name and leaves it as it is.
  EXPECT_FALSE(Run(RunMode::Cleaning).success);
  EXPECT_TRUE(Logged("*** Error at renaming of Calc.pas"));
  EXPECT_EQ(Contents(P("Calc.pas_SAV")), kCalc);
  fs::remove(P("Calc.pas_SAV"));
  LeaveKilledRun(P("Calc.pas"), instrumented, true);
  outcome = Run(RunMode::Cleaning);
  EXPECT_TRUE(outcome.success);
  // The completed rewrite is then cleaned like any instrumented file, giving back the original
  // text.
  EXPECT_TRUE(Logged("Completed " + P("Calc.pas") + " (an earlier run stopped after writing it)"));
  EXPECT_EQ(Contents(P("Calc.pas")), kCalc);
  EXPECT_EQ(Contents(P("Main.dpr")), kMain);
  for (const auto& entry : fs::directory_iterator(project_)) {
    const std::string name = entry.path().filename().string();
    // No backup, temporary or journal file remains in the project directory.
    EXPECT_TRUE(name.find("_SAV") == std::string::npos && name.find(".kvtmp") == std::string::npos &&
                name.find("korvantis.") == std::string::npos)
        << "left behind: " << name;
  }
}

TEST_F(ProjectRunTest, OneRunAtATimePerProject) {
  Put("proj/Main.dpr", kMain);
  Put("proj/Calc.pas", kCalc);
  Put("proj/proflst.asc", "+5,Calc-Half;x;9\r\n");
  {
    ProjectLock held;
    // The holder text is handed back to the refused run and written into its one log line.
    ASSERT_EQ(held.Take(project_, "process 4242 (profile) since 12:00"), 0);
    const ProjectRunOutcome refused = Run(RunMode::Profiling);
    EXPECT_TRUE(refused.busy);
    EXPECT_EQ(refused.holder, "process 4242 (profile) since 12:00");
    EXPECT_TRUE(refused.endedOnError);
    EXPECT_EQ(log_.lines,
              std::vector<std::string>{"*** Another run is working on this project: process 4242 (profile) since 12:00"});
    // Cleaning is refused the same way while the lock is held.
    EXPECT_TRUE(Run(RunMode::Cleaning).busy);
    EXPECT_EQ(Contents(P("Calc.pas")), kCalc);
    // A refused run touches neither the sources nor the old list.
    EXPECT_EQ(Contents(P("proflst.asc")), "+5,Calc-Half;x;9\r\n");
  }
  // Given up, the lock leaves no file behind and the next run goes.
  EXPECT_FALSE(fs::exists(ProjectLock::PathIn(project_)));
  const ProjectRunOutcome outcome = Run(RunMode::Profiling);
  EXPECT_FALSE(outcome.busy);
  EXPECT_TRUE(outcome.success);
  EXPECT_FALSE(fs::exists(ProjectLock::PathIn(project_)));
  // A finished run leaves neither the lock file nor the journal.
  EXPECT_FALSE(fs::exists(RunJournal::PathIn(project_)));
}

TEST_F(ProjectRunTest, NothingOutsideTheRunsDirectoriesIsRewritten) {
  Put("proj/Main.dpr", kMain);
  fs::create_directories(dir_ / "elsewhere");
  fs::create_directories(dir_ / "proj/real");
  // The search path separates directories with ';', so real is one of the run's directories.
  request_.searchPath = project_ + ";" + project_ + "/real";
  const std::string outside = "unit Calc;\r\ninterface\r\nimplementation\r\nprocedure O;\r\nbegin\r\nend;\r\nend.\r\n";
  Put("elsewhere/Calc.pas", outside);
  // Calc.pas in the project is a link pointing outside the run's directories.
  fs::create_symlink("../elsewhere/Calc.pas", P("Calc.pas"));
  // A link to a file of the run's directories: that file is rewritten once.
  Put("proj/real/Real.pas", "unit Real;\r\ninterface\r\nimplementation\r\nprocedure R;\r\nbegin\r\nend;\r\nend.\r\n");
  // Alias.pas links to a file inside the search path.
  fs::create_symlink("real/Real.pas", P("Alias.pas"));
  // Binaries named like sources.
  const std::string elf = std::string("\x7F" "ELF\x02\x01\x01", 7) + std::string(64, '\0') + "unit X;";
  Put("proj/Tool.pas", elf);
  // One NUL byte inside a comment is enough for the file to count as binary.
  const std::string nul = std::string("unit Nul;\r\n// \0\r\nend.\r\n", 22);
  Put("proj/Nul.pas", nul);
  // An include found only in the working directory is not the project's.
  Put("proj/Shapes.pas", "unit Shapes;\r\ninterface\r\nimplementation\r\n{$I shapes.inc}\r\nend.\r\n");
  fs::create_directories(dir_ / "cwd");
  const std::string include = "procedure S;\r\nbegin\r\nend;\r\n";
  Put("cwd/shapes.inc", include);
  const fs::path before = fs::current_path();
  // The run takes place with cwd as the working directory, which is set back right after it.
  fs::current_path(dir_ / "cwd");
  const ProjectRunOutcome outcome = Run(RunMode::Profiling);
  fs::current_path(before);

  // Problems logged for single files leave the run successful.
  EXPECT_TRUE(outcome.success);
  // The link is passed over with a note and stays a link to the untouched outside file.
  EXPECT_TRUE(Logged("Link to a file outside the project passed over: " + P("Calc.pas") + " -> ../elsewhere/Calc.pas"));
  EXPECT_EQ(Contents(P("Calc.pas")), outside);
  EXPECT_TRUE(fs::is_symlink(P("Calc.pas")));
  EXPECT_TRUE(fs::is_symlink(P("Alias.pas")));
  EXPECT_TRUE(Instrumented(Contents(P("real/Real.pas"))));
  const std::string list = Contents(P("proflst.asc"));
  // Real-R appears once, though it is reached both as real/Real.pas and through Alias.pas.
  EXPECT_EQ(list.find(",Real-R;"), list.rfind(",Real-R;")) << list;
  EXPECT_TRUE(Logged("*** " + P("Tool.pas") + " is not a text file: left unchanged"));
  EXPECT_TRUE(Logged("*** " + P("Nul.pas") + " is not a text file: left unchanged"));
  EXPECT_EQ(Contents(P("Tool.pas")), elf);
  EXPECT_EQ(Contents(P("Nul.pas")), nul);
  // The include found only in the working directory counts as missing and stays unchanged, with no
  // backup.
  EXPECT_TRUE(Logged("*** Can not find: shapes.inc (called by Shapes)"));
  EXPECT_EQ(Contents((dir_ / "cwd/shapes.inc").string()), include);
  EXPECT_FALSE(fs::exists(dir_ / "cwd/shapes.inc_SAV"));

  // Cleaning passes over the same files and gives the project back.
  Run(RunMode::Cleaning);
  EXPECT_EQ(Contents(P("Calc.pas")), outside);
  // Cleaning restores Real.pas and again keeps Alias.pas a link.
  EXPECT_FALSE(Instrumented(Contents(P("real/Real.pas"))));
  EXPECT_TRUE(fs::is_symlink(P("Alias.pas")));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// Within one group of the journal an include file of two units is rewritten
// twice: the first rewrite is settled before the second renames it again.
TEST_F(ProjectRunTest, AnIncludeFileOfTwoUnitsIsRewrittenForEach) {
  const std::string main = "program Main;\r\nuses A, B;\r\nbegin\r\nend.\r\n";
  const std::string a = "unit A;\r\ninterface\r\nimplementation\r\n{$I common.inc}\r\nprocedure PA;\r\nbegin\r\nend;\r\nend.\r\n";
  const std::string b = "unit B;\r\ninterface\r\nimplementation\r\n{$I common.inc}\r\nprocedure PB;\r\nbegin\r\nend;\r\nend.\r\n";
  const std::string common = "procedure C;\r\nbegin\r\nend;\r\n";
  Put("proj/Main.dpr", main);
  Put("proj/A.pas", a);
  Put("proj/B.pas", b);
  Put("proj/common.inc", common);
  const ProjectRunOutcome outcome = Run(RunMode::Profiling);
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(log_.ErrorCount(), 0);
  // common.inc is included by both A and B; it ends up instrumented with no backup left over.
  EXPECT_TRUE(Instrumented(Contents(P("common.inc"))));
  EXPECT_FALSE(fs::exists(P("common.inc_SAV")));
  Run(RunMode::Cleaning);
  EXPECT_EQ(Contents(P("Main.dpr")), main);
  EXPECT_EQ(Contents(P("A.pas")), a);
  EXPECT_EQ(Contents(P("B.pas")), b);
  // Cleaning gives back all four files, the shared include too.
  EXPECT_EQ(Contents(P("common.inc")), common);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A write-protected include file is processed with the option, stays
// write-protected, and a run killed over it gives it back write-protected.
TEST_F(ProjectRunTest, WriteProtectedIncludeFilesKeepTheirBits) {
  Put("proj/Main.dpr", "program Main;\r\nuses A;\r\nbegin\r\nend.\r\n");
  Put("proj/A.pas", "unit A;\r\ninterface\r\nimplementation\r\n{$I locked.inc}\r\nend.\r\n");
  const std::string include = "procedure L;\r\nbegin\r\nend;\r\n";
  const std::string locked = Put("proj/locked.inc", include);
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  options_.instrument.processWriteProtected = true;
  request_.processReadOnly = true;
  Run(RunMode::Profiling);
  EXPECT_TRUE(Instrumented(Contents(locked)));
  struct stat st {};
  ASSERT_EQ(::stat(locked.c_str(), &st), 0);
  // The rewritten include keeps its 0444 mode.
  EXPECT_EQ(st.st_mode & 0777, 0444u);

  // Killed with the include renamed: it comes back with its bits.
  LeaveKilledRun(locked, "half", false);
  Run(RunMode::Cleaning);
  EXPECT_TRUE(Logged("Restored " + locked + " from its backup (an earlier run did not finish)"));
  EXPECT_EQ(Contents(locked), include);
  ASSERT_EQ(::stat(locked.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

}  // namespace
}  // namespace kv
