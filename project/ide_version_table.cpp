/*
 * Holds fixed data about each IDE version and small lookups keyed by version code: the table row,
 * options-file kind, path macro, registry key, add-in package suffix, predefined symbols and
 * second class library. Codes are not contiguous, since 6 has no row, so row lookups go through
 * FindIdeVersion, while kPackageSuffixes is indexed directly by code.
 */
#include "project/ide_version_table.h"

namespace kv {

using enum RegistryFamily;

// Rows are in ascending code order, which gives BuildVersionList its order. Each registry version
// is joined to its family's prefix to form the key.
const std::array<IdeVersion, 25> IdeVersionTable = {{
    {1, "Delphi 3.0", Delphi, "3.0", "VER100"},
    {2, "Delphi 4.0", Delphi, "4.0", "VER120"},
    {3, "Delphi 5.0", Delphi, "5.0", "VER130"},
    {4, "Delphi 6.0", Delphi, "6.0", "VER140"},
    {5, "Delphi 7.0", Delphi, "7.0", "VER150"},
    {7, "Delphi 2005", BorlandBds, "3.0", "VER170"},
    {8, "Delphi 2006", BorlandBds, "4.0", "VER180"},
    {9, "Delphi 2007", BorlandBds, "5.0", "VER180"},
    {10, "Delphi 2009", CodeGearBds, "6.0", "VER200"},
    {11, "Delphi 2010", CodeGearBds, "7.0", "VER210"},
    {12, "Delphi XE", EmbarcaderoBds, "8.0", "VER220"},
    {13, "Delphi XE2", EmbarcaderoBds, "9.0", "VER230"},
    {14, "Delphi XE3", EmbarcaderoBds, "10.0", "VER240"},
    {15, "Delphi XE4", EmbarcaderoBds, "11.0", "VER250"},
    {16, "Delphi XE5", EmbarcaderoBds, "12.0", "VER260"},
    {17, "Delphi XE6", EmbarcaderoBds, "14.0", "VER270"},
    {18, "Delphi XE7", EmbarcaderoBds, "15.0", "VER280"},
    {19, "Delphi XE8", EmbarcaderoBds, "16.0", "VER290"},
    {20, "Delphi 10", EmbarcaderoBds, "17.0", "VER300"},
    {21, "Delphi 10.1", EmbarcaderoBds, "18.0", "VER310"},
    {22, "Delphi 10.2", EmbarcaderoBds, "19.0", "VER320"},
    {23, "Delphi 10.3", EmbarcaderoBds, "20.0", "VER330"},
    {24, "Delphi 10.4", EmbarcaderoBds, "21.0", "VER340"},
    {25, "Delphi 11", EmbarcaderoBds, "22.0", "VER350"},
    {26, "Delphi 12", EmbarcaderoBds, "23.0", "VER360"},
}};

namespace {

// Indexed by version code, not by table row; an empty entry means the package is looked for under
// its bare name.
const std::array<std::string_view, 32> kPackageSuffixes = {
    "",       "",       "",       "50.bpl", "60.bpl", "70.bpl", "",       "90.dll",
    "10.dll", "11.bpl", "12.bpl", "13.bpl", "14.bpl", "15.bpl", "16.bpl", "17.bpl",
    "18.bpl", "19.bpl", "20.bpl", "21.bpl", "22.bpl", "23.bpl", "24.bpl", "25.bpl",
    "26.bpl", "27.bpl", "28.bpl", "29.bpl", "30.bpl", "31.bpl", "32.bpl", "33.bpl",
};

}  // namespace

const IdeVersion* FindIdeVersion(int code) {
  for (const IdeVersion& row : IdeVersionTable)
    if (row.code == code) return &row;
  return nullptr;
}

OptionsFileKind OptionsFileKindOf(int code) {
  // Codes up to 5 give .dof, 7 and 8 give .bdsproj, and 9 and later give .dproj, the same ranges
  // ChooseIdeVersion gives each kind.
  if (code < 6) return OptionsFileKind::Dof;
  if (code <= 8) return OptionsFileKind::Bdsproj;
  return OptionsFileKind::Dproj;
}

std::string_view OptionsFileExtension(OptionsFileKind kind) {
  switch (kind) {
    case OptionsFileKind::Dof: return ".dof";
    case OptionsFileKind::Bdsproj: return ".bdsproj";
    case OptionsFileKind::Dproj: return ".dproj";
  }
  // Reached only for a value outside the enum, which is treated as .dof.
  return ".dof";
}

// Codes up to 5 write paths with $(DELPHI), and later ones with $(BDS).
std::string_view IdeMacro(int code) { return code <= 5 ? "$(DELPHI)" : "$(BDS)"; }

std::string_view RegistryPrefix(RegistryFamily family) {
  switch (family) {
    case Delphi: return "Software\\Borland\\Delphi\\";
    case BorlandBds: return "Software\\Borland\\BDS\\";
    case CodeGearBds: return "Software\\CodeGear\\BDS\\";
    case EmbarcaderoBds: return "Software\\Embarcadero\\BDS\\";
  }
  return "";
}

std::string IdeRegistryKey(const IdeVersion& version) {
  return std::string(RegistryPrefix(version.family)) + std::string(version.registryVersion);
}

std::string IdeEnvironmentKey(int code) {
  const IdeVersion* version = FindIdeVersion(code);
  // An unknown code, or one below 5, has no environment key.
  if (version == nullptr || code < 5) return "";
  return IdeRegistryKey(*version) + "\\Environment Variables";
}

std::string_view IdePackageSuffix(int code) {
  // A negative code, or one past the array, gives an empty suffix instead of reading outside the
  // array.
  if (code < 0 || code >= static_cast<int>(kPackageSuffixes.size())) return "";
  return kPackageSuffixes[code];
}

// 64-bit symbols are given only from code 13 on. Code 25 with platform64 gives "CPUX64 WIN64
// MSWINDOWS VER350 UNICODE ConditionalExpressions "; code 3 gives "CPU386 WIN32 VER130 ".
std::string BaseSymbols(int code, bool platform64) {
  std::string symbols;
  if (platform64 && code >= 13)
    symbols = "CPUX64 WIN64 ";
  else
    symbols = std::string(code >= 13 ? "CPUX86 " : "") + "CPU386 WIN32 ";
  const IdeVersion* version = FindIdeVersion(code);
  // An unknown code contributes no version symbol.
  const std::string symbol(version ? version->versionSymbol : "");
  if (code <= 3)
    symbols += symbol + " ";
  else if (code <= 9)
    symbols += "MSWINDOWS " + symbol + " ConditionalExpressions ";
  else
    symbols += "MSWINDOWS " + symbol + " UNICODE ConditionalExpressions ";
  return symbols;
}

std::string_view SecondClassLibraryName(int code) {
  // Codes with neither library get the "- - -" placeholder.
  if (code == 4 || code == 5) return "CLX";
  if (code >= 13) return "FMX";
  return "- - -";
}

}  // namespace kv
