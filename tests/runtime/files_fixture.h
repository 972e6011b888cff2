#pragma once
// A profiled program's directory in a temporary folder: profile.ini and
// proflst.asc written by the test, the runtime started through its exports,
// result files read back whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/whole_file.h"
#include "runtime/executable_path.h"
#include "tests/runtime/core_fixture.h"

namespace kv {

class FilesTest : public CoreTest {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kv_runtime_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SetExecutablePathForTest((dir_ / "prog").string());
    test_clock::Set(0);
    test_clock::SetStepPerRead(0);
    ProfSetCommentA("");
    // Corrections and clock rate outlive a start-up; each test starts without.
    gTiming = TimingState{};
  }
  void TearDown() override {
    ProfUnInitTimer();
    std::filesystem::remove_all(dir_);
  }

  void WriteIni(const std::string& keys) { Put("profile.ini", "[PROFILER]\r\n" + keys); }
  void WriteList(const std::string& lines) { Put("proflst.asc", lines); }
  void Put(const std::string& name, const std::string& data) {
    ASSERT_EQ(WriteWholeFile((dir_ / name).string(), data), 0);
  }
  std::string Get(const std::string& name) const {
    std::string data;
    EXPECT_EQ(ReadWholeFile((dir_ / name).string(), data), 0) << name;
    return data;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  static void Start() {
    ProfGlobalInit1();
    ProfGlobalInit2();
  }

  std::filesystem::path dir_;
};

}  // namespace kv
