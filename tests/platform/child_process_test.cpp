#include "platform/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(CaptureOutput, ATimeOutEndsAHangingProgram) {
  // The program would write its pid and sleep a minute; the caller gets
  // nothing after the time-out, and the program is gone.
  const fs::path pidFile = fs::temp_directory_path() / ("kv-capture-" + std::to_string(::getpid()));
  const std::string script = "echo $$ > '" + pidFile.string() + "'; echo partial; exec sleep 60";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(CaptureOutput({"sh", "-c", script}, 300));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  int pid = 0;
  std::ifstream(pidFile) >> pid;
  fs::remove(pidFile);
  ASSERT_GT(pid, 0);
  EXPECT_NE(::kill(pid, 0), 0) << "the program still runs";

  // Within the time-out, and without one, the output comes whole.
  EXPECT_EQ(CaptureOutput({"sh", "-c", "echo one; echo two"}, 30000), std::optional<std::string>("one\ntwo\n"));
  EXPECT_EQ(CaptureOutput({"sh", "-c", "echo one"}), std::optional<std::string>("one\n"));
  EXPECT_FALSE(CaptureOutput({"sh", "-c", "exit 3"}, 30000));
  EXPECT_FALSE(CaptureOutput({"kv-no-such-program-here"}, 30000));
}

TEST(FindProgram, GivesThePathPathFinds) {
  const std::string sh = FindProgram("sh");
  ASSERT_FALSE(sh.empty());
  EXPECT_TRUE(fs::path(sh).is_absolute() || sh.find('/') != std::string::npos);
  EXPECT_EQ(FindProgram(sh), sh);
  EXPECT_EQ(FindProgram("kv-no-such-program-here"), "");
  EXPECT_EQ(FindProgram(""), "");
  EXPECT_TRUE(FindInPath("sh"));
}

}  // namespace
}  // namespace kv
