/*
 * Checks WriteWholeFile and ReadWholeFile, which return 0 or an errno value: replacing a file
 * keeps its permission bits and leaves no temporary beside it, and a failed read empties the
 * output string. The fixture makes its own directory per test, named after the process id and the
 * test name.
 */
#include "common/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace kv {
namespace {

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kv_whole_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WholeFileTest, WritesReadsAndReplacesKeepingPermissions) {
  const std::string path = (dir_ / "a.txt").string();
  std::string bytes("x\0y\xff\r\n", 6);
  ASSERT_EQ(WriteWholeFile(path, bytes), 0);
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(WriteWholeFile(path, "second"), 0);
  std::string back;
  ASSERT_EQ(ReadWholeFile(path, back), 0);
  EXPECT_EQ(back, "second");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Only the target remains: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(WholeFileTest, FailuresReportErrnoAndLeaveNothingBehind) {
  // Starting from "stale" shows that a failed read clears the output rather than leaving it as it
  // was.
  std::string out = "stale";
  EXPECT_EQ(ReadWholeFile((dir_ / "missing").string(), out), ENOENT);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadWholeFile(dir_.string(), out), EISDIR);
  // A directory cannot be replaced by a file; it stays, and no temporary stays.
  fs::create_directory(dir_ / "sub");
  // Writing onto a directory fails with some nonzero errno; only the failure is checked, not its
  // code.
  EXPECT_NE(WriteWholeFile((dir_ / "sub").string(), "data"), 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  EXPECT_NE(WriteWholeFile((dir_ / "no" / "such" / "dir").string(), "data"), 0);
}

}  // namespace
}  // namespace kv
