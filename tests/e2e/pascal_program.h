#pragma once
// A Pascal test program in its own directory of the build tree: compiled with
// fpc, given its control files and the runtime libraries, run with a time
// limit, its result files read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kv {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// One line of the .txt file, split at ';'.
struct ResultLine {
  std::vector<std::string> fields;
  long long Calls() const { return std::stoll(fields.at(5)); }
  // Routine number -> calls of the caller (or callee) entries.
  std::map<int, long long> Callers() const;
  std::map<int, long long> Callees() const;
  bool Recursive() const { return fields.at(15).front() == '+'; }
  bool WithoutCaller() const { return fields.at(0).front() == '+'; }
};

class PascalProgram : public ::testing::Test {
 protected:
  void SetUp() override;

  // Compiles data/<name>.dpr; false (with a test failure) when fpc fails.
  bool Build(const std::string& name, bool profile = true);
  void InstallLibraries();
  void WriteControlFiles(const std::string& iniKeys, const std::string& list);
  void WriteRunOptions(const std::string& iniKeys);
  // Runs the program with stdout and stderr redirected to files (where a
  // Free Pascal program buffers its console output).
  RunResult Run(int timeoutSeconds = 30, const std::string& arguments = "");

  std::string Read(const std::string& fileName) const;
  bool Exists(const std::string& fileName) const;
  // Routine number -> its line of run `run` in the .txt file.
  std::map<int, ResultLine> Results(int run = 1) const;

  // Copies data/<name>.dpr into the program's directory.
  void CopySource(const std::string& name);
  // Runs fpc on the copied source; the messages stay in fpc.log.
  bool Compile(const std::string& fpcOptions);

  std::filesystem::path dir_;
  std::string name_;
};

}  // namespace kv
