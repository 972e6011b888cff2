/*
 * Exercises TUTF8Stream, which holds a file's bytes in memory: a reader takes them at construction
 * and hands out lines or single bytes, and a writer collects text and puts it on disk only on Save
 * or destruction. IOResult reports the last operation, with 1 here for a file that could not be
 * opened and 2 for a read past the end, while Save returns an errno value. Reset moves the
 * position back to the start for reading and for overwriting alike.
 */
#include "common/utf8_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"

namespace fs = std::filesystem;

namespace kv {
namespace {

class Utf8StreamTest : public testing::TempDirTest {
 protected:
  // Every line a reader delivers until Eof, checking IOResult on the way.
  static std::vector<std::string> ReadAllLines(TUTF8Stream& in) {
    std::vector<std::string> lines;
    std::string line;
    // Eof is checked before each ReadLn, so a last line without a break is still collected and an
    // empty file gives no lines at all.
    while (!in.Eof()) {
      in.ReadLn(line);
      EXPECT_EQ(in.IOResult, 0);
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(Utf8StreamTest, WriterProducesExactBytesWithoutMarkOnDestruction) {
  const std::string path = PathOf("out.txt");
  {
    TUTF8Stream out(path, 1);
    EXPECT_EQ(out.IOResult, 0);
    out.WriteLn("abc");
    EXPECT_FALSE(fs::exists(path)) << "written only when the writer ends";
  }
  // The five bytes are the three letters plus CR LF; no mark precedes them.
  EXPECT_EQ(FileBytes(path), "\x61\x62\x63\x0D\x0A");

  {
    TUTF8Stream out(path, 1);
    out.Write("\xC3\xBC");  // U+00FC
    // Empty writes add nothing, while WriteLn with no argument and with an empty string each add
    // just CR LF, giving two line ends after the character and the x.
    out.Write("");
    out.Write('x');
    out.WriteLn();
    out.WriteLn("");
  }
  EXPECT_EQ(FileBytes(path), "\xC3\xBCx\r\n\r\n");
}

TEST_F(Utf8StreamTest, UntouchedWriterCreatesEmptyFileAndOtherModesNeverSave) {
  const std::string created = PathOf("created.txt");
  { TUTF8Stream out(created, 1); }
  ASSERT_TRUE(fs::exists(created));
  EXPECT_EQ(fs::file_size(created), 0u);

  const std::string memoryOnly = PathOf("memory.txt");
  {
    TUTF8Stream mem(memoryOnly, 65280);
    mem.WriteLn("kept in memory");
    EXPECT_EQ(mem.Content(), "kept in memory\r\n");
    // Save from this stream fails with EBADF, and the check after the block shows nothing reached
    // the disk.
    EXPECT_EQ(mem.Save(), EBADF);
  }
  EXPECT_FALSE(fs::exists(memoryOnly));

  PutFile(created, "old");
  {
    TUTF8Stream reader(created, 0);
    reader.Write("new");
    // A reader takes Write into its memory, but Save refuses with EBADF, so the file keeps "old".
    EXPECT_EQ(reader.Save(), EBADF);
  }
  EXPECT_EQ(FileBytes(created), "old");
}

TEST_F(Utf8StreamTest, LineEndsOfEveryKindReadAlike) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Only CR followed by LF counts as one break; LF then CR ends one line and then an empty one. A
  // byte-order mark is not stripped, and NUL bytes pass through inside lines.
  const std::vector<Case> cases = {
      {"crlf", "one\r\ntwo\r\n\r\nfour\r\n", {"one", "two", "", "four"}},
      {"lf", "one\ntwo\n\nfour\n", {"one", "two", "", "four"}},
      {"cr", "one\rtwo\r\rfour\r", {"one", "two", "", "four"}},
      {"mixed", "one\rtwo\n\r\nfour\r\n", {"one", "two", "", "four"}},
      {"no final break", "one\r\nlast", {"one", "last"}},
      {"lf then cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"only a break", "\r\n", {""}},
      {"empty file", "", {}},
      {"mark kept in first line", "\xEF\xBB\xBFhead\r\nx", {"\xEF\xBB\xBFhead", "x"}},
      {"nul bytes", std::string("a\0b\r\n\0", 6), {std::string("a\0b", 3), std::string(1, '\0')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf("in.txt");
    PutFile(path, c.bytes);
    TUTF8Stream in(path, 0);
    EXPECT_EQ(in.IOResult, 0);
    EXPECT_EQ(ReadAllLines(in), c.lines);
    EXPECT_TRUE(in.Eof());
    // After the end, ReadLn clears a line that held text and sets IOResult to 2 instead of leaving
    // the old values.
    std::string line = "stale";
    in.ReadLn(line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(in.IOResult, 2);
  }
}

TEST_F(Utf8StreamTest, ReadCharDeliversBytesThenReportsTheEnd) {
  const std::string path = PathOf("in.txt");
  // The lone CR and the byte 0xFF come through ReadChar unchanged: no line-end handling or repair
  // happens per byte.
  PutFile(path, "a\r\xFF");
  TUTF8Stream in(path, 0);
  char c = 0;
  std::string got;
  while (!in.Eof()) {
    ASSERT_TRUE(in.ReadChar(c));
    EXPECT_EQ(in.IOResult, 0);
    got.push_back(c);
  }
  EXPECT_EQ(got, "a\r\xFF");
  EXPECT_FALSE(in.ReadChar(c));
  EXPECT_EQ(in.IOResult, 2);

  // Reset starts over; a successful read clears the earlier end report.
  in.Reset();
  EXPECT_FALSE(in.Eof());
  ASSERT_TRUE(in.ReadChar(c));
  EXPECT_EQ(c, 'a');
  EXPECT_EQ(in.IOResult, 0);
  std::string rest;
  in.ReadLn(rest);
  EXPECT_EQ(rest, "");  // the lone CR after 'a'
  in.ReadLn(rest);
  EXPECT_EQ(rest, "\xFF");
  EXPECT_TRUE(in.Eof());
}

TEST_F(Utf8StreamTest, MissingFileGivesIOResultOneAndAnEmptyStream) {
  TUTF8Stream in(PathOf("missing.txt"), 0);
  EXPECT_EQ(in.IOResult, 1);
  // An unopened stream still behaves as an empty one: Eof is already true, and a ReadLn gives an
  // empty line with IOResult 2.
  EXPECT_TRUE(in.Eof());
  std::string line;
  in.ReadLn(line);
  EXPECT_EQ(in.IOResult, 2);
  EXPECT_TRUE(line.empty());

  // A directory is no file to read either.
  TUTF8Stream dir(dir_.string(), 0);
  EXPECT_EQ(dir.IOResult, 1);
}

TEST_F(Utf8StreamTest, ReaderHoldsSnapshotTakenAtCreation) {
  const std::string path = PathOf("in.txt");
  PutFile(path, "before\r\n");
  TUTF8Stream in(path, 0);
  // Rewriting the file after construction changes nothing that is read, since the bytes were taken
  // when the stream was made.
  PutFile(path, "after\r\n");
  std::string line;
  in.ReadLn(line);
  EXPECT_EQ(line, "before");
}

TEST_F(Utf8StreamTest, AppendContinuesAnExistingFileOrStartsEmpty) {
  const std::string path = PathOf("log.txt");
  {
    // The file does not exist yet, so appending starts from nothing and reports no error.
    TUTF8Stream out(path, 1, true);
    EXPECT_EQ(out.IOResult, 0);
    EXPECT_TRUE(out.Content().empty());
    out.WriteLn("first");
  }
  {
    TUTF8Stream out(path, 1, true);
    out.WriteLn("second");
  }
  // The second writer's line follows the first, so appending kept what was already on disk.
  EXPECT_EQ(FileBytes(path), "first\r\nsecond\r\n");
  {
    TUTF8Stream out(path, 1);  // without append: replaces
    out.WriteLn("only");
  }
  EXPECT_EQ(FileBytes(path), "only\r\n");
}

TEST_F(Utf8StreamTest, AppendOnUnreadableFileNeverReplacesIt) {
  // A link to itself exists but cannot be read; a rename would replace it.
  const fs::path target = dir_ / "busy.txt";
  fs::create_symlink("busy.txt", target);
  {
    TUTF8Stream out(target.string(), 1, true);
    EXPECT_EQ(out.IOResult, 1);
    out.WriteLn("x");
    // Save returns the error from opening the self-link instead of writing, so the link is neither
    // replaced nor joined by a temporary.
    EXPECT_EQ(out.Save(), ELOOP);
  }
  EXPECT_TRUE(fs::is_symlink(target));
  // Nothing beside it either: no temporary left over.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Utf8StreamTest, SaveWritesNowAndReportsFailure) {
  const std::string path = PathOf("out.txt");
  {
    TUTF8Stream out(path, 1);
    out.WriteLn("a");
    EXPECT_EQ(out.Save(), 0);
    EXPECT_EQ(FileBytes(path), "a\r\n");
    out.WriteLn("b");
    // Save does not end the stream: later lines stay in memory until the next Save or the
    // destruction.
    EXPECT_EQ(FileBytes(path), "a\r\n");
  }
  EXPECT_EQ(FileBytes(path), "a\r\nb\r\n") << "changes after Save are saved on destruction";

  TUTF8Stream nowhere(PathOf("no/such/dir/out.txt"), 1);
  nowhere.WriteLn("x");
  // A missing parent directory makes Save return ENOENT.
  EXPECT_EQ(nowhere.Save(), ENOENT);
}

TEST_F(Utf8StreamTest, WritesAfterResetOverwriteInPlace) {
  TUTF8Stream mem("", 2);
  mem.Write("abcdef");
  mem.Reset();
  mem.Write("XY");
  // After Reset, writes replace bytes from the start instead of truncating: "XY" covers "ab" and
  // "cdef" stays; the longer write that follows runs past the old end and extends the content to
  // nine bytes.
  EXPECT_EQ(mem.Content(), "XYcdef");
  mem.Write("1234567");
  EXPECT_EQ(mem.Content(), "XY1234567");
  std::string line;
  mem.Reset();
  mem.ReadLn(line);
  EXPECT_EQ(line, "XY1234567");
}

TEST_F(Utf8StreamTest, LinesOfSeveralMegabytesArriveWhole) {
  const std::string path = PathOf("big.txt");
  std::string big(5 * 1024 * 1024 + 17, 'x');
  // A letter every 4096 bytes makes a shifted or repeated block show up as a mismatch, which a run
  // of identical bytes would hide.
  for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>('a' + i % 26);
  {
    TUTF8Stream out(path, 1);
    out.WriteLn(big);
    out.Write("tail");
  }
  TUTF8Stream in(path, 0);
  std::string line;
  in.ReadLn(line);
  EXPECT_EQ(line.size(), big.size());
  // EXPECT_TRUE with == reports a failure without printing both strings of more than five
  // megabytes, as EXPECT_EQ would.
  EXPECT_TRUE(line == big);
  in.ReadLn(line);
  // The unterminated last line is still read whole after the very long one.
  EXPECT_EQ(line, "tail");
  EXPECT_TRUE(in.Eof());
}

}  // namespace
}  // namespace kv
