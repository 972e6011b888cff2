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
  while (const dirent* entry = ::readdir(handle.get()))
    if (EqualsIgnoringAsciiCase(entry->d_name, name)) return dir + "/" + entry->d_name;
  return exact;
}

}  // namespace kv
