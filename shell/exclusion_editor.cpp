/*
 * Keeps the two lists of the exclusion dialog as plain string vectors. Fill splits the
 * semicolon-separated search path and excluded text into them, Exclude and Remove move one row
 * between them, and SetExcluded takes the list as the user typed it. Matching is ASCII
 * case-insensitive, and an entry ending in the subtree suffix also covers its bare directory.
 * Every change re-sorts both lists, so row numbers always refer to the sorted order. Two flags
 * record whether an exclusion was added or removed, and ExcludedText joins the excluded list back
 * with semicolons.
 */
#include "shell/exclusion_editor.h"

#include <algorithm>

#include "common/ascii_text.h"

namespace kv::shell {
namespace {

constexpr std::string_view kSubtree = "\\*";

// Splits on ';', trims each piece and drops empty ones, so "a; ;b;" gives {"a", "b"}. The loop
// runs while start <= size so that the piece after the last ';' is read too: find then returns
// npos, and min turns it into the text's end.
std::vector<std::string> Entries(const std::string& list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    std::string entry(TrimBlanks(std::string_view(list).substr(start, end - start)));
    if (!entry.empty()) entries.push_back(std::move(entry));
    start = end + 1;
  }
  return entries;
}

bool SameText(const std::string& a, const std::string& b) { return ToUpperAscii(a) == ToUpperAscii(b); }

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return SameText(e, text); });
}

// "src\*" becomes "src"; an entry without the suffix comes back unchanged.
std::string WithoutSubtree(const std::string& entry) {
  return entry.ends_with(kSubtree) ? entry.substr(0, entry.size() - kSubtree.size()) : entry;
}

// Stable, so entries that differ only in case keep the order they had.
void SortNoCase(std::vector<std::string>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return ToUpperAscii(a) < ToUpperAscii(b); });
}

}  // namespace

void ExclusionEditor::Fill(const std::string& projectDir, const std::string& searchPath,
                           const std::string& excludedText) {
  projectDir_ = projectDir;
  while (projectDir_.size() > 1 && (projectDir_.back() == '/' || projectDir_.back() == '\\')) projectDir_.pop_back();
  excluded_.clear();
  excludable_.clear();
  reprofileShown_ = deleteShown_ = false;
  for (const std::string& e : Entries(excludedText)) {
    // A later entry is skipped when it or its subtree form is already listed: "x\*;x" keeps only
    // "x\*", while "x;x\*" keeps both.
    if (e == projectDir_ || Contains(excluded_, e) || Contains(excluded_, e + std::string(kSubtree))) continue;
    excluded_.push_back(e);
  }
  for (const std::string& e : Entries(searchPath)) {
    // Directories already excluded in either form stay out of the left list, so a directory
    // appears in one list only.
    if (e == projectDir_ || Contains(excludable_, e) || IsExcluded(e)) continue;
    excludable_.push_back(e);
  }
  Sort();
}

bool ExclusionEditor::IsExcluded(const std::string& dir) const {
  return Contains(excluded_, dir) || Contains(excluded_, dir + std::string(kSubtree));
}

void ExclusionEditor::Sort() {
  SortNoCase(excludable_);
  SortNoCase(excluded_);
}

// Returns the row of the entry after sorting, so the caller can select it where it landed.
int ExclusionEditor::Exclude(int row, bool withSubdirectories) {
  if (row < 0 || std::size_t(row) >= excludable_.size()) return -1;
  const std::string dir = excludable_[row];
  const std::string entry = withSubdirectories ? dir + std::string(kSubtree) : dir;
  excludable_.erase(excludable_.begin() + row);
  // When the entry is already excluded, the row only disappears from the left list.
  if (std::find(excluded_.begin(), excluded_.end(), entry) == excluded_.end()) excluded_.push_back(entry);
  reprofileShown_ = true;
  Sort();
  return int(std::find(excluded_.begin(), excluded_.end(), entry) - excluded_.begin());
}

void ExclusionEditor::Remove(int row) {
  if (row < 0 || std::size_t(row) >= excluded_.size()) return;
  // "src\*" goes back to the left list as "src"; the project directory never goes back.
  const std::string dir = WithoutSubtree(excluded_[row]);
  excluded_.erase(excluded_.begin() + row);
  deleteShown_ = true;
  if (!Contains(excludable_, dir) && dir != projectDir_) excludable_.push_back(dir);
  Sort();
}

void ExclusionEditor::RemoveAll() {
  while (!excluded_.empty()) Remove(int(excluded_.size()) - 1);
}

// Compares only the counts with the old list: replacing one entry by another sets neither flag.
void ExclusionEditor::SetExcluded(std::vector<std::string> entries) {
  std::vector<std::string> kept;
  for (std::string& e : entries) {
    std::string trimmed(TrimBlanks(e));
    if (!trimmed.empty() && trimmed != projectDir_) kept.push_back(std::move(trimmed));
  }
  // Fewer entries than before: some were removed; more: some were typed in.
  if (kept.size() < excluded_.size()) deleteShown_ = true;
  if (kept.size() > excluded_.size()) reprofileShown_ = true;
  excluded_ = std::move(kept);
  Sort();
}

// An empty list gives an empty text.
std::string ExclusionEditor::ExcludedText() const {
  std::string text;
  for (const std::string& e : excluded_) {
    if (!text.empty()) text += ';';
    text += e;
  }
  return text;
}

}  // namespace kv::shell
