#pragma once
// The source files of one directory that a run processes: programs (.dpr,
// .lpr), units (.pas, .pp, .p) and, with packages, package (.dpk) files,
// names only, sorted without case. Extensions match without case but exactly
// (".pas", never ".pas~" or ".pass"); subdirectories never count, read-only
// files only when asked for.
#include <string>
#include <vector>

namespace kv {

class TDirString {
 public:
  static constexpr unsigned kReadOnly = 1;

  // A different directory lists it again; an empty one empties the list.
  void SetDirectory(const std::string& directory);
  // 0, or kReadOnly to take read-only files too. Takes effect on the next Update.
  void SetAttribute(unsigned attribute) { FAttribute = attribute; }
  // Changing it lists again.
  void SetPackages(bool packages);
  // Lists FDirectory again.
  void Update();

  const std::vector<std::string>& Names() const { return names_; }
  const std::string& Directory() const { return FDirectory; }

 private:
  std::string FDirectory;
  unsigned FAttribute = 0;
  bool FPackages = false;
  std::vector<std::string> names_;
};

// Read-only as Windows would say it: no write permission bit at all.
bool IsReadOnlyFile(const std::string& path);

}  // namespace kv
