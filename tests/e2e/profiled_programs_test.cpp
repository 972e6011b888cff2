/*
 * End-to-end tests of profiled Pascal programs through the PascalProgram fixture. Most tests build
 * a program from data, install the runtime libraries, write the control files (ini keys plus a
 * routine list made by ListLines), run it and compare exit code, console output and result files.
 * Results parses the .txt lines keyed by routine number, and the ResultLine helpers read its call,
 * caller, callee and flag fields. The Limits fixture compiles one copied source twice, plain and
 * with -dPROFILE, so each profiled run can be checked against the plain one. Some tests leave out
 * the libraries or the profile build on purpose.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <clocale>
#include <cstdlib>

#include "tests/e2e/pascal_program.h"

namespace kv {
namespace {

using Profiled = PascalProgram;
using Calls = std::map<int, long long>;

// Each pair becomes "number,unit-name;/src/unit.dpr;1" plus CR LF, with a leading '+' when the
// number is in marks, a comma-wrapped list such as ",3,". For example, unit Calls with {2,
// "TCounter.Add"} gives "2,Calls-TCounter.Add;/src/Calls.dpr;1\r\n". Wrapping the number in commas
// keeps 3 from matching inside 13 or 30.
std::string ListLines(const std::string& unit, const std::vector<std::pair<int, std::string>>& routines,
                      const std::string& marks = "") {
  std::string list;
  for (const auto& [number, name] : routines)
    list += (marks.find("," + std::to_string(number) + ",") != std::string::npos ? "+" : "") +
            std::to_string(number) + "," + unit + "-" + name + ";/src/" + unit + ".dpr;1\r\n";
  return list;
}

TEST_F(Profiled, CallCountsCallersCalleesAndRecursion) {
  ASSERT_TRUE(Build("Calls"));
  InstallLibraries();
  WriteControlFiles("PROFDATE=100\r\n",
                    ListLines("Calls", {{2, "TCounter.Add"}, {3, "Depth"}, {4, "Leaf"}, {5, "Middle"},
                                        {6, "Top"}, {7, "Never"}}));
  const RunResult run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "depth 5\ntotal 6\n");
  EXPECT_EQ(run.err, "");

  auto lines = Results();
  // Six routines are listed but five lines are expected: routine 7 is not among them and turns up
  // in Calls.nev instead.
  ASSERT_EQ(lines.size(), 5u) << Read("Calls.txt");
  EXPECT_EQ(lines[6].Calls(), 1);
  EXPECT_TRUE(lines[6].WithoutCaller());
  // Top's callees hold its 3 calls of Middle and its single call of Depth.
  EXPECT_EQ(lines[6].Callees(), (Calls{{5, 3}, {3, 1}}));
  EXPECT_EQ(lines[5].Calls(), 3);
  EXPECT_EQ(lines[5].Callers(), (Calls{{6, 3}}));
  // Over its 3 calls, Middle calls Leaf 6 times and TCounter.Add 3 times.
  EXPECT_EQ(lines[5].Callees(), (Calls{{4, 6}, {2, 3}}));
  EXPECT_EQ(lines[4].Calls(), 7);
  // The caller entries account for 6 of Leaf's 7 calls.
  EXPECT_EQ(lines[4].Callers(), (Calls{{5, 6}}));
  // Fields 1 to 3 hold the unit, class and method split out of "Calls-TCounter.Add".
  EXPECT_EQ(lines[2].fields.at(1), "Calls");
  EXPECT_EQ(lines[2].fields.at(2), "TCounter");
  EXPECT_EQ(lines[2].fields.at(3), "Add");
  EXPECT_EQ(lines[2].Calls(), 3);
  // Depth runs 5 times, matching "depth 5", yet Top calls it only once. The other 4 calls are its
  // own nested calls: they set the '+' in field 15 and do not appear among its callers.
  EXPECT_EQ(lines[3].Calls(), 5);
  EXPECT_TRUE(lines[3].Recursive());
  EXPECT_FALSE(lines[5].Recursive());
  EXPECT_EQ(lines[3].Callers(), (Calls{{6, 1}}));
  EXPECT_EQ(Read("Calls.nev"), "Calls;---;Never\r\nMevlor;Waiting;Functions\r\n");
  const std::string header = Read("Calls.tx2");
  // rfind with start position 0 tests whether the header begins with "1;".
  EXPECT_EQ(header.rfind("1;", 0), 0u) << header;
  EXPECT_NE(header.find(";MINMAXOFF;CALLGRON;;\r\n"), std::string::npos) << header;
  // 18 is the exact length of "2,/src/Calls.dpr;1", so this checks the file's opening entry, which
  // has no unit-name part.
  EXPECT_EQ(Read("Calls.tx3").substr(0, 18), "2,/src/Calls.dpr;1");
}

TEST_F(Profiled, EightThreadsCountEveryCall) {
  ASSERT_TRUE(Build("Threads"));
  InstallLibraries();
  WriteControlFiles("PROFDATE=100\r\n", ListLines("Threads", {{2, "Step"}, {3, "TWorker.Execute"}}));
  const RunResult run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "total 40000\n");
  auto lines = Results();
  // Eight workers each make 5000 calls of Step. The counts of all threads add up in one line, and
  // every call is attributed to TWorker.Execute as its caller.
  EXPECT_EQ(lines[2].Calls(), 40000);
  EXPECT_EQ(lines[2].Callers(), (Calls{{3, 40000}}));
  EXPECT_EQ(lines[3].Calls(), 8);
  EXPECT_EQ(lines[3].Callees(), (Calls{{2, 40000}}));
}

// The tables' limits never stop the program: its output and exit code are
// those of the plain build, and the results hold the measured part with what
// went unmeasured.
class Limits : public PascalProgram {
 protected:
  // Only compiles and runs the copied source without options. ProfiledBuild later compiles that
  // same copy, so it must come after this call.
  RunResult PlainRun(const std::string& name) {
    CopySource(name);
    EXPECT_TRUE(Compile("")) << Read("fpc.log");
    return Run(60);
  }
  void ProfiledBuild() {
    ASSERT_TRUE(Compile("-dPROFILE")) << Read("fpc.log");
    InstallLibraries();
  }
  // Returns the header text after its first ";;", or the whole header when there is none.
  std::string UnmeasuredHeaderText() {
    const std::string header = Read(name_ + ".tx2");
    const std::size_t comment = header.find(";;");
    return comment == std::string::npos ? header : header.substr(comment + 2);
  }
};

TEST_F(Limits, FortyThreadsAndRecursionTwentyThousandDeepRunToTheirEnd) {
  struct Case {
    const char* program;
    const char* routine;
    const char* output;
    const char* said;
    long long calls;
  };
  // TooManyThreads measures 31 calls of Hold: 40 threads, minus the 9 beyond the 32 slots that ran
  // unmeasured.
  const Case cases[] = {
      {"TooManyThreads", "Hold", "total 240\n", "9 threads beyond the 32 slots ran unmeasured (9 calls)", 31},
      {"Deep", "Dive", "depth 20000\n", "4002 calls nested deeper than 15999 were counted, not timed", 20001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    // TEST_F runs SetUp only once before the body, so each case calls it itself before building
    // its own program.
    SetUp();
    const RunResult plain = PlainRun(c.program);
    ASSERT_EQ(plain.out, c.output);
    ProfiledBuild();
    WriteControlFiles("PROFDATE=100\r\n", ListLines(c.program, {{2, c.routine}}));
    const RunResult run = Run(60);
    EXPECT_EQ(run.exitCode, plain.exitCode);
    EXPECT_EQ(run.out, plain.out);
    // The same sentence appears on stderr ending in LF, and in the .tx2 header ending in CR LF.
    EXPECT_EQ(run.err, "Zantrovel: " + std::string(c.said) + "\n");
    EXPECT_EQ(UnmeasuredHeaderText(), std::string(c.said) + "\r\n");
    auto lines = Results();
    EXPECT_EQ(lines[2].Calls(), c.calls);
  }
}

// Under an address-space limit the program is never aborted by the runtime:
// from a limit that leaves room to measure down to one under which the
// runtime cannot even be loaded, every run gives the plain output and exit
// code, measured or unmeasured with a message.
TEST_F(Limits, AnAddressSpaceLimitNeverAbortsTheProgram) {
  const RunResult plain = PlainRun("Calls");
  ASSERT_EQ(plain.exitCode, 0);
  ProfiledBuild();
  WriteControlFiles("PROFDATE=100\r\n", ListLines("Calls", {{2, "TCounter.Add"}}));
  // The shell applies ulimit -v to itself and its child only, so the test process keeps its own
  // address space. A wait status that ended by a signal is mapped to 128 plus the signal number,
  // as a shell reports it.
  auto runLimited = [&](long kilobytes) {
    const std::string command = "cd " + dir_.string() + " && ulimit -v " + std::to_string(kilobytes) +
                                " && ./Calls > run.out 2> run.err";
    const int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = Read("run.out");
    r.err = Read("run.err");
    return r;
  };
  auto cannotLoad = [](const RunResult& r) { return r.err.find("Zantrovel: cannot load") != std::string::npos; };
  // The limit under which the runtime cannot be loaded, by bisection; then
  // fine steps over the band above it, where loading works and memory runs out.
  long loads = 1L << 20, fails = 4096;
  ASSERT_FALSE(cannotLoad(runLimited(loads)));
  ASSERT_TRUE(cannotLoad(runLimited(fails)));
  // Bisection keeps the rule that loads is a limit at which the runtime loads and fails one at
  // which it cannot. It stops once they are within 1024 KiB.
  while (loads - fails > 1024) {
    const long middle = (loads + fails) / 2;
    (cannotLoad(runLimited(middle)) ? fails : loads) = middle;
  }
  bool sawUnmeasured = false, sawMeasured = false;
  // This makes 21 runs from fails + 40 MiB down to fails, in steps of 2 MiB. Every one of them
  // must match the plain run whether or not it was measured.
  for (long limit = fails + 40 * 1024; limit >= fails; limit -= 2048) {
    SCOPED_TRACE(limit);
    const RunResult r = runLimited(limit);
    ASSERT_EQ(r.exitCode, plain.exitCode) << r.err;
    ASSERT_EQ(r.out, plain.out) << r.err;
    sawUnmeasured = sawUnmeasured || r.err.find("the program runs on unmeasured") != std::string::npos;
    // An empty stderr marks a run that was measured without any message.
    sawMeasured = sawMeasured || r.err.empty();
  }
  EXPECT_TRUE(sawUnmeasured);
  EXPECT_TRUE(sawMeasured);
}

// A program that sets its locale from the environment (cwstring) under a
// locale with a decimal comma: the result files keep their points and load.
TEST_F(Profiled, ResultsOfAProgramUnderAGermanLocaleLoad) {
  // This only checks that the locale exists, then switches the test process back to "C". Only the
  // child processes get the German locale, through LC_ALL.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the locale de_DE.UTF-8 is missing: scripts/setup.sh generates it";
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(Build("Locale"));
  InstallLibraries();
  WriteControlFiles("PROFDATE=100\r\n", ListLines("Locale", {{2, "Small"}, {3, "Large"}}));
  // setenv changes the environment of the whole test process, so LC_ALL is saved here and restored
  // after both child commands.
  const char* saved = std::getenv("LC_ALL");
  const std::string savedValue = saved != nullptr ? saved : "";
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  const RunResult run = Run(60);
  const std::string report = "cd " + dir_.string() + " && " + KV_CLI_PATH + " report Locale.txt > report.out 2>&1";
  const int reportStatus = std::system(report.c_str());
  if (saved != nullptr)
    ::setenv("LC_ALL", savedValue.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto lines = Results();
  ASSERT_EQ(lines.size(), 2u) << Read("Locale.txt");
  for (int n : {2, 3}) {
    // Fields 4 and 14 of each line must carry a decimal point and no comma, even though the
    // program ran under a decimal-comma locale.
    for (std::size_t field : {4u, 14u}) {
      const std::string& share = lines[n].fields.at(field);
      EXPECT_EQ(share.find(','), std::string::npos) << share;
      EXPECT_NE(share.find('.'), std::string::npos) << share;
    }
  }
  EXPECT_EQ(reportStatus, 0) << Read("report.out");
  EXPECT_NE(Read("report.out").find("Locale"), std::string::npos) << Read("report.out");
}

TEST_F(Profiled, ActivationByApiCalls) {
  ASSERT_TRUE(Build("Activation"));
  InstallLibraries();
  // With AUTOSTART=0 only routine 2 gets a line, with 2 calls. ActivationByActivatingMethods runs
  // the same program and list under AUTOSTART=2.
  WriteControlFiles("AUTOSTART=0\r\n", ListLines("Activation", {{2, "Counted"}, {3, "Starter"}}, ",3,"));
  const RunResult run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto lines = Results();
  ASSERT_EQ(lines.size(), 1u) << Read("Activation.txt");
  EXPECT_EQ(lines[2].Calls(), 2);
}

TEST_F(Profiled, ActivationByActivatingMethods) {
  ASSERT_TRUE(Build("Activation"));
  InstallLibraries();
  WriteControlFiles("AUTOSTART=2\r\n", ListLines("Activation", {{2, "Counted"}, {3, "Starter"}}, ",3,"));
  const RunResult run = Run();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto lines = Results();
  EXPECT_EQ(lines[3].Calls(), 1);
  // Under AUTOSTART=2, 2 of Counted's 4 calls are recorded as coming from the marked Starter.
  EXPECT_EQ(lines[2].Calls(), 4);
  EXPECT_EQ(lines[2].Callers(), (Calls{{3, 2}}));
}

TEST_F(Profiled, PostMortemTraceOfAnException) {
  ASSERT_TRUE(Build("PostMortem"));
  InstallLibraries();
  // This list numbers its routines from 0.
  WriteControlFiles("PMR=1\r\nTHREADS=1\r\nINHERITED=0\r\n",
                    ListLines("PostMortem", {{0, "Outer"}, {1, "Inner"}}));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 70);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Zantrovel: Stopping because of EXCEPTION Boom See " + (dir_ / "PostMortem").string() +
                         ".pmr\n");
  EXPECT_EQ(Read("PostMortem.pmr"),
            "\xEF\xBB\xBFPost Mortem Review\r\n"
            "\r\n"
            " Call stack :\r\n"
            "   PostMortem-Outer\r\n"
            "   PostMortem-Inner (Called 3 times)\r\n"
            "\r\n"
            " Exception Boom in :\r\n"
            "   PostMortem-Inner\r\n"
            "\r\n"
            "\r\n");
  // A run stopped by the exception leaves no .txt result file.
  EXPECT_FALSE(Exists("PostMortem.txt"));
}

// Only exceptions that are not handled: one the program catches lets it run
// to its end with a .pmr of only the byte order mark; one nobody catches
// gives the stack of its raise with the exception's class.
TEST_F(Profiled, PostMortemOfUnhandledExceptionsOnly) {
  ASSERT_TRUE(Build("Caught"));
  InstallLibraries();
  const std::string list = ListLines("Caught", {{1, "Convert"}, {2, "Work"}, {3, "Finish"}});
  WriteControlFiles("PMR=1\r\nPMRUNHANDLED=1\r\nTHREADS=1\r\n", list);
  const RunResult caught = Run();
  EXPECT_EQ(caught.exitCode, 0) << caught.err;
  EXPECT_EQ(caught.out, "caught\n12\n5\nend\n");
  EXPECT_EQ(caught.err, "");
  EXPECT_EQ(Read("Caught.pmr"), "\xEF\xBB\xBF");

  // The argument "z" makes the conversion fail outside any handler. Output stops after "12", and
  // the .pmr names the routine in which it was raised.
  const RunResult unhandled = Run(30, "z");
  EXPECT_EQ(unhandled.exitCode, 70);
  EXPECT_EQ(unhandled.out, "caught\n12\n");
  const std::string text = "EConvertError: \"z5\" is an invalid integer";
  EXPECT_EQ(unhandled.err, "Zantrovel: Stopping because of EXCEPTION " + text + " See " +
                               (dir_ / "Caught").string() + ".pmr\n");
  EXPECT_EQ(Read("Caught.pmr"),
            "\xEF\xBB\xBFPost Mortem Review\r\n"
            "\r\n"
            " Call stack :\r\n"
            "   Caught-Finish\r\n"
            "   Caught-Convert\r\n"
            "\r\n"
            " Exception " + text + " in :\r\n"
            "   Caught-Convert\r\n"
            "\r\n"
            "\r\n");

  // By default the first exception stops the program, caught or not.
  WriteRunOptions("PMR=1\r\nTHREADS=1\r\n");
  // WriteRunOptions replaces only the ini keys, keeping the routine list. Without PMRUNHANDLED,
  // the first, caught exception already stops the program before any output.
  const RunResult byDefault = Run();
  EXPECT_EQ(byDefault.exitCode, 70);
  EXPECT_EQ(byDefault.out, "");
  EXPECT_NE(Read("Caught.pmr").find(" Exception \"x\" is an invalid integer in :\r\n   Caught-Convert\r\n"),
            std::string::npos)
      << Read("Caught.pmr");
}

TEST_F(Profiled, MissingLibraryRunsUnmeasured) {
  ASSERT_TRUE(Build("Calls"));
  // InstallLibraries is left out, so the runtime library cannot be found next to the program.
  WriteControlFiles("", ListLines("Calls", {{2, "TCounter.Add"}}));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "depth 5\ntotal 6\n");
  EXPECT_EQ(run.err.rfind("Zantrovel: cannot load " + (dir_ / "libquelmar64.so").string(), 0), 0u) << run.err;
  // The only newline is the last character, so the message takes exactly one line.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_FALSE(Exists("Calls.txt"));
}

TEST_F(Profiled, RunTimeErrorsStayRunTimeErrors) {
  ASSERT_TRUE(Build("RunError"));
  InstallLibraries();
  WriteControlFiles("PROFDATE=100\r\n", ListLines("RunError", {{2, "Touch"}}));
  const RunResult run = Run();
  // The runtime error keeps the Free Pascal exit code 201 and its own message instead of being
  // turned into the runtime's exit code 70.
  EXPECT_EQ(run.exitCode, 201);
  EXPECT_EQ(run.out, "touched\n");
  EXPECT_EQ(run.err.rfind("Runtime error 201", 0), 0u) << run.err;
}

TEST_F(Profiled, WithoutProfileTheProgramIsUnchanged) {
  // Built without profiling, the program needs no installed libraries and runs unchanged.
  ASSERT_TRUE(Build("Calls", false));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "depth 5\ntotal 6\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace kv
