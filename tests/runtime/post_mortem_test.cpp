/*
 * Exercises post-mortem mode: PomoEnter and PomoExit keep a stack of routine frames per thread in
 * gSlots, and a stop such as PomoExceStr, a fatal signal or std::terminate ends the process with
 * code 70 after writing those stacks into prog.pmr. Each test starts the runtime with a
 * three-routine list through StartPostMortem, drives the probes directly and runs the stop inside
 * EXPECT_EXIT, so the forked child writes the file and the parent reads it back with its own probe
 * state unchanged. UnhandledOnly adds PMRUNHANDLED, where a raise is remembered and the trace
 * shows the stack at the raise.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>

#include "tests/runtime/files_fixture.h"

namespace kv {
namespace {

// The file holds this mark from start-up until a trace is written; every expected trace begins
// with it.
constexpr char kBom[] = "\xEF\xBB\xBF";

class PostMortem : public FilesTest {
 protected:
  // ProfGlobalInit1 is expected to return false when PMR=1 turns on post-mortem mode; the default
  // text sets only that.
  void StartPostMortem(const std::string& ini = "PMR=1\r\n") {
    // The dying child must write into this test's directory: fork, no re-run.
    GTEST_FLAG_SET(death_test_style, "fast");
    WriteIni(ini);
    WriteList("0,Unit1-TMain.Run;a;1\r\n1,Unit1-Helper;a;2\r\n2,Unit1-TWork.Step;a;3\r\n");
    EXPECT_FALSE(ProfGlobalInit1());
    ProfGlobalInit2();
  }
};

TEST_F(PostMortem, FileHoldsOnlyTheMarkUntilATraceIsWritten) {
  StartPostMortem();
  EXPECT_EQ(Get("prog.pmr"), kBom);
  PomoEnter(0);
  PomoExit(0);
  EXPECT_EQ(gSlots[0].Depth, 0);
  EXPECT_EQ(Get("prog.pmr"), kBom);
}

TEST_F(PostMortem, RecursionSharesAFrameAndTheTraceNamesTheTop) {
  StartPostMortem();
  PomoEnter(0);
  PomoEnter(2);
  PomoEnter(2);
  PomoEnter(2);
  // Entering the routine already on top does not push: the three entries of routine 2 share one
  // frame, so the depth is 2 and the trace reports that frame as called 3 times.
  EXPECT_EQ(gSlots[0].Depth, 2);
  const std::u16string text = u"Division by zero \u00e4";
  // The UTF-16 text reaches stderr and the file in UTF-8, and the message ends with the program's
  // path plus .pmr, the dot escaped for the regex.
  EXPECT_EXIT(PomoExceStr(text.c_str()), ::testing::ExitedWithCode(70),
              "^Zantrovel: Stopping because of EXCEPTION Division by zero \xC3\xA4 See " +
                  (dir_ / "prog").string() + "\\.pmr\n$");
  EXPECT_EQ(Get("prog.pmr"), std::string(kBom) +
                                 "Post Mortem Review\r\n"
                                 "\r\n"
                                 " Call stack :\r\n"
                                 "   Unit1-TMain.Run\r\n"
                                 "   Unit1-TWork.Step (Called 3 times)\r\n"
                                 "\r\n"
                                 " Exception Division by zero \xC3\xA4 in :\r\n"
                                 "   Unit1-TWork.Step\r\n"
                                 "\r\n"
                                 "\r\n");
}

TEST_F(PostMortem, EveryThreadGetsItsHeadingAndAnEmptyTextLeavesTwoBlanks) {
  StartPostMortem();
  PomoEnter(0);
  // Once a second thread has used the probes, each thread's stack gets a Thread no heading and the
  // stopping thread is marked; single-thread traces have none.
  StepThread other;
  other.Run([] {
    PomoEnter(1);
    // Routine 7 is not in the list, so its frame appears as Procedure has no name.
    PomoEnter(7);
  });
  EXPECT_EXIT(PomoExceStr(u""), ::testing::ExitedWithCode(70),
              "^Zantrovel: Stopping because of EXCEPTION See .*\\.pmr\n$");
  EXPECT_EQ(Get("prog.pmr"), std::string(kBom) +
                                 "Post Mortem Review\r\n"
                                 " Thread no = 0, This is the aborting thread\r\n"
                                 "\r\n"
                                 " Call stack :\r\n"
                                 "   Unit1-TMain.Run\r\n"
                                 "\r\n"
                                 " Exception  in :\r\n"
                                 "   Unit1-TMain.Run\r\n"
                                 "\r\n"
                                 " Thread no = 1\r\n"
                                 "\r\n"
                                 " Call stack :\r\n"
                                 "   Unit1-Helper\r\n"
                                 "   Procedure has no name\r\n"
                                 "\r\n"
                                 " Exception  in :\r\n"
                                 "   Procedure has no name\r\n"
                                 "\r\n"
                                 "\r\n");
}

TEST_F(PostMortem, IndirectRecursionPopsTheFrameItsEntryPushed) {
  StartPostMortem();
  // Run -> Step -> Run -> Step -> Step, then back out to Run -> Step.
  PomoEnter(0);
  PomoEnter(2);
  PomoEnter(0);
  PomoEnter(2);
  PomoEnter(2);
  // The last two entries of Step share a frame, so five entries make four frames: Run, Step, Run,
  // Step with a count of 2.
  EXPECT_EQ(gSlots[0].Depth, 4);
  PomoExit(2);
  PomoExit(2);
  // The first exit only lowers the shared frame's count from 2 to 1; the second pops the frame.
  EXPECT_EQ(gSlots[0].Depth, 3);
  PomoExit(0);
  EXPECT_EQ(gSlots[0].Depth, 2);
  EXPECT_EXIT(PomoExceStr(u"late"), ::testing::ExitedWithCode(70), "EXCEPTION late See");
  EXPECT_EQ(Get("prog.pmr"), std::string(kBom) +
                                 "Post Mortem Review\r\n"
                                 "\r\n"
                                 " Call stack :\r\n"
                                 "   Unit1-TMain.Run\r\n"
                                 "   Unit1-TWork.Step\r\n"
                                 "\r\n"
                                 " Exception late in :\r\n"
                                 "   Unit1-TWork.Step\r\n"
                                 "\r\n"
                                 "\r\n");
}

TEST_F(PostMortem, ExitThatDoesNotFitEmptiesTheStack) {
  StartPostMortem();
  PomoEnter(0);
  PomoEnter(1);
  PomoExit(2);
  // Exiting routine 2 while routine 1 is on top matches no frame, and the whole stack is dropped.
  EXPECT_EQ(gSlots[0].Depth, 0);
  PomoExit(0);
  EXPECT_EQ(gSlots[0].Depth, 0);
  EXPECT_EXIT(PomoExceStr(u"late"), ::testing::ExitedWithCode(70), "EXCEPTION late See");
  // With nothing on the stack the trace has no call stack or exception part, only the line saying
  // no traced procedure is active.
  EXPECT_EQ(Get("prog.pmr"), std::string(kBom) +
                                 "Post Mortem Review\r\n"
                                 "\r\n"
                                 "No traced procedure active\r\n"
                                 "\r\n");
}

TEST_F(PostMortem, FatalSignalAndUncaughtExceptionWriteTheTraceOnce) {
  StartPostMortem();
  PomoEnter(0);
  EXPECT_EXIT(::raise(SIGSEGV), ::testing::ExitedWithCode(70), "EXCEPTION See");
  EXPECT_NE(Get("prog.pmr").find("   Unit1-TMain.Run\r\n"), std::string::npos);
  // The fork left the parent's stack at Run; the file goes back to the bare mark so the next check
  // sees only the next child's trace.
  Put("prog.pmr", kBom);
  EXPECT_EXIT(
      {
        PomoEnter(1);
        std::terminate();
      },
      ::testing::ExitedWithCode(70), "EXCEPTION See");
  const std::string trace = Get("prog.pmr");
  // Equal first and last positions of the heading show that std::terminate wrote exactly one
  // trace.
  EXPECT_EQ(trace.find("Post Mortem Review"), trace.rfind("Post Mortem Review"));
  EXPECT_NE(trace.find("   Unit1-Helper\r\n"), std::string::npos);
}

// The interface unit writes out the program's console buffers in a
// quick-exit handler; C stdio's buffers are written out by the stop, also from
// a signal handler.
TEST_F(PostMortem, EveryTraceStopKeepsStdioAndRunsTheQuickExitHandlers) {
  StartPostMortem();
  PomoEnter(0);
  const std::pair<const char*, void (*)()> stops[] = {
      {"PomoExceStr", [] { PomoExceStr(u"x"); }},
      {"fatal signal", [] { ::raise(SIGSEGV); }},
      {"std::terminate", [] { std::terminate(); }},
  };
  for (const auto& [name, stop] : stops) {
    SCOPED_TRACE(name);
    // The expected output puts the stop message first, then the held stdout text, then the
    // handler's line, so stdio is flushed before the quick-exit handlers run.
    EXPECT_EXIT(
        {
          std::at_quick_exit([] { ::write(STDERR_FILENO, "handler\n", 8); });
          // Only stderr is seen by the test: stdout goes there, and holds a
          // text without a line end.
          std::fflush(stdout);
          ::dup2(STDERR_FILENO, STDOUT_FILENO);
          std::fputs("held", stdout);
          stop();
        },
        ::testing::ExitedWithCode(70),
        "^Zantrovel: Stopping because of EXCEPTION .*\\.pmr\nheldhandler\n$");
  }
}

TEST_F(PostMortem, InvalidUtf16IsNormalised) {
  StartPostMortem();
  PomoEnter(0);
  const char16_t text[] = {u'a', 0xD800, u'b', 0xD83D, 0xDE00, 0};
  EXPECT_EXIT(PomoExceStr(text), ::testing::ExitedWithCode(70), "EXCEPTION");
  // The lone surrogate comes out as the three-byte UTF-8 replacement character and the pair as one
  // four-byte sequence; the literal is split so that b is not read as part of the hex escape.
  EXPECT_NE(Get("prog.pmr").find(" Exception a\xEF\xBF\xBD" "b\xF0\x9F\x98\x80 in :\r\n"), std::string::npos)
      << Get("prog.pmr");
}

// Only exceptions that are not handled: the stack of the raise is kept while
// the exception passes the except parts of the probes on its way out.
class UnhandledOnly : public PostMortem {
 protected:
  void SetUp() override {
    PostMortem::SetUp();
    // With PMRUNHANDLED=1 added, a raise report no longer stops at once as it does by default, but
    // is remembered with its stack.
    StartPostMortem("PMR=1\r\nPMRUNHANDLED=1\r\n");
  }
  static void Raised(const void* object) { PomoExceRaised(object, u"EConvertError", u"bad \u00e4"); }
  // Run calls Step, which calls itself and raises; the exception has left
  // the inner Step.
  void RaiseInRecursiveStep() {
    PomoEnter(0);
    PomoEnter(2);
    PomoEnter(2);
    Raised(&exception_);
    PomoExit(2);
  }
  // Step shows called 2 times because the kept stack is the one at the raise in the inner Step,
  // before PomoExit lowered the count.
  const std::string traceOfRunAndStep = std::string(kBom) +
                                        "Post Mortem Review\r\n"
                                        "\r\n"
                                        " Call stack :\r\n"
                                        "   Unit1-TMain.Run\r\n"
                                        "   Unit1-TWork.Step (Called 2 times)\r\n"
                                        "\r\n"
                                        " Exception EConvertError: bad \xC3\xA4 in :\r\n"
                                        "   Unit1-TWork.Step\r\n"
                                        "\r\n"
                                        "\r\n";
  int exception_ = 0;
};

TEST_F(UnhandledOnly, ACaughtExceptionLeavesNoTrace) {
  PomoEnter(0);
  PomoEnter(1);
  PomoEnter(2);
  Raised(&exception_);
  PomoExit(2);
  Raised(&exception_);
  PomoExit(1);
  // Caught in routine 0.
  PomoExit(0);
  EXPECT_EQ(Get("prog.pmr"), kBom);
}

TEST_F(UnhandledOnly, AnUncaughtExceptionGivesTheStackOfItsRaise) {
  RaiseInRecursiveStep();
  Raised(&exception_);
  PomoExit(2);
  // Reported again with only Run left on the stack, the exception stops the program; the message
  // carries the class name, which the default mode leaves out.
  EXPECT_EXIT(Raised(&exception_), ::testing::ExitedWithCode(70),
              "^Zantrovel: Stopping because of EXCEPTION EConvertError: bad \xC3\xA4 See " +
                  (dir_ / "prog").string() + "\\.pmr\n$");
  // The trace is the stack of the raise, not the live one, which by now holds only Run.
  EXPECT_EQ(Get("prog.pmr"), traceOfRunAndStep);
}

// The object of a caught exception may come back at the same address: on
// another stack it is a new exception with its own raise.
TEST_F(UnhandledOnly, AnObjectSeenOnAnotherStackIsANewRaise) {
  PomoEnter(0);
  PomoEnter(1);
  PomoEnter(2);
  Raised(&exception_);
  PomoExit(2);
  // Caught in routine 1.
  PomoExit(1);
  // After the catch in routine 1 the stack becomes Run, Step, Step; the same address reported
  // there is a new exception whose kept stack is this one.
  PomoEnter(2);
  PomoEnter(2);
  Raised(&exception_);
  PomoExit(2);
  Raised(&exception_);
  PomoExit(2);
  EXPECT_EXIT(Raised(&exception_), ::testing::ExitedWithCode(70), "EXCEPTION EConvertError");
  EXPECT_EQ(Get("prog.pmr"), traceOfRunAndStep);
}

// The last-chance handler writes the stack kept for an exception on its way
// out, and the live stack once the program has gone on after catching it.
TEST_F(UnhandledOnly, TheLastChanceHandlerWritesTheKeptStack) {
  RaiseInRecursiveStep();
  // In the child the live stack has Step entered once, yet the trace shows the kept count of 2.
  EXPECT_EXIT(std::terminate(), ::testing::ExitedWithCode(70), "EXCEPTION EConvertError");
  EXPECT_EQ(Get("prog.pmr"), traceOfRunAndStep);

  Put("prog.pmr", kBom);
  // Caught in the outer Step, which goes on into Helper.
  PomoEnter(1);
  EXPECT_EXIT(::raise(SIGSEGV), ::testing::ExitedWithCode(70), "^Zantrovel: Stopping because of EXCEPTION See ");
  EXPECT_NE(Get("prog.pmr").find(" Call stack :\r\n   Unit1-TMain.Run\r\n   Unit1-TWork.Step\r\n   Unit1-Helper\r\n"),
            std::string::npos)
      << Get("prog.pmr");
}

TEST_F(PostMortem, ByDefaultTheFirstExceptionStopsWithoutItsClassName) {
  StartPostMortem();
  PomoEnter(0);
  PomoEnter(2);
  int exception = 0;
  EXPECT_EXIT(PomoExceRaised(&exception, u"EConvertError", u"bad"), ::testing::ExitedWithCode(70),
              "^Zantrovel: Stopping because of EXCEPTION bad See ");
  EXPECT_NE(Get("prog.pmr").find(" Exception bad in :\r\n   Unit1-TWork.Step\r\n"), std::string::npos);
}

// Threads beyond the slots and calls beyond the frame table run untraced;
// the program is not stopped.
TEST_F(PostMortem, TheTablesLimitsLeaveTheProgramRunning) {
  StartPostMortem("PMR=1\r\nTHREADS=1\r\n");
  PomoEnter(0);
  // Joined threads keep their slots, so after this loop every slot is taken and the next thread
  // finds none.
  for (int i = 1; i < kSlotCount; ++i) std::thread([] { PomoEnter(1); }).join();
  std::thread([] {
    PomoEnter(2);
    PomoExit(2);
  }).join();
  for (int i = 1; i < kMaxDepth; ++i) PomoEnter(i + 2);
  EXPECT_EQ(gSlots[0].Depth, kMaxDepth);
  PomoEnter(0);
  // Entries beyond the frame table push nothing, yet their exits are paired with them: the depth
  // stays at kMaxDepth and the later exits still pop the right frames.
  PomoEnter(0);
  PomoExit(0);
  PomoExit(0);
  EXPECT_EQ(gSlots[0].Depth, kMaxDepth);
  for (int i = kMaxDepth - 1; i >= 1; --i) PomoExit(i + 2);
  EXPECT_EQ(gSlots[0].Depth, 1);
  EXPECT_EQ(Get("prog.pmr"), kBom);
}

TEST_F(PostMortem, ProbesDoNothingInProfilingMode) {
  // No PMR key means profiling mode, where the post-mortem probes leave gSlots alone and no .pmr
  // file is made.
  WriteIni("");
  WriteList("0,U-A;a;1\r\n");
  Start();
  PomoEnter(0);
  EXPECT_EQ(gSlots[0].Depth, 0);
  EXPECT_FALSE(Exists("prog.pmr"));
}

}  // namespace
}  // namespace kv
