#include "platform/wine_prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/file_name_case.h"

namespace kv {

std::string WinePrefixDirectory() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : "";
  }
  return std::string(home) + "/.wine";
}

std::optional<std::string> MapWindowsPath(const std::string& prefix, std::string_view windowsPath) {
  std::string path(windowsPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.starts_with("//")) return std::nullopt;
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (!drive) return path;

  std::string link = prefix + "/dosdevices/" + char(std::tolower(path[0])) + ":";
  std::error_code ec;
  std::filesystem::path target = std::filesystem::canonical(link, ec);
  if (ec) return std::nullopt;
  std::string result = target.string();
  std::size_t begin = 2;
  while (begin < path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    std::string_view part = std::string_view(path).substr(begin, end - begin);
    begin = end + 1;
    if (part.empty()) continue;
    result = FindFileIgnoringCase(result == "/" ? "" : result, part);
  }
  return result;
}

}  // namespace kv
