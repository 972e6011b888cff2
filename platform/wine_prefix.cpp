/*
 * Maps Windows paths onto the Linux file system through a Wine prefix. MapWindowsPath resolves the
 * drive letter through the prefix's dosdevices link and then matches each later component without
 * case. PathOnDisk and ProgramFilesFolders build on it and fall back to the path as given.
 */
#include "platform/wine_prefix.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/file_name_case.h"
#include "platform/home_directory.h"

namespace kv {

std::string WinePrefixDirectory() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) return prefix;
  return HomeDirectory() + "/.wine";
}

std::optional<std::string> MapWindowsPath(const std::string& prefix, std::string_view windowsPath) {
  std::string path(windowsPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  // After the separator conversion a UNC path starts with "//", and it has no drive link to
  // follow.
  if (path.starts_with("//")) return std::nullopt;
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (!drive) return path;

  // The link name uses the lower-case letter, so "C:" and "c:" both give dosdevices/c:. canonical
  // follows the link, and a missing link sets ec.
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
    // Empty components from doubled or trailing slashes are skipped.
    if (part.empty()) continue;
    result = FindFileIgnoringCase(result == "/" ? "" : result, part);
  }
  return result;
}

std::string PathOnDisk(const std::string& prefix, std::string_view path) {
  std::string unix(path);
  for (char& c : unix)
    if (c == '\\') c = '/';
  if (unix.size() >= 2 && unix[1] == ':') {
    if (prefix.empty()) return unix;
    // A drive path that cannot be mapped comes back unchanged, with forward slashes.
    return MapWindowsPath(prefix, unix).value_or(unix);
  }
  return FindPathIgnoringCase(unix);
}

std::vector<std::string> ProgramFilesFolders(const std::string& prefix) {
  std::vector<std::string> folders;
  if (prefix.empty()) return folders;
  for (const char* name : {"C:\\Program Files", "C:\\Program Files (x86)"}) {
    std::optional<std::string> folder = MapWindowsPath(prefix, name);
    std::error_code ec;
    if (folder && std::filesystem::is_directory(*folder, ec)) folders.push_back(*folder);
  }
  return folders;
}

}  // namespace kv
