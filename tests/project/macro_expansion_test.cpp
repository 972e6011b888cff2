/*
 * Tests ExpandEnvironmentMacros. It resolves each $(NAME) from the process environment first and
 * from the MacroEnvironment's ideVariable callback second, and it reports undefined names through
 * the report callback. The fixture sets real environment variables in SetUp and clears them in
 * TearDown.
 */
#include "project/macro_expansion.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <vector>

namespace kv {
namespace {

class MacroExpansionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value ends with two blanks; the expected expansions show them cut off.
    setenv("KV_TEST_LIBS", "/opt/libs  ", 1);
    // This variable expands to an 'a' followed by itself, so only the expansion bound can end it.
    setenv("KV_TEST_SELF", "a$(KV_TEST_SELF)", 1);
    unsetenv("KV_TEST_UNDEFINED");
    unsetenv("KV_TEST_IDE_ONLY");
    // Unknown names give an empty string from the map lookup, which the expander then treats as
    // undefined.
    env_.ideVariable = [this](std::string_view name) {
      auto it = ide_.find(std::string(name));
      return it == ide_.end() ? std::string() : it->second;
    };
    env_.report = [this](std::string_view line) { lines_.emplace_back(line); };
  }
  void TearDown() override {
    unsetenv("KV_TEST_LIBS");
    unsetenv("KV_TEST_SELF");
  }

  std::map<std::string, std::string> ide_;
  std::vector<std::string> lines_;
  MacroEnvironment env_;
};

TEST_F(MacroExpansionTest, ProcessEnvironmentThenIdeVariables) {
  ide_["KV_TEST_IDE_ONLY"] = "/ide/dir";
  ide_["KV_TEST_LIBS"] = "/never";
  // The process value "/opt/libs" wins over the IDE map's "/never", and a name found only in the
  // IDE map falls back to it.
  EXPECT_EQ(ExpandEnvironmentMacros("$(KV_TEST_LIBS)\\x;$(KV_TEST_IDE_ONLY);$(KV_TEST_LIBS)", env_),
            "/opt/libs\\x;/ide/dir;/opt/libs");
  EXPECT_TRUE(lines_.empty());
}

TEST_F(MacroExpansionTest, UndefinedNameIsReportedAndMarked) {
  // The '$' of an undefined macro becomes '!'. Two report lines follow: the message, then a single
  // blank.
  EXPECT_EQ(ExpandEnvironmentMacros("a;$(KV_TEST_UNDEFINED)\\lib", env_), "a;!(KV_TEST_UNDEFINED)\\lib");
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0], "*** Environment variable not defined: KV_TEST_UNDEFINED");
  EXPECT_EQ(lines_[1], " ");
}

TEST_F(MacroExpansionTest, UnclosedMacroEndsExpansionAndTextsWithoutMacrosStay) {
  EXPECT_EQ(ExpandEnvironmentMacros("$(KV_TEST_LIBS);$(OPEN", env_), "/opt/libs;$(OPEN");
  EXPECT_EQ(ExpandEnvironmentMacros("plain\\path", env_), "plain\\path");
  EXPECT_EQ(ExpandEnvironmentMacros("", env_), "");
  EXPECT_TRUE(lines_.empty());
}

TEST_F(MacroExpansionTest, SelfReferenceStopsAfterTheBound) {
  std::string expanded = ExpandEnvironmentMacros("$(KV_TEST_SELF)", env_);
  // Each expansion adds one 'a'. After kMaxMacroExpansions rounds the unexpanded macro text is
  // left at the end.
  EXPECT_EQ(expanded, std::string(kMaxMacroExpansions, 'a') + "$(KV_TEST_SELF)");
}

}  // namespace
}  // namespace kv
