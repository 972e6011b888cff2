#pragma once
// The Wine prefix stands in for the Windows installation the IDE lives in:
// its registry files and its drive letters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// $WINEPREFIX, else ~/.wine.
std::string WinePrefixDirectory();

// A Windows path ("C:\Program Files\x") on the Linux file system through the
// prefix's dosdevices links ("dosdevices/c:"), each further component matched
// without case as Wine does. A path without a drive letter comes back as it
// is (with "/"); a drive without a link, or a UNC path, gives nothing.
std::optional<std::string> MapWindowsPath(const std::string& prefix, std::string_view windowsPath);

// Where a path a project names lies on the Linux disk: a drive path through
// the prefix's dosdevices (as it stands when the drive has no link or
// `prefix` is empty), an absolute path with its components matched without
// case. Other paths come back with "/" separators.
std::string PathOnDisk(const std::string& prefix, std::string_view path);

// The prefix's program files folders on the Linux disk ("Program Files" and
// "Program Files (x86)" of drive C:, as far as they exist).
std::vector<std::string> ProgramFilesFolders(const std::string& prefix);

}  // namespace kv
