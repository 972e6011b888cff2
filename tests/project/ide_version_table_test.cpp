/*
 * Tests the per-code version table: conditional symbols by platform, registry and environment
 * keys, options file kind, IDE macro, add-in package suffix and second class library name.
 */
#include "project/ide_version_table.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(IdeVersionTable, BaseSymbolsByVersionAndPlatform) {
  struct Case {
    int code;
    bool platform64;
    const char* symbols;
  };
  // Each symbol string ends with a blank. In these cases the 64-bit flag changes the result only
  // for code 26; codes 3 and 12 give 32-bit symbols even when it is set.
  const Case cases[] = {
      {1, false, "CPU386 WIN32 VER100 "},
      {3, true, "CPU386 WIN32 VER130 "},
      {4, false, "CPU386 WIN32 MSWINDOWS VER140 ConditionalExpressions "},
      {9, false, "CPU386 WIN32 MSWINDOWS VER180 ConditionalExpressions "},
      {10, false, "CPU386 WIN32 MSWINDOWS VER200 UNICODE ConditionalExpressions "},
      {12, true, "CPU386 WIN32 MSWINDOWS VER220 UNICODE ConditionalExpressions "},
      {13, false, "CPUX86 CPU386 WIN32 MSWINDOWS VER230 UNICODE ConditionalExpressions "},
      {26, true, "CPUX64 WIN64 MSWINDOWS VER360 UNICODE ConditionalExpressions "},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseSymbols(c.code, c.platform64), c.symbols) << c.code;
}

TEST(IdeVersionTable, PerCodeFacts) {
  // Codes 0 and 27 are outside the table and 6 is a gap, so each lookup yields nullptr.
  EXPECT_EQ(FindIdeVersion(0), nullptr);
  EXPECT_EQ(FindIdeVersion(6), nullptr);
  EXPECT_EQ(FindIdeVersion(27), nullptr);
  ASSERT_NE(FindIdeVersion(17), nullptr);
  EXPECT_EQ(FindIdeVersion(17)->caption, "Delphi XE6");
  EXPECT_EQ(IdeRegistryKey(*FindIdeVersion(17)), "Software\\Embarcadero\\BDS\\14.0");
  EXPECT_EQ(IdeRegistryKey(*FindIdeVersion(10)), "Software\\CodeGear\\BDS\\6.0");
  EXPECT_EQ(IdeRegistryKey(*FindIdeVersion(5)), "Software\\Borland\\Delphi\\7.0");

  // Code 4 has no environment key. From code 5 on, the key is the IDE's registry key plus
  // "\Environment Variables".
  EXPECT_EQ(IdeEnvironmentKey(4), "");
  EXPECT_EQ(IdeEnvironmentKey(5), "Software\\Borland\\Delphi\\7.0\\Environment Variables");
  EXPECT_EQ(IdeEnvironmentKey(26), "Software\\Embarcadero\\BDS\\23.0\\Environment Variables");

  EXPECT_EQ(OptionsFileKindOf(5), OptionsFileKind::Dof);
  EXPECT_EQ(OptionsFileKindOf(7), OptionsFileKind::Bdsproj);
  EXPECT_EQ(OptionsFileKindOf(8), OptionsFileKind::Bdsproj);
  EXPECT_EQ(OptionsFileKindOf(9), OptionsFileKind::Dproj);
  EXPECT_EQ(IdeMacro(5), "$(DELPHI)");
  EXPECT_EQ(IdeMacro(7), "$(BDS)");

  // The suffix is defined for codes the table lacks, up to 31, and is empty for codes 2, 6 and 32.
  // Code 8 gives a .dll rather than a .bpl.
  EXPECT_EQ(IdePackageSuffix(2), "");
  EXPECT_EQ(IdePackageSuffix(3), "50.bpl");
  EXPECT_EQ(IdePackageSuffix(6), "");
  EXPECT_EQ(IdePackageSuffix(8), "10.dll");
  EXPECT_EQ(IdePackageSuffix(26), "28.bpl");
  EXPECT_EQ(IdePackageSuffix(31), "33.bpl");
  EXPECT_EQ(IdePackageSuffix(32), "");
  EXPECT_EQ(SecondClassLibraryName(5), "CLX");
  EXPECT_EQ(SecondClassLibraryName(12), "- - -");
  EXPECT_EQ(SecondClassLibraryName(13), "FMX");
}

}  // namespace
}  // namespace kv
