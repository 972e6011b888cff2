/*
 * Checks DprojOptions on Delphi project XML. Property groups are picked by the $(Cfg_n) keys in
 * their Condition attributes, and a value that refers to its own DCC_ name inherits what came
 * before. ResolveConfigValue joins the base group, the chosen configuration, its parents and,
 * depending on its flag, a platform group. It records the user configuration key it found in
 * DprojConfigKeys for later calls.
 */
#include "project/dproj_options.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

XmlElement Parse(const std::string& text) {
  XmlParseResult parsed = ParseXml(text);
  EXPECT_TRUE(parsed.root) << parsed.error;
  return parsed.root ? *parsed.root : XmlElement{};
}

TEST(DprojOptions, InheritedReferenceAnywhereInTheValue) {
  XmlElement root = Parse(
      "<Project>"
      "<PropertyGroup Condition=\"'$(Base)'!=''\"><DCC_Define>A</DCC_Define></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Cfg_2)'!=''\"><dcc_define>$(DCC_Define);B</dcc_define></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Cfg_2_Win32)'!=''\"><DCC_Define>C</DCC_Define></PropertyGroup>"
      "</Project>");
  DprojOptions options(root);
  DprojConfigKeys keys;
  GroupValue debug = options.ReadGroupValue("Define", "$(Cfg_2)", false, keys);
  // ReadGroupValue removes the reference and sets inherits, so "$(DCC_Define);B" gives ";B". The
  // tag name matches without regard to case.
  EXPECT_EQ(debug.value, ";B");
  EXPECT_TRUE(debug.inherits);
  // The base A comes first and the inheriting ";B" is appended, giving "A;B".
  EXPECT_EQ(options.ResolveConfigValue("Define", kSelectDebug, "", true, keys), "A;B");
  // The configuration on the platform replaces what it does not inherit.
  EXPECT_EQ(options.ResolveConfigValue("Define", kSelectDebug, "", false, keys), "C");
  // Release has no group here, so only the base is left.
  EXPECT_EQ(options.ResolveConfigValue("Define", kSelectRelease, "", false, keys), "A");
  // A user configuration whose key is not known has only the base.
  EXPECT_EQ(options.ResolveConfigValue("Define", kSelectUser, "", false, keys), "A");
}

TEST(DprojOptions, CaptureSkipsPlatformGroupsAndKeepsTheFirstKey) {
  XmlElement root = Parse(
      "<Project>"
      "<PropertyGroup Condition=\"('$(Platform)'=='Win64' and '$(Config)'=='Fast') or '$(Cfg_9_Win64)'!=''\"/>"
      "<PropertyGroup Condition=\"'$(Config)'=='Fast' or '$(Cfg_4)'!=''\"><Cfg_4>true</Cfg_4></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Cfg_4_Win64)'!=''\"><DCC_Define>W</DCC_Define></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Cfg_4)'!=''\"><DCC_Define>F;$(DCC_Define)</DCC_Define></PropertyGroup>"
      "</Project>");
  DprojOptions options(root);
  DprojConfigKeys keys;
  keys.userConfigKey = "stale";
  // Selecting by name finds the group whose Condition compares Config with Fast and takes its
  // Cfg_4 key in place of the stale one. The Win64 group naming Fast is passed over.
  // "F;$(DCC_Define)" with no base gives "F;".
  EXPECT_EQ(options.ResolveConfigValue("Define", kSelectUserByName, "Fast", false, keys), "F;");
  // The stored key keeps "$(" and has no closing parenthesis.
  EXPECT_EQ(keys.userConfigKey, "$(Cfg_4");
  // With the stored key and the flag set, the Cfg_4_Win64 group applies, and its W does not
  // inherit, so it is the whole result.
  EXPECT_EQ(options.ResolveConfigValue("Define", kSelectUser, "", true, keys), "W");
  EXPECT_EQ(options.FirstConditionValue("Config"), "");
}

TEST(DprojOptions, DerivedConfigurationsSeeTheirParentsFirstAndLoopsEnd) {
  XmlElement root = Parse(
      "<Project>"
      "<PropertyGroup Condition=\"'$(Config)'=='A' or '$(Cfg_3)'!=''\"><CfgParent>Cfg_4</CfgParent></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Config)'=='B' or '$(Cfg_4)'!=''\"><CfgParent>Cfg_3</CfgParent></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Config)'=='C' or '$(Cfg_5)'!=''\"><CfgParent>Cfg_3</CfgParent></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Cfg_3)'!=''\"><DCC_Define>X;$(DCC_Define)</DCC_Define></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Cfg_4)'!=''\"><DCC_Define>Y;$(DCC_Define)</DCC_Define></PropertyGroup>"
      "<PropertyGroup Condition=\"'$(Cfg_5)'!=''\"><DCC_Define>Z;$(DCC_Define)</DCC_Define></PropertyGroup>"
      "</Project>");
  DprojOptions options(root);
  DprojConfigKeys keys;
  // C names Cfg_5, whose parent is Cfg_3, whose parent Cfg_4 names Cfg_3 again. The chain stops at
  // that repeat. Each group's value, with its reference removed, is appended farthest parent
  // first: "Y;", "X;", "Z;".
  EXPECT_EQ(options.ResolveConfigValue("Define", kSelectUserByName, "C", false, keys), "Y;X;Z;");
  EXPECT_EQ(keys.userConfigKey, "$(Cfg_5");
  // A starts at Cfg_3, and the loop back to it ends the chain after Cfg_4.
  EXPECT_EQ(options.ResolveConfigValue("Define", kSelectUserByName, "A", false, keys), "Y;X;");
}

}  // namespace
}  // namespace kv
