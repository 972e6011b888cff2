/*
 * Lists a directory's Pascal source files for TDirString. Update reads the entries and keeps
 * regular files whose names pass the source-kind checks. It drops files with no write bit unless
 * kReadOnly is set, then sorts the names without case. SetDirectory and SetPackages list again
 * only when their value changes.
 */
#include "project/directory_lister.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "common/ascii_text.h"
#include "project/source_kinds.h"

namespace kv {
namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char x = ToUpperAscii(a[i]), y = ToUpperAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  // With equal upper-cased prefixes the shorter name sorts first, e.g. "Ab" before "abc".
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // names differing only in case keep one fixed order
}

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

void TDirString::SetDirectory(const std::string& directory) {
  if (directory == FDirectory) return;
  FDirectory = directory;
  if (FDirectory.empty())
    names_.clear();
  else
    Update();
}

void TDirString::SetPackages(bool packages) {
  if (packages == FPackages) return;
  FPackages = packages;
  Update();
}

void TDirString::Update() {
  if (FDirectory.empty()) return;
  names_.clear();
  std::string dir = FDirectory;
  // FDirectory is non-empty here, and the slash lets each entry name be appended to form its path
  // for stat.
  if (dir.back() != '/') dir += '/';
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), &::closedir);
  // An unreadable directory leaves the list empty.
  if (!handle) return;
  while (const dirent* entry = ::readdir(handle.get())) {
    std::string_view name = entry->d_name;
    if (!IsPascalSourceName(name) && !(FPackages && IsPackageSourceName(name))) continue;
    const std::string path = dir + std::string(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A file with no write bit for anyone counts as read-only and is kept only with kReadOnly.
    if ((FAttribute & kReadOnly) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) continue;
    names_.emplace_back(name);
  }
  std::sort(names_.begin(), names_.end(), LessIgnoringCase);
}

}  // namespace kv
