#include <gtest/gtest.h>

#include "tests/e2e/pascal_program.h"

namespace kv {
namespace {

using Profiled = PascalProgram;
using Calls = std::map<int, long long>;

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
  ASSERT_EQ(lines.size(), 5u) << Read("Calls.txt");
  EXPECT_EQ(lines[6].Calls(), 1);
  EXPECT_TRUE(lines[6].WithoutCaller());
  EXPECT_EQ(lines[6].Callees(), (Calls{{5, 3}, {3, 1}}));
  EXPECT_EQ(lines[5].Calls(), 3);
  EXPECT_EQ(lines[5].Callers(), (Calls{{6, 3}}));
  EXPECT_EQ(lines[5].Callees(), (Calls{{4, 6}, {2, 3}}));
  EXPECT_EQ(lines[4].Calls(), 7);
  EXPECT_EQ(lines[4].Callers(), (Calls{{5, 6}}));
  EXPECT_EQ(lines[2].fields.at(1), "Calls");
  EXPECT_EQ(lines[2].fields.at(2), "TCounter");
  EXPECT_EQ(lines[2].fields.at(3), "Add");
  EXPECT_EQ(lines[2].Calls(), 3);
  EXPECT_EQ(lines[3].Calls(), 5);
  EXPECT_TRUE(lines[3].Recursive());
  EXPECT_FALSE(lines[5].Recursive());
  EXPECT_EQ(lines[3].Callers(), (Calls{{6, 1}}));
  EXPECT_EQ(Read("Calls.nev"), "Calls;---;Never\r\nMevlor;Waiting;Functions\r\n");
  const std::string header = Read("Calls.tx2");
  EXPECT_EQ(header.rfind("1;", 0), 0u) << header;
  EXPECT_NE(header.find(";MINMAXOFF;CALLGRON;;\r\n"), std::string::npos) << header;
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
  EXPECT_EQ(lines[2].Calls(), 40000);
  EXPECT_EQ(lines[2].Callers(), (Calls{{3, 40000}}));
  EXPECT_EQ(lines[3].Calls(), 8);
  EXPECT_EQ(lines[3].Callees(), (Calls{{2, 40000}}));
}

TEST_F(Profiled, ThirtyThirdThreadStopsWithItsMessage) {
  ASSERT_TRUE(Build("TooManyThreads"));
  InstallLibraries();
  WriteControlFiles("", ListLines("TooManyThreads", {{2, "Hold"}}));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 70);
  EXPECT_EQ(run.err, "Zantrovel: Too many threads (Max. is 32)\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(Profiled, SixteenThousandDeepRecursionStopsWithItsMessage) {
  ASSERT_TRUE(Build("Deep"));
  InstallLibraries();
  WriteControlFiles("", ListLines("Deep", {{2, "Dive"}}));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 70);
  EXPECT_EQ(run.err, "Zantrovel: Stack overflow (Max. stackdepth is 16000)\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(Profiled, ActivationByApiCalls) {
  ASSERT_TRUE(Build("Activation"));
  InstallLibraries();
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
  EXPECT_EQ(lines[2].Calls(), 4);
  EXPECT_EQ(lines[2].Callers(), (Calls{{3, 2}}));
}

TEST_F(Profiled, PostMortemTraceOfAnException) {
  ASSERT_TRUE(Build("PostMortem"));
  InstallLibraries();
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
  EXPECT_FALSE(Exists("PostMortem.txt"));
}

TEST_F(Profiled, MissingLibraryRunsUnmeasured) {
  ASSERT_TRUE(Build("Calls"));
  WriteControlFiles("", ListLines("Calls", {{2, "TCounter.Add"}}));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "depth 5\ntotal 6\n");
  EXPECT_EQ(run.err.rfind("Zantrovel: cannot load " + (dir_ / "libquelmar64.so").string(), 0), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_FALSE(Exists("Calls.txt"));
}

TEST_F(Profiled, RunTimeErrorsStayRunTimeErrors) {
  ASSERT_TRUE(Build("RunError"));
  InstallLibraries();
  WriteControlFiles("PROFDATE=100\r\n", ListLines("RunError", {{2, "Touch"}}));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 201);
  EXPECT_EQ(run.out, "touched\n");
  EXPECT_EQ(run.err.rfind("Runtime error 201", 0), 0u) << run.err;
}

TEST_F(Profiled, WithoutProfileTheProgramIsUnchanged) {
  ASSERT_TRUE(Build("Calls", false));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "depth 5\ntotal 6\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace kv
