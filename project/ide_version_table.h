#pragma once
// The IDE versions the system knows, keyed by a small version code. The code
// is persisted (and given after "/D") as code + 2; codes 0 and 6 are unused.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

enum class RegistryFamily : std::uint8_t { Delphi = 0, BorlandBds = 1, CodeGearBds = 2, EmbarcaderoBds = 3 };
enum class OptionsFileKind : std::uint8_t { Dof = 0, Bdsproj = 1, Dproj = 2 };

struct IdeVersion {
  int code;
  std::string_view caption;          // entry of the version selection
  RegistryFamily family;
  std::string_view registryVersion;  // "7.0", "23.0", ...
  std::string_view versionSymbol;    // VER150, ...
};

extern const std::array<IdeVersion, 25> IdeVersionTable;

// The row of a code; nothing for 0, 6 and codes beyond the table.
const IdeVersion* FindIdeVersion(int code);

// Codes below 6 read a .dof, 6 to 8 a .bdsproj, 9 and higher a .dproj.
OptionsFileKind OptionsFileKindOf(int code);
std::string_view OptionsFileExtension(OptionsFileKind kind);

// "$(DELPHI)" up to code 5, "$(BDS)" from 7 on.
std::string_view IdeMacro(int code);

// "Software\Borland\Delphi\" and so on, by family.
std::string_view RegistryPrefix(RegistryFamily family);
// Registry key of the version: family prefix + version string.
std::string IdeRegistryKey(const IdeVersion& version);
// Key of the IDE's environment variables; empty for codes below 5.
std::string IdeEnvironmentKey(int code);

// Suffix of the IDE add-in package per code (32 slots, empty for 0, 1, 2, 6).
std::string_view IdePackageSuffix(int code);

// The compiler's own symbols, blank separated, ending with a blank.
std::string BaseSymbols(int code, bool platform64);

// Per-code facts of the options and the instrumenter.
inline bool HasPackagesOption(int code) { return code >= 7; }
inline bool HasPlatformChoice(int code) { return code >= 13; }
inline bool HasClassLibraryChoice(int code) { return code == 4 || code == 5 || code >= 13; }
// "CLX" or "FMX" as second item of the class-library choice, "- - -" without one.
std::string_view SecondClassLibraryName(int code);
inline bool UsesInlineDirective(int code) { return code >= 8; }

}  // namespace kv
