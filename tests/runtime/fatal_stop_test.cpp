#include "runtime/fatal_stop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

// The interface unit writes out the program's console buffers in a quick-exit
// handler; C stdio's own buffers are flushed by the stop.
TEST(FatalStop, FlushesStdioAndRunsTheQuickExitHandlers) {
  EXPECT_EXIT(
      {
        std::at_quick_exit([] { ::write(STDERR_FILENO, "handler\n", 8); });
        // Only stderr is seen by the test: stdout goes there, and holds a text
        // without a line end.
        std::fflush(stdout);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        std::fputs("held", stdout);
        StopWithMessage("Too many procedures");
      },
      ::testing::ExitedWithCode(70), "^Zantrovel: Too many procedures\nheldhandler\n$");
}

}  // namespace
}  // namespace kv
