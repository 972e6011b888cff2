/*
 * Checks RegistryHive on Wine registry text: Load reads a file and Parse a string, and only text
 * with the Wine header line yields keys. Key names match without regard to case, and only keys
 * with their own header exist. ReadString returns string values with their escapes decoded to
 * UTF-8. It gives nullopt for binary values, missing names and entries it cannot read. A missing
 * file or any truncated text gives an empty or partial hive and never a failure.
 */
#include "platform/registry_hive.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

const std::string kUserReg = std::string(KV_TEST_DATA_DIR) + "/user.reg";

TEST(RegistryHive, ReadsStringValuesOfWineRegistryFiles) {
  RegistryHive hive = RegistryHive::Load(kUserReg);
  EXPECT_TRUE(hive.KeyExists("Software\\Embarcadero\\BDS\\23.0"));
  EXPECT_TRUE(hive.KeyExists("SOFTWARE\\embarcadero\\bds\\23.0\\library\\win64"));
  EXPECT_FALSE(hive.KeyExists("Software\\Embarcadero\\BDS"));  // only keys with a header
  EXPECT_EQ(hive.ReadString("Software\\Embarcadero\\BDS\\23.0", "rootdir"),
            "C:\\Program Files (x86)\\Embarcadero\\Studio\\23.0\\");
  // Binary values are skipped, including their continuation lines.
  EXPECT_EQ(hive.ReadString("Software\\Embarcadero\\BDS\\23.0", "Edition"), std::nullopt);
  // A binary value's continuation lines must not be read as entries, so the next value, After, is
  // still found.
  EXPECT_EQ(hive.ReadString("Software\\Embarcadero\\BDS\\23.0", "Blob"), std::nullopt);
  EXPECT_EQ(hive.ReadString("Software\\Embarcadero\\BDS\\23.0", "After"), "blob ends");

  const std::string env = "Software\\Embarcadero\\BDS\\23.0\\Environment Variables";
  EXPECT_EQ(hive.ReadString(env, "MYLIBS"), "D:\\libs");
  EXPECT_EQ(hive.ReadString(env, "Quoted"), "say \"hi\"\tthen\\");
  EXPECT_EQ(hive.ReadString(env, "Unicode"), "caf\xC3\xA9 \xE2\x82\xAC" "1 \xF0\x9F\x98\x80");
  // The empty name reads the key's default value.
  EXPECT_EQ(hive.ReadString(env, ""), "default value");
  EXPECT_EQ(hive.ReadString(env, "Missing"), std::nullopt);
  EXPECT_EQ(hive.ReadString("Software\\Embarcadero\\BDS\\23.0\\Library\\Win64", "Search Path"),
            "$(BDS)\\lib\\win64;C:\\Libs\\Mine");

  EXPECT_TRUE(hive.KeyExists("Software\\Odd[1]"));
  EXPECT_EQ(hive.ReadString("Software\\Odd[1]", "Broken="), std::nullopt);
  EXPECT_EQ(hive.ReadString("Software\\Odd[1]", "Octal"), "a\x1b" "b");
}

TEST(RegistryHive, MissingOrForeignFilesAreEmpty) {
  EXPECT_FALSE(RegistryHive::Load("/nonexistent/user.reg").KeyExists("Software"));
  // This is the same syntax without the Wine header, so no key is taken from it.
  RegistryHive foreign = RegistryHive::Parse("[Software]\n\"A\"=\"b\"\n");
  EXPECT_FALSE(foreign.KeyExists("Software"));
  // Every truncation of a valid file parses without harm.
  const std::string text =
      "WINE REGISTRY Version 2\n[Software\\\\A] 1\n\"N\"=\"v\\\\x\\xe9\"\n\"H\"=hex:01,\\\n  02\n";
  EXPECT_EQ(RegistryHive::Parse(text).ReadString("Software\\A", "N"), "v\\x\xC3\xA9");
  // Every prefix, even one cut inside an escape or a continuation, must parse without failing. The
  // results are not checked.
  for (std::size_t n = 0; n < text.size(); ++n) RegistryHive::Parse(text.substr(0, n));
}

}  // namespace
}  // namespace kv
