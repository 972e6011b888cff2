/*
 * Finds the real spelling of a path on a case-sensitive file system. FindPathIgnoringCase walks an
 * absolute path one component at a time. FindFileIgnoringCase resolves each component by trying
 * the exact name with lstat, then scanning the directory.
 */
#include "platform/file_name_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "common/ascii_text.h"

namespace kv {

std::string FindFileIgnoringCase(const std::string& dir, std::string_view name) {
  std::string exact = dir + "/" + std::string(name);
  struct stat info {};
  if (::lstat(exact.c_str(), &info) == 0) return exact;
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), &::closedir);
  if (!handle) return exact;
  // When several entries differ only in case, the first one readdir lists wins.
  while (const dirent* entry = ::readdir(handle.get()))
    if (EqualsIgnoringAsciiCase(entry->d_name, name)) return dir + "/" + entry->d_name;
  return exact;
}

std::string FindPathIgnoringCase(std::string_view path) {
  const std::string whole(path);
  struct stat info {};
  if (!path.starts_with('/') || ::lstat(whole.c_str(), &info) == 0) return whole;
  std::string result;
  std::size_t begin = 1;
  while (begin < path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(begin, end - begin);
    begin = end + 1;
    // Empty parts from doubled slashes are skipped. `result` starts empty, so a first part "home"
    // becomes "/home".
    if (!part.empty()) result = FindFileIgnoringCase(result, part);
  }
  return result.empty() ? "/" : result;
}

}  // namespace kv
