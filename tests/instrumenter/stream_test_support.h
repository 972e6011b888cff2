/*
 * Gives tests a run log whose output can be checked directly, and a fresh directory for each test.
 * MemoryRunLog keeps each line RunLog passes to Append in its public vector and drops the newest
 * on RemoveLast. ScratchDirTest names its directory after the process id and test name under the
 * system temp path; Put writes files there, Contents reads them back, and Listing names them.
 */
#pragma once
// Shared by the stream, file pair and line source tests: a log that keeps its
// lines, and a scratch directory per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "instrumenter/run_log.h"

namespace kv::testing_support {

class MemoryRunLog : public RunLog {
 public:
  std::vector<std::string> lines;

 protected:
  // The flag argument is ignored, so every line is kept the same way.
  void Append(std::string_view line, bool) override { lines.emplace_back(line); }
  // With no lines left, taking one back does nothing.
  void RemoveLast() override {
    if (!lines.empty()) lines.pop_back();
  }
};

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kv_streams_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers from an earlier run with the same name before recreating.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::string path = PathOf(name);
    // A failed write is a non-fatal test failure; the path is still returned.
    EXPECT_EQ(WriteWholeFile(path, bytes), 0);
    return path;
  }
  static std::string Contents(const std::string& path) {
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes), 0) << path;
    return bytes;
  }
  // Names in the directory, sorted.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration order is unspecified, so names are sorted for stable comparisons.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace kv::testing_support
