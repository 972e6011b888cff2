#include "common/line_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

std::vector<std::string> SplitAll(std::string_view data) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < data.size()) lines.emplace_back(NextLine(data, pos));
  return lines;
}

// Lines around the search's chunk sizes (16 and 512 bytes), each kind of
// line end, and a CR LF whose two bytes fall on both sides of a chunk border.
TEST(LineSplitTest, LongLinesAndEveryLineEndAcrossChunkBorders) {
  for (std::size_t length : {0u, 1u, 2u, 5u, 6u, 7u, 12u, 13u, 14u, 15u, 16u, 17u, 29u, 30u, 31u, 32u,
                             33u, 510u, 511u, 512u, 513u, 1023u, 1024u, 1500u}) {
    for (std::string end : {"\r\n", "\r", "\n"}) {
      const std::string a(length, 'a'), b(length + 3, 'b');
      const std::string data = a + end + b + end + "c";
      EXPECT_EQ(SplitAll(data), (std::vector<std::string>{a, b, "c"}))
          << "length " << length << " end " << end.size();
    }
  }
  EXPECT_EQ(SplitAll(std::string(600, 'x') + "\r" + std::string(700, 'y') + "\n\n"),
            (std::vector<std::string>{std::string(600, 'x'), std::string(700, 'y'), ""}));
}

}  // namespace
}  // namespace kv
