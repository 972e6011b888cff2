#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common/line_split.h"
#include "tests/common/temp_dir.h"

namespace kv {
namespace {

class LineFileReaderTest : public testing::TempDirTest {};

std::vector<std::string> ReadAll(const std::string& path, std::size_t blockSize) {
  LineFileReader reader(path, blockSize);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  EXPECT_EQ(reader.Error(), 0);
  return lines;
}

// Whatever the block size, the lines are those of the whole text split at once:
// line ends of each kind falling on block borders, a CR LF split by one, lines
// longer than the block, empty lines, and a last line with or without an end.
TEST_F(LineFileReaderTest, SameLinesAsSplittingTheWholeText) {
  const std::string texts[] = {
      "",
      "one",
      "a\r\nbb\rccc\nddd\r\n\r\n\n\re",
      "x\r\n" + std::string(100, 'y') + "\r" + std::string(37, 'z') + "\n\r\n",
      "\r",
      "\n\n",
  };
  for (const std::string& text : texts) {
    PutFile(PathOf("f.txt"), text);
    std::vector<std::string> whole;
    std::size_t pos = 0;
    while (pos < text.size()) whole.emplace_back(NextLine(text, pos));
    for (std::size_t block : {1u, 2u, 3u, 4u, 7u, 64u, 1u << 20}) {
      EXPECT_EQ(ReadAll(PathOf("f.txt"), block), whole) << "block " << block << ": " << text;
    }
  }
}

TEST_F(LineFileReaderTest, MissingFileAndDirectoryAreErrors) {
  std::string_view line;
  LineFileReader missing(PathOf("none.txt"));
  EXPECT_FALSE(missing.Next(line));
  EXPECT_EQ(missing.Error(), ENOENT);
  LineFileReader directory(dir_.string());
  EXPECT_FALSE(directory.Next(line));
  EXPECT_EQ(directory.Error(), EISDIR);
}

// A program appending a run while the file is read: the reader keeps to the
// file as it was when opened, so a caller may size its tables by that.
TEST_F(LineFileReaderTest, ReadsARegularFileAsLongAsItWasWhenOpened) {
  PutFile(PathOf("f.txt"), "one\ntwo\n");
  LineFileReader reader(PathOf("f.txt"), 2);
  EXPECT_EQ(reader.SizeAtOpen(), 8u);
  std::string_view line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "one");
  {
    std::FILE* f = std::fopen(PathOf("f.txt").c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fputs("three\n", f);
    std::fclose(f);
  }
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "two");
  EXPECT_FALSE(reader.Next(line));
  EXPECT_EQ(reader.Error(), 0);
}

}  // namespace
}  // namespace kv
