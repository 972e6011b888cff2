// What a profiled program wrote before the runtime ended it reaches its file:
// every road that ends the process, with stdout and stderr redirected to
// files, where the program's console output sits in buffers. (The tables'
// limits end nothing: their roads end normally, with the runtime's message.)
#include <gtest/gtest.h>

#include "tests/e2e/pascal_program.h"

namespace kv {
namespace {

using StoppedOutput = PascalProgram;

struct Road {
  const char* name;
  const char* iniKeys;
  int exitCode;
  // The start of the runtime's message line on stderr; none for a normal end.
  const char* message;
};

const Road kRoads[] = {
    {"none", "PROFDATE=100\r\n", 0, nullptr},
    {"threads", "PROFDATE=100\r\n", 0, "Zantrovel: 9 threads beyond the 32 slots ran unmeasured (9 calls)\n"},
    {"deep", "PROFDATE=100\r\n", 0, "Zantrovel: 2 calls nested deeper than 15999 were counted, not timed\n"},
    {"raise", "PMR=1\r\n", 70, "Zantrovel: Stopping because of EXCEPTION Boom See "},
    {"range", "PMR=1\r\n", 70, "Zantrovel: Stopping because of EXCEPTION Range check error See "},
    {"terminate", "PMR=1\r\n", 70, "Zantrovel: Stopping because of EXCEPTION See "},
    {"segv", "PMR=1\r\n", 70, "Zantrovel: Stopping because of EXCEPTION See "},
    {"fpe", "PMR=1\r\n", 70, "Zantrovel: Stopping because of EXCEPTION See "},
    {"abort", "PMR=1\r\n", 70, "Zantrovel: Stopping because of EXCEPTION See "},
};

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST_F(StoppedOutput, ConsoleLinesWrittenBeforeTheStopAreKept) {
  ASSERT_TRUE(Build("Stopped"));
  InstallLibraries();
  ASSERT_NO_FATAL_FAILURE(WriteControlFiles(
      "", "1,Stopped-Crash;/src/Stopped.dpr;1\r\n2,Stopped-Dive;/src/Stopped.dpr;2\r\n"
          "3,Stopped-Hold;/src/Stopped.dpr;3\r\n"));
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    const std::string name = road.name;
    ASSERT_NO_FATAL_FAILURE(WriteRunOptions(road.iniKeys));
    const RunResult run = Run(30, name);
    EXPECT_EQ(run.exitCode, road.exitCode) << run.err;
    EXPECT_TRUE(HasLine(run.out, "output " + name)) << run.out;
    EXPECT_TRUE(HasLine(run.out, "stdout " + name)) << run.out;
    EXPECT_TRUE(HasLine(run.err, "erroutput " + name)) << run.err;
    EXPECT_TRUE(HasLine(run.err, "stderr " + name)) << run.err;
    EXPECT_TRUE(HasLine(run.out, "printf " + name)) << run.out;
    EXPECT_EQ(HasLine(run.out, "end reached"), road.exitCode == 0) << run.out;
    // The message stays whole on a line of its own.
    if (road.message == nullptr) {
      EXPECT_EQ(run.err.find("Zantrovel"), std::string::npos) << run.err;
    } else {
      EXPECT_NE(("\n" + run.err).find("\n" + std::string(road.message)), std::string::npos) << run.err;
    }
    // Each thread has its own console files, also one that ran unmeasured.
    if (name == "threads") {
      EXPECT_TRUE(HasLine(run.out, "worker")) << run.out;
    }
    if (name == "none") {
      auto lines = Results();
      EXPECT_EQ(lines[2].Calls(), 4) << Read("Stopped.txt");
    }
  }
}

// A library has console files of its own, written out before the stop by its
// exception handler.
TEST_F(StoppedOutput, LibraryAndProgramLinesAreKept) {
  ASSERT_TRUE(Build("StoppedLibrary"));
  ASSERT_TRUE(Build("StoppedHost"));
  InstallLibraries();
  ASSERT_NO_FATAL_FAILURE(WriteControlFiles("PMR=1\r\n",
                                            "1,StoppedHost-Run;/src/StoppedHost.dpr;1\r\n"
                                            "2,StoppedLibrary-Fail;/src/StoppedLibrary.dpr;1\r\n"));
  const RunResult run = Run();
  EXPECT_EQ(run.exitCode, 70) << run.err;
  EXPECT_TRUE(HasLine(run.out, "library output")) << run.out;
  EXPECT_TRUE(HasLine(run.out, "program output")) << run.out;
  EXPECT_FALSE(HasLine(run.out, "end reached")) << run.out;
  EXPECT_NE(Read("StoppedHost.pmr").find("   StoppedLibrary-Fail\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kv
