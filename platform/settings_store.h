#pragma once
// The program's own settings, kept where Windows keeps the registry key
// HKEY_CURRENT_USER\Software\Zantrovel64: an INI file,
// $XDG_CONFIG_HOME/Zantrovel64/settings.ini (default ~/.config/...), one
// section, the same value names, every value a string. Each read sees the file
// as it is now, each write changes it at once, as the registry does, so another
// process (the speed-index tool writing LOCALINDEX) is seen while we run.
#include <optional>
#include <string>
#include <string_view>

#include "common/ini_file.h"

namespace kv {

// A stored value with the default that a missing or empty value reads as.
struct TextSetting {
  std::string_view name;
  std::string_view fallback;
};
struct NumberSetting {
  std::string_view name;
  int fallback;
};

namespace setting {
inline constexpr TextSetting kLanguage{"LANGUAGE", "ENGLISH"};
inline constexpr TextSetting kViewFont{"VIEWFONT", "Lucida Console"};
// "???" marks "no project remembered".
inline constexpr TextSetting kPath{"PATH", "???"};
inline constexpr TextSetting kProject{"PROJECT", "???"};
inline constexpr TextSetting kGlobalExclusions{"GLOBALEX", ""};
// The command that opens a source line without the IDE add-in ("code -g %f:%l");
// the environment variable of the same name comes first.
inline constexpr TextSetting kEditor{"KORVANTIS_EDITOR", ""};

// IDE version code + 2.
inline constexpr NumberSetting kVersion{"VERSION", 3};
// Activation of measurement: 1 at program start, 0 by API call, 2 by selected methods.
inline constexpr NumberSetting kAuto{"AUTO", 1};
inline constexpr NumberSetting kThreads{"THREADS", 0};
inline constexpr NumberSetting kMainThreadOnly{"MAINTHREADONLY", 0};
inline constexpr NumberSetting kMinimax{"MINIMAX", 0};
inline constexpr NumberSetting kMultiDll{"MULTIDLL", 0};
inline constexpr NumberSetting kLibPath{"LIBPATH", 0};
inline constexpr NumberSetting kInitialization{"INITIALIZATION", 1};
inline constexpr NumberSetting kLocal{"LOCAL", 1};
inline constexpr NumberSetting kOptimize{"OPTIMIZE", 0};
inline constexpr NumberSetting kKeepTime{"KEEPTIME", 0};
inline constexpr NumberSetting kOnTop{"ONTOP", 0};
inline constexpr NumberSetting kNoOnlineWindow{"NOONOPWIN", 0};
inline constexpr NumberSetting kCallGraph{"CALLGRAPH", 1};
inline constexpr NumberSetting kDeactivate{"DEACTIVATE", 0};
// Written on close only; the program does not read it back.
inline constexpr NumberSetting kDeactivateAndDelete{"DEACTANDDEL", 0};
inline constexpr NumberSetting kInherited{"INHERITED", 0};
inline constexpr NumberSetting kWriteProtected{"WRPROTECT", 0};
// Class-library index: 0 VCL, 1 CLX, 2 FMX.
inline constexpr NumberSetting kRtLib{"RTLIB", 0};
// Build configuration: 0 Debug, 1 Release, 2 User.
inline constexpr NumberSetting kBuildConfig{"BCONFIG", 1};
// The build mode last chosen for a Lazarus project, and that project's .lpi.
inline constexpr TextSetting kBuildMode{"BUILDMODE", ""};
inline constexpr TextSetting kBuildModeProject{"BUILDMODEPROJECT", ""};
// Written on close only; the program does not read it back.
inline constexpr NumberSetting kShowLog{"SHOWLOG", 0};
inline constexpr NumberSetting kCacheWarning{"CACHEWARNING", 0};
inline constexpr NumberSetting kViewTime{"VIEWTIME", 1};
inline constexpr NumberSetting kHints{"HINTS", 1};
// Show the time-stamp warning when a run's probes carried different stamps.
inline constexpr NumberSetting kTsWarn{"TSWARN", 1};
inline constexpr NumberSetting kIdeWarn{"IDEWARN", 0};
inline constexpr NumberSetting kLocalIndex{"LOCALINDEX", 0};
// Window placement with a fixed default; the other placement values
// (VIEWLEFT, BROWTOP, ACTWIDTH, ...) default to where the window is and are
// read with ReadInteger.
inline constexpr NumberSetting kViewWidth{"VIEWWIDTH", 814};
inline constexpr NumberSetting kViewHeight{"VIEWHEIGHT", 523};
inline constexpr NumberSetting kCallWidth{"CALLWIDTH", 789};
}  // namespace setting

class SettingsStore {
 public:
  // The store at `path` (the file and its directory are created by the first write).
  explicit SettingsStore(std::string path = DefaultPath());

  // $XDG_CONFIG_HOME (when set to an absolute path, else ~/.config) +
  // "/Zantrovel64/settings.ini".
  static std::string DefaultPath();
  const std::string& Path() const { return file_.Path(); }

  // Missing, empty or unreadable values give the default. A number that is
  // not a whole decimal number in the int range gives the default as well.
  std::string Read(const TextSetting& setting) const;
  int Read(const NumberSetting& setting) const;
  std::string ReadString(std::string_view name, std::string_view fallback) const;
  int ReadInteger(std::string_view name, int fallback) const;
  // For values whose default is "as it is now" (a window's position): empty
  // when missing or not a whole number.
  std::optional<int> ReadOptionalInteger(std::string_view name) const;

  // Each returns 0 or the errno value of the failure (the file unchanged);
  // callers that keep settings only for convenience may ignore it. Values
  // read back exactly as written, blanks and quotes included; a line break
  // cannot be stored (EINVAL).
  int Write(const TextSetting& setting, std::string_view value);
  int Write(const NumberSetting& setting, int value);
  // Check boxes are stored as "1" or "0".
  int WriteFlag(const NumberSetting& setting, bool on);
  int WriteString(std::string_view name, std::string_view value);
  int WriteInteger(std::string_view name, int value);

 private:
  // Reads see other writers; mutable because reading refreshes the copy.
  mutable IniFile file_;
};

}  // namespace kv
