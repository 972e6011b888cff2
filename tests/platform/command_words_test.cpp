/*
 * SplitCommandWords splits an editor command line into words with shell quoting rules (single
 * quotes, double quotes with backslash escapes, backslash outside quotes) but leaves $ and % text
 * as written. An unclosed quote or a trailing backslash gives nullopt rather than a partial list.
 */
#include "platform/command_words.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(CommandWords, SplitAsAShellWouldWithoutExpanding) {
  using Words = std::vector<std::string>;
  const struct {
    const char* line;
    std::optional<Words> words;
  } cases[] = {
      {"code -g %f:%l", Words{"code", "-g", "%f:%l"}},
      {"  lazarus\t%f  ", Words{"lazarus", "%f"}},
      {"'/opt/My Editor/ed' \"a \\\"b\\\" $HOME\" c\\ d", Words{"/opt/My Editor/ed", "a \"b\" $HOME", "c d"}},
      {"\"a\\n\"''x", Words{"a\\nx"}},
      {"", Words{}},
      {"ed 'open", std::nullopt},
      {"ed \"open", std::nullopt},
      {"ed \\", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCommandWords(c.line), c.words);
  }
}

}  // namespace
}  // namespace kv
