/*
 * TempDirTest gives each fixture a directory made in SetUp and removed in TearDown. PathOf builds
 * paths inside it, and PutFile and FileBytes move bytes in binary mode, so no line end is altered
 * on the way.
 */
#pragma once
// A fresh directory per test, named after the process and the test, removed
// afterwards; plus whole-file helpers for byte-exact checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kv::testing {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // A slash in a test name would make the path nest another directory level, so each one becomes
    // an underscore.
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() /
           ("kv_" + std::to_string(::getpid()) + "_" + name);
    // Clearing first removes leftovers from an earlier run that had the same process id and test
    // name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  static void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path dir_;
};

}  // namespace kv::testing
