#pragma once
// Which IDE versions are installed, where, and with which library path, as
// the Wine prefix's registry files tell. A version counts as installed only
// when the IDE add-in package (Orvimac + the version's suffix) exists in the
// IDE's bin directory or beside the running program.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_hive.h"
#include "project/ide_version_table.h"

namespace kv {

inline constexpr std::string_view kIdePackageName = "Orvimac";
inline constexpr std::string_view kNoVersionCaption = "??????????";

struct IdeInstallation {
  RegistryHive localMachine;  // system.reg
  RegistryHive currentUser;   // user.reg
  std::string winePrefix;     // for drive letters
  std::string programDir;     // the running program's directory

  // Reads both hives of the prefix; a prefix without them has no IDE.
  static IdeInstallation FromWinePrefix(const std::string& prefix, const std::string& programDir);
};

// The registered root directory (Windows form, without a trailing "\"), or
// empty when the version is not installed.
std::string FindIdeRoot(const IdeInstallation& ide, const IdeVersion& version);
// The root directory on the Linux file system, or empty.
std::string IdeRootOnDisk(const IdeInstallation& ide, std::string_view root);
// "Search Path" of the version's Library key, else of its Win32/Win64 subkey.
std::string ReadIdeLibraryPath(const IdeInstallation& ide, const IdeVersion& version, bool platform64);
// A variable of the IDE's environment-variables key for the code, or empty.
std::string IdeVariable(const IdeInstallation& ide, int versionCode, std::string_view name);
// The prefix's Windows directory ("C:\windows" unless the registry says otherwise).
std::string WindowsDirectory(const IdeInstallation& ide);

struct VersionList {
  std::vector<int> codes;
  std::vector<std::string_view> captions;
  bool Enabled() const { return codes.size() > 1; }
};

// Every installed version in code order; "??????????" (code 1) when none is.
VersionList BuildVersionList(const IdeInstallation& ide);

// The entry to start with: the persisted VERSION (code + 2, 3 when never
// stored), replaced by the number of a "/D" switch; index 0 when that
// version is not in the list.
std::size_t StartVersionIndex(const VersionList& list, std::optional<int> persistedVersion,
                              std::optional<int> commandLineVersion);

}  // namespace kv
