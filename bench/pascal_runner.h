#pragma once
// Builds a Pascal program of bench/pascal with fpc in a directory of the
// build tree, gives it the runtime libraries and control files, and runs it.
#include <string>

namespace kv {

class PascalRunner {
 public:
  // `variant` names the build directory (one per compiler flag set).
  PascalRunner(const std::string& program, const std::string& variant);

  // fpc flags besides -Mdelphi and the unit path; false when fpc fails.
  bool Build(const std::string& flags);
  void InstallRuntime(const std::string& iniKeys, const std::string& procedureList);
  // Runs `prefix ./program args`; the program's stdout, or "" when it failed.
  std::string Run(const std::string& args = "", const std::string& prefix = "") const;
  std::string ReadFile(const std::string& name) const;
  const std::string& Directory() const { return dir_; }

 private:
  std::string program_;
  std::string dir_;
};

bool ToolAvailable(const std::string& tool);

}  // namespace kv
