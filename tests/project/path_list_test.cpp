/*
 * Tests helpers for semicolon-separated path lists that mix backslashes and slashes. They
 * normalise lists, remove entries by prefix, replace macros, resolve "." and ".." against a
 * directory, anchor relative entries, and detect drive letters.
 */
#include "project/path_list.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(NormalisePathList, CleansSeparatorsAndBlanks) {
  struct Case {
    const char* list;
    const char* expected;
  };
  const Case cases[] = {
      {" ;;C:\\A\\;;D:\\B;;;E:\\C\\\\ ", "C:\\A;D:\\B;E:\\C"},
      {"a;b", "a;b"},
      {"a b\\ ;c", "a b\\ ;c"},  // blanks inside entries stay, and so does what they hide
      {"lib/;src/", "lib;src"},
      {";;;", ""},
      {"", ""},
      {"/", "/"},          // the root directory is not a trailing separator
      {"/;/usr/", "/;/usr"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalisePathList(c.list), c.expected) << c.list;
}

TEST(RemovePathEntry, RemovesEntriesStartingWithTheText) {
  struct Case {
    const char* list;
    const char* text;
    const char* expected;
  };
  // Matching ignores leading blanks and letter case, treats either separator alike and removes
  // every entry that starts with the text. Removing the last entry of "a;$(BDS)/lib/x" leaves
  // "a;".
  const Case cases[] = {
      {"a;$(BDS)\\lib;b", "$(BDS)\\lib", "a;b"},
      {"$(BDS)\\lib", "$(BDS)\\lib", ""},
      {"$(bds)\\Lib\\win32;b", "$(BDS)\\lib", "b"},      // case-insensitive, prefix
      {"a;$(BDS)/lib/x", "$(BDS)\\lib", "a;"},           // either separator
      {"a;$(BDS)\\lib;$(BDS)\\lib\\x;c", "$(BDS)\\lib", "a;c"},
      {"a; $(BDS)\\lib;c", "$(BDS)\\lib", "a;c"},         // blank in front of an entry
      {"C:\\Old\\$(BDS)\\lib;c", "$(BDS)\\lib", "C:\\Old\\$(BDS)\\lib;c"},  // only at the start
      {"", "$(BDS)\\lib", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RemovePathEntry(c.list, c.text), c.expected) << c.list;
}

TEST(ReplaceMacro, ReplacesEveryOccurrenceOnceCaseInsensitively) {
  // A single pass is made, so a value that contains the macro is not expanded again.
  EXPECT_EQ(ReplaceMacro(".\\$(Platform)\\$(platform)", "$(PLATFORM)", "Win64"), ".\\Win64\\Win64");
  // The value itself holds the macro: it is not replaced again.
  EXPECT_EQ(ReplaceMacro("x$(CONFIG)y", "$(CONFIG)", "$(CONFIG)"), "x$(CONFIG)y");
  EXPECT_EQ(ReplaceMacro("", "$(CONFIG)", "Debug"), "");
  EXPECT_EQ(ReplaceMacro("none", "$(CONFIG)", "Debug"), "none");
}

TEST(ResolvePathEntry, StepsAgainstTheProjectDirectory) {
  const std::string d = "/P/Q";
  struct Case {
    const char* entry;
    const char* expected;
  };
  // Only entries starting with "." or ".." are joined to /P/Q, each ".." removing one component.
  // Rooted, drive and macro entries keep their own start, and plain relative ones stay relative
  // ("sub\..\other" gives "other"). Backslashes always become slashes.
  const Case cases[] = {
      {"..\\X", "/P/X"},
      {".\\X", "/P/Q/X"},
      {"..", "/P"},
      {".", "/P/Q"},
      {"..\\..\\X", "/X"},
      {"../X/./Y/../Z", "/P/X/Z"},
      {"/abs/./b/../c", "/abs/c"},
      {"sub\\..\\other", "other"},
      {"$(BDS)\\lib", "$(BDS)/lib"},
      {"C:\\A\\..\\B", "C:/B"},
      {"x", "x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> resolved = ResolvePathEntry(c.entry, d);
    ASSERT_TRUE(resolved) << c.entry;
    EXPECT_EQ(*resolved, c.expected) << c.entry;
  }
  // From "/P", ".." leaves the root "/". A directory without any separator is returned unchanged.
  EXPECT_EQ(ResolvePathEntry("..", "/P"), "/");
  EXPECT_EQ(ResolvePathEntry("..", "P"), "P");  // no separator: the directory itself
}

TEST(ResolvePathEntry, FailsWhenClimbingAboveTheStart) {
  // Each entry would climb above its first component: above "/", above "a", above "C:", or three
  // levels up from /P/Q. Each returns an empty optional.
  for (const char* entry : {"/..\\x", "a/../../b", "C:\\..\\x", "../../../x"})
    EXPECT_FALSE(ResolvePathEntry(entry, "/P/Q")) << entry;
}

TEST(AnchorPathEntry, MakesRelativeEntriesAbsolute) {
  // Unlike ResolvePathEntry, plain names such as "X" are joined to the directory here. A leading
  // backslash counts as rooted, and drive and macro entries only have their separators turned.
  EXPECT_EQ(AnchorPathEntry("\\X", "/P/Q"), "/X");
  EXPECT_EQ(AnchorPathEntry("X", "/P/Q"), "/P/Q/X");
  EXPECT_EQ(AnchorPathEntry("lib\\x", "/P/Q"), "/P/Q/lib/x");
  EXPECT_EQ(AnchorPathEntry("$(BDS)\\lib", "/P/Q"), "$(BDS)/lib");
  EXPECT_EQ(AnchorPathEntry("C:\\X", "/P/Q"), "C:/X");
  EXPECT_EQ(AnchorPathEntry("", "/P/Q"), "");
}

TEST(ResolvePathList, ResolvesEveryEntryOrNone) {
  // The blank before src is dropped and the trailing empty entry is kept as a final ';'. A single
  // failing entry makes the whole result an empty optional.
  EXPECT_EQ(ResolvePathList("..\\lib; src;/abs;", "/P/Q"), "/P/lib;/P/Q/src;/abs;");
  EXPECT_EQ(ResolvePathList(".", "/P/Q"), "/P/Q");
  EXPECT_FALSE(ResolvePathList("ok;/..", "/P/Q"));
}

TEST(ToFileSystemPath, TurnsBackslashes) {
  EXPECT_EQ(ToFileSystemPath("C:\\a\\b/c"), "C:/a/b/c");
  // A drive is exactly one letter followed by a colon, so "ab:" and "1:\x" do not count.
  EXPECT_TRUE(StartsWithDrive("c:\\x"));
  EXPECT_TRUE(StartsWithDrive("Z:"));
  EXPECT_FALSE(StartsWithDrive("ab:"));
  EXPECT_FALSE(StartsWithDrive("1:\\x"));
}

}  // namespace
}  // namespace kv
