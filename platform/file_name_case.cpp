#include "platform/file_name_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace kv {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string FindFileIgnoringCase(const std::string& dir, std::string_view name) {
  std::string exact = dir + "/" + std::string(name);
  struct stat info {};
  if (::lstat(exact.c_str(), &info) == 0) return exact;
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), &::closedir);
  if (!handle) return exact;
  while (const dirent* entry = ::readdir(handle.get()))
    if (SameIgnoringCase(entry->d_name, name)) return dir + "/" + entry->d_name;
  return exact;
}

}  // namespace kv
