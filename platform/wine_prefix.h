#pragma once
// The Wine prefix stands in for the Windows installation the IDE lives in:
// its registry files and its drive letters.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// $WINEPREFIX, else ~/.wine.
std::string WinePrefixDirectory();

// A Windows path ("C:\Program Files\x") on the Linux file system through the
// prefix's dosdevices links ("dosdevices/c:"), each further component matched
// without case as Wine does. A path without a drive letter comes back as it
// is (with "/"); a drive without a link, or a UNC path, gives nothing.
std::optional<std::string> MapWindowsPath(const std::string& prefix, std::string_view windowsPath);

}  // namespace kv
