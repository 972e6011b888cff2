// The read test of a run and the rewrite that goes on from it: the first two
// lines must be what a reader of the whole file gives, however the bytes come
// in, and the rewrite must see the file's whole and current text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "instrumenter/file_instrumenter.h"
#include "instrumenter/opened_source.h"
#include "instrumenter/text_stream.h"
#include "stream_test_support.h"

namespace kv {
namespace {

using testing_support::MemoryRunLog;
using testing_support::ScratchDirTest;

class OpenedSourceTest : public ScratchDirTest {};

struct Reference {
  int result = 0;
  std::string first;
  std::string second;
};

// What the whole file read at once gives.
Reference WholeFileReading(const std::string& bytes) {
  Reference ref;
  const auto reader = TTextStream::ReaderFromBytes(bytes);
  ref.result = reader->IOResult;
  if (ref.result == 0) {
    if (!reader->Eof()) reader->ReadLn(ref.first);
    if (!reader->Eof()) reader->ReadLn(ref.second);
  }
  return ref;
}

std::string Utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST_F(OpenedSourceTest, FirstTwoLinesAreThoseOfTheWholeFile) {
  const std::string longLine(70000, 'x');
  // A CR as the last byte of the first read, its LF in the second.
  const std::string crAtChunkEnd = std::string(65535, 'a') + "\r\n//PROFILE-NO\r\nend.\r\n";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"one line without a break", "unit A;"},
      {"lone CRs", "unit A;\rinterface\rimplementation\r"},
      {"LF lines", "unit A;\n//PROFILE-NO\nend.\n"},
      {"CR LF lines", "unit A;\r\n\r\nend.\r\n"},
      {"two lines, the second unended", "a\r\nb"},
      {"UTF-8 mark", "\xEF\xBB\xBFunit \xC3\xA4;\r\n//profile-no\r\nend.\r\n"},
      {"UTF-8 mark only", "\xEF\xBB\xBF"},
      {"UTF-16 LE", Utf16("unit A;\r\n{$IFDEF PROFILE}\r\nend.\r\n")},
      {"UTF-16 LE, odd length", Utf16("unit A;\r\nx\r\n") + "x"},
      {"UTF-16 LE, odd length, large", Utf16(std::string(40000, 'y') + "\r\nz\r\n") + "x"},
      {"UTF-16 BE", std::string("\xFE\xFF\0u\0n", 6)},
      {"first line longer than a read", longLine + "\r\nsecond\r\nthird\r\n"},
      {"line end split between reads", crAtChunkEnd},
      {"second line runs past a read", "first\r\n" + longLine + "\r\n"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const std::string path = Put("case.pas", bytes);
    const Reference expected = WholeFileReading(bytes);
    OpenedSource source;
    ASSERT_EQ(source.Open(path), 0);
    std::string first = "stale";
    std::string second = "stale";
    EXPECT_EQ(source.ReadFirstLines(first, second), expected.result);
    if (expected.result != 0) continue;
    EXPECT_EQ(first, expected.first);
    EXPECT_EQ(second, expected.second);
    EXPECT_EQ(bytes.substr(0, source.head().size()), source.head());
  }
}

TEST_F(OpenedSourceTest, ALargeFileIsReadOnlyAsFarAsItsFirstLines) {
  std::string bytes = "unit Big;\r\n//PROFILE-NO\r\n";
  while (bytes.size() < 1000000) bytes += "procedure P; begin end;\r\n";
  OpenedSource source;
  ASSERT_EQ(source.Open(Put("Big.pas", bytes)), 0);
  std::string first, second;
  ASSERT_EQ(source.ReadFirstLines(first, second), 0);
  EXPECT_EQ(second, "//PROFILE-NO");
  EXPECT_LT(source.head().size(), bytes.size() / 10);
}

TEST_F(OpenedSourceTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  OpenedSource directory;
  EXPECT_EQ(directory.Open(dir_.string()), EISDIR);
  const std::string fifo = PathOf("Pipe.pas");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  OpenedSource pipe;
  EXPECT_EQ(pipe.Open(fifo), EACCES);
  OpenedSource missing;
  EXPECT_EQ(missing.Open(PathOf("missing.pas")), ENOENT);
}

class RewriteAfterReadTest : public OpenedSourceTest {
 protected:
  enum class Change { None, InPlace, Replaced };

  // Instruments the file after the read test, `now` having been written over
  // `before` in the meantime; the result must be that of instrumenting `now`.
  void Compare(const std::string& before, Change change, const std::string& now) {
    const std::string path = Put("Unit1.pas", now);
    InstrumentRun plain;
    ASSERT_EQ(InstrumentFile(path, false, options_, plain, log_), kFileDone);
    const std::string expected = Contents(path);

    Put("Unit1.pas", before);
    OpenedSource source;
    ASSERT_EQ(source.Open(path), 0);
    std::string first, second;
    ASSERT_EQ(source.ReadFirstLines(first, second), 0);
    if (change == Change::InPlace) {
      std::FILE* file = std::fopen(path.c_str(), "r+b");
      ASSERT_NE(file, nullptr);
      ASSERT_EQ(std::fwrite(now.data(), 1, now.size(), file), now.size());
      std::fclose(file);
    } else if (change == Change::Replaced) {
      Put("Unit1.pas", now);  // a new file renamed over the old one
    }
    InstrumentRun afterTest;
    ASSERT_EQ(InstrumentFile(path, false, options_, afterTest, log_, &source), kFileDone);
    EXPECT_EQ(Contents(path), expected);
    EXPECT_FALSE(std::filesystem::exists(path + "_SAV"));
  }

  MemoryRunLog log_;
  InstrumentOptions options_;
};

std::string UnitOf(int routines) {
  std::string text = "unit Unit1;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n";
  for (int i = 0; i < routines; ++i) {
    text += "procedure P" + std::to_string(i) + ";\r\nbegin\r\n  P0;\r\nend;\r\n\r\n";
  }
  return text + "end.\r\n";
}

TEST_F(RewriteAfterReadTest, TheRewriteSeesTheWholeText) {
  Compare(UnitOf(3), Change::None, UnitOf(3));
  Compare(UnitOf(2000), Change::None, UnitOf(2000));  // far beyond the part the read test took
}

TEST_F(RewriteAfterReadTest, AFileChangedSinceTheReadTestIsReadAfresh) {
  Compare(UnitOf(3), Change::InPlace, UnitOf(4));
  Compare(UnitOf(3), Change::Replaced, UnitOf(4));
  Compare(UnitOf(4), Change::Replaced, UnitOf(4) + "\r\n");
}

}  // namespace
}  // namespace kv
