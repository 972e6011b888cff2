/*
 * Finds where each IDE version lives in a Wine prefix, using the two registry hives that
 * FromWinePrefix loads. Registered Windows paths are mapped onto the Linux file system.
 * FindIdeRoot is the test for "installed", and BuildVersionList runs it over the whole version
 * table. StartVersionIndex then picks the entry to start with from that list. The library-path and
 * environment lookups read only the current user's hive, while the root lookup picks its hive by
 * registry family.
 */
#include "project/ide_lookup.h"

#include <sys/stat.h>

#include "common/ascii_text.h"
#include "platform/file_name_case.h"
#include "platform/wine_prefix.h"

namespace kv {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Versions of the Delphi family are read from the machine hive, and every other family from the
// user hive.
const RegistryHive& HiveOf(const IdeInstallation& ide, const IdeVersion& version) {
  return version.family == RegistryFamily::Delphi ? ide.localMachine : ide.currentUser;
}

// A value of a "Software\..." key, also where a 32-bit installer writes it in
// a 64-bit prefix ("Software\Wow6432Node\...").
std::optional<std::string> ReadSoftwareString(const RegistryHive& hive, const std::string& key,
                                              std::string_view name) {
  // The plain key is tried first. The Wow6432Node form is tried only for keys that begin with
  // "Software\" in any ASCII case: "Software\Borland\Delphi\5.0" is also looked up as
  // "Software\Wow6432Node\Borland\Delphi\5.0".
  if (std::optional<std::string> value = hive.ReadString(key, name)) return value;
  constexpr std::string_view software = "Software\\";
  if (key.size() < software.size() || !EqualsIgnoringAsciiCase(key.substr(0, software.size()), software))
    return std::nullopt;
  return hive.ReadString("Software\\Wow6432Node\\" + key.substr(software.size()), name);
}

}  // namespace

IdeInstallation IdeInstallation::FromWinePrefix(const std::string& prefix, const std::string& programDir) {
  IdeInstallation ide;
  ide.localMachine = RegistryHive::Load(prefix + "/system.reg");
  ide.currentUser = RegistryHive::Load(prefix + "/user.reg");
  ide.winePrefix = prefix;
  ide.programDir = programDir;
  return ide;
}

std::string FindIdeRoot(const IdeInstallation& ide, const IdeVersion& version) {
  std::optional<std::string> root = ReadSoftwareString(HiveOf(ide, version), IdeRegistryKey(version), "RootDir");
  if (!root) return "";
  while (!root->empty() && (root->back() == '\\' || root->back() == '/')) root->pop_back();
  // The package is kIdePackageName plus the version's suffix; a version whose suffix is empty
  // looks for the bare name.
  const std::string package = std::string(kIdePackageName) + std::string(IdePackageSuffix(version.code));
  // If the root cannot be mapped to a Linux path, only the running program's directory is checked.
  std::optional<std::string> inBin = MapWindowsPath(ide.winePrefix, *root + "\\bin\\" + package);
  if (inBin && IsRegularFile(*inBin)) return *root;
  // The package beside the running program is matched ignoring case, as is done for Windows-style
  // names throughout.
  if (!ide.programDir.empty() && IsRegularFile(FindFileIgnoringCase(ide.programDir, package))) return *root;
  return "";
}

std::string IdeRootOnDisk(const IdeInstallation& ide, std::string_view root) {
  if (root.empty()) return "";
  // A root that cannot be mapped gives empty, the same as an unknown root.
  return MapWindowsPath(ide.winePrefix, root).value_or("");
}

std::string ReadIdeLibraryPath(const IdeInstallation& ide, const IdeVersion& version, bool platform64) {
  // Wine writes no section for a key that holds only subkeys, so "Library"
  // may be missing while its platform subkeys are there.
  const std::string library = IdeRegistryKey(version) + "\\Library";
  std::string path = ReadSoftwareString(ide.currentUser, library, "Search Path").value_or("");
  // An empty value in the base key counts as missing, so the platform subkey is read then too.
  if (path.empty())
    path = ReadSoftwareString(ide.currentUser, library + (platform64 ? "\\Win64" : "\\Win32"), "Search Path")
               .value_or("");
  return path;
}

std::string IdeVariable(const IdeInstallation& ide, int versionCode, std::string_view name) {
  const std::string key = IdeEnvironmentKey(versionCode);
  // A code for which IdeEnvironmentKey gives no key has no variables.
  if (key.empty()) return "";
  return ReadSoftwareString(ide.currentUser, key, name).value_or("");
}

std::string WindowsDirectory(const IdeInstallation& ide) {
  std::string dir = ide.localMachine.ReadString("Software\\Microsoft\\Windows NT\\CurrentVersion", "SystemRoot")
                        .value_or("");
  // An empty registry value is treated the same as a missing one.
  return dir.empty() ? "C:\\windows" : dir;
}

VersionList BuildVersionList(const IdeInstallation& ide) {
  VersionList list;
  for (const IdeVersion& version : IdeVersionTable) {
    // Only versions whose root check passes are listed, in table order.
    if (FindIdeRoot(ide, version).empty()) continue;
    list.codes.push_back(version.code);
    list.captions.push_back(version.caption);
  }
  // The placeholder keeps the list non-empty, so index 0 is always valid; with one entry,
  // Enabled() is false.
  if (list.codes.empty()) {
    list.codes.push_back(1);
    list.captions.push_back(kNoVersionCaption);
  }
  return list;
}

std::size_t StartVersionIndex(const VersionList& list, std::optional<int> persistedVersion,
                              std::optional<int> commandLineVersion) {
  // With a single entry, including the placeholder, there is nothing to choose.
  if (list.codes.size() == 1) return 0;
  // The stored number is code + 2, so the default 3 means code 1 and a /D value of 27 means code
  // 25. The command line wins over the persisted value.
  int number = commandLineVersion.value_or(persistedVersion.value_or(3));
  for (std::size_t i = 0; i < list.codes.size(); ++i)
    if (list.codes[i] == number - 2) return i;
  return 0;
}

}  // namespace kv
