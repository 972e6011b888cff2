#pragma once
// What the excluded-directories dialog edits: the directories that may be
// excluded (from the search path) and those that are, with the rules that
// keep the two apart. Plain data, so that the dialog only shows it.
#include <string>
#include <vector>

namespace kv::shell {

class ExclusionEditor {
 public:
  // `projectDir` never appears in either list: it cannot be excluded.
  void Fill(const std::string& projectDir, const std::string& searchPath, const std::string& excludedText);

  // "--->": moves excludable `row` to the excluded list (with "\*" when
  // `withSubdirectories`); the index of the new entry, or -1.
  int Exclude(int row, bool withSubdirectories);
  // "Remove": the entry goes back to the excludable list (without "\*").
  void Remove(int row);
  void RemoveAll();
  // Takes the excluded list as the user edited it (blank rows dropped).
  void SetExcluded(std::vector<std::string> entries);

  const std::vector<std::string>& Excludable() const { return excludable_; }
  const std::vector<std::string>& Excluded() const { return excluded_; }
  std::string ExcludedText() const;
  // An exclusion was added: the sources must be cleaned before, re-profiled after.
  bool ReprofileShown() const { return reprofileShown_; }
  // An exclusion was removed: the sources must be profiled again.
  bool DeleteShown() const { return deleteShown_; }

 private:
  bool IsExcluded(const std::string& dir) const;
  void Sort();

  std::string projectDir_;
  std::vector<std::string> excludable_;
  std::vector<std::string> excluded_;
  bool reprofileShown_ = false;
  bool deleteShown_ = false;
};

}  // namespace kv::shell
