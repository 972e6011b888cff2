/*
 * Checks TTextStream as the instrumenter uses it: a reader made from bytes or a file splits text
 * into lines, records each line's end and the file's encoding mark, and a writer given that
 * encoding by CopyEncodingFrom writes lines back. CopyThrough and LinesOf drive the reader in the
 * same loop (test Eof, then ReadLn), so the round-trip tests can compare output bytes with input
 * bytes exactly. The file tests add two rules. The writer's buffer reaches the disk only on Save
 * or in the destructor, and Discard drops it. For unreadable files and failed saves, IOResult
 * holds an errno value.
 */
#include "instrumenter/text_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/instrumenter/stream_test_support.h"

namespace kv {
namespace {

using testing_support::ScratchDirTest;
using namespace std::string_literals;

// Byte order marks put before the text to choose the file's encoding.
const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kUtf16Mark = "\xFF\xFE";

// Little-endian bytes of UTF-16 units, without mark.
std::string Le(const std::u16string& units) {
  // Each unit goes out low byte first, so 0x20AC becomes the bytes 0xAC, 0x20. Surrogate halves
  // are split like any other unit.
  std::string bytes;
  for (char16_t u : units) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// What the instrumenter does to a file it leaves alone: every line read and
// written back with its line end; with `added`, a line of that text added
// after each.
std::string CopyThrough(const std::string& bytes, const char* added = nullptr) {
  // For a refused encoding IOResult is nonzero and the reader is already at its end, so the copy
  // comes out empty.
  auto reader = TTextStream::ReaderFromBytes(bytes);
  EXPECT_EQ(reader->IOResult, 0);
  auto writer = TTextStream::MemoryWriter();
  // Called before any write so that the writer encodes and marks its output as the reader's file
  // was.
  writer->CopyEncodingFrom(*reader);
  std::string line;
  while (!reader->Eof()) {
    reader->ReadLn(line);
    // Writing each line with the end the reader just consumed is what keeps mixed CR, LF and CR LF
    // ends unchanged.
    writer->WriteLine(line, reader->LastLineEnd());
    // The added line takes the writer's own choice of line end, which the test of added lines pins
    // down.
    if (added) writer->WriteStrLF(added);
  }
  return writer->Bytes();
}

// Lines come without their ends. For UTF-16 files they arrive as UTF-8 text, and for other files
// they are the bytes as found.
std::vector<std::string> LinesOf(const std::string& bytes) {
  auto reader = TTextStream::ReaderFromBytes(bytes);
  std::vector<std::string> lines;
  std::string line;
  while (!reader->Eof()) {
    reader->ReadLn(line);
    lines.push_back(line);
  }
  return lines;
}

// Every byte but NUL, CR and LF, in lines of 31.
std::string AllByteLines() {
  // Bytes 1 to 255 without CR and LF make 253 bytes: eight full lines of 31 (248 bytes) and a last
  // line of 5.
  std::string text, line;
  for (int b = 1; b <= 0xFF; ++b) {
    if (b == '\r' || b == '\n') continue;
    line += static_cast<char>(b);
    if (line.size() == 31) {
      text += line + "\r\n";
      line.clear();
    }
  }
  // The short last line also gets CR LF, so the text ends with one, as RoundTripCase requires.
  return text + line + "\r\n";
}

std::u16string Utf16Sample() {
  // The sample mixes plain units, surrogate pairs, a lone lead, a lone trail, a swapped pair, a
  // lead right before CR LF, and NUL and U+FFFF units. Every one of them must survive the copy
  // byte for byte.
  std::u16string text = u"unit \u00C4rger; // \u20AC \U0001F600 \U00010348\r\n";
  text += u"lone lead ";
  text += char16_t(0xD800);
  text += u" lone trail ";
  text += char16_t(0xDFFF);
  text += u" swapped ";
  text += char16_t(0xDC00);
  text += char16_t(0xD800);
  text += u"\r\nlead at line end ";
  text += char16_t(0xDBFF);
  text += u"\r\n";
  text += u"\u0000\u00FF\uFFFF end\r\n";
  return text;
}

// Named input for the exact round trip. The test also cuts the final line break off to check a
// file that ends without one.
struct RoundTripCase {
  const char* name;
  std::string bytes;  // ends with CR LF; also tried without it
};

TEST(TextStream, UnchangedFilesRoundTripExactly) {
  const RoundTripCase cases[] = {
      {"no mark, every byte", AllByteLines()},
      {"no mark, NUL bytes and binary", "\0\0a\0\r\n\x7F\xFF\0\x80\r\n\0\r\n"s},
      {"UTF-8 mark", kUtf8Mark + "unit \xC3\x84rger;\r\n// \xE2\x82\xAC \xF0\x9F\x98\x80\r\n"},
      {"UTF-8 mark, invalid UTF-8 bytes", kUtf8Mark + "\xC3\x28 \xED\xA0\x80 \xFF\r\n"},
      {"UTF-16 LE mark", kUtf16Mark + Le(Utf16Sample())},
      {"empty lines", "\r\n\r\na\r\n\r\n"},
      // A line break a few bytes before the end must not count as a final one.
      {"break near the end", "begin\r\nab\r\n"},
      {"UTF-16 break near the end", kUtf16Mark + Le(u"a\r\nb\r\n")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CopyThrough(c.bytes), c.bytes) << c.name;
    // The cut removes 2 bytes, or 4 when the UTF-16 mark is present, because there CR and LF are
    // two-byte units each.
    std::string open = c.bytes.substr(0, c.bytes.size() - (c.bytes.starts_with(kUtf16Mark) ? 4 : 2));
    EXPECT_EQ(CopyThrough(open), open) << c.name << ", no final line break";
  }
  // An empty input and a file holding only a mark also copy exactly, and both read as already at
  // their end.
  for (const std::string& bytes : {std::string(), kUtf8Mark, kUtf16Mark}) {
    EXPECT_EQ(CopyThrough(bytes), bytes) << "mark only: " << bytes.size() << " bytes";
    EXPECT_TRUE(TTextStream::ReaderFromBytes(bytes)->Eof());
  }
}

// Each line keeps its own end; an added line takes the file's first line end
// (CR LF in a file without any), and the file keeps its missing final break.
TEST(TextStream, LinesKeepTheirEndsAndAddedLinesTakeTheFirstOne) {
  const struct {
    std::string in;
    std::string withAddedLines;
  } cases[] = {
      {"a\nb\n", "a\n+\nb\n+\n"},
      {"a\rb\r", "a\r+\rb\r+\r"},
      {"a\r\nb\nc\rd", "a\r\n+\r\nb\n+\r\nc\r+\r\nd\r\n+"},
      {"a\n\rb\r\r\n", "a\n+\n\r+\nb\r+\n\r\n+\n"},
      {"\n", "\n+\n"},
      {"\r", "\r+\r"},
      {"a", "a\r\n+"},
      {"a\nb", "a\n+\nb\n+"},
      // An added CR before an empty line ending in LF would read back as one
      // CR LF: it becomes a CR LF itself.
      {"x\ry\n\n", "x\r+\ry\n+\r\n\n+\r"},
      {kUtf8Mark + "x\ny", kUtf8Mark + "x\n+\ny\n+"},
      {kUtf16Mark + Le(u"x\ny\rz\r\n"), kUtf16Mark + Le(u"x\n+\ny\r+\nz\r\n+\n")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CopyThrough(c.in), c.in) << c.in;
    // For "a\r\nb\nc\rd", every added "+" takes the first end, CR LF. The open line "d" gets a CR
    // LF before its "+", and that last "+" stays without an end, as "d" was.
    const std::string added = CopyThrough(c.in, "+");
    EXPECT_EQ(added, c.withAddedLines) << c.in;
    // Without the added lines the text is the one read.
    auto reader = TTextStream::ReaderFromBytes(added);
    auto writer = TTextStream::MemoryWriter();
    writer->CopyEncodingFrom(*reader);
    std::string line;
    while (!reader->Eof()) {
      reader->ReadLn(line);
      if (line == "+") continue;
      writer->WriteLine(line, reader->LastLineEnd());
    }
    EXPECT_EQ(writer->Bytes(), c.in) << c.in;
  }
}

TEST(TextStream, Utf16LinesArriveAsUtf8WithLoneSurrogatesKept) {
  std::u16string units = u"A\U0001F600";
  units += char16_t(0xD800);
  units += u"B";
  units += char16_t(0xDC00);
  units += u"\r\n\u00E9";
  units += char16_t(0xDBFF);
  // Each unpaired surrogate comes out as a three-byte sequence of its own value rather than a
  // replacement. The pair comes out as one four-byte sequence, and a lead unit at the very end
  // stays too.
  EXPECT_EQ(LinesOf(kUtf16Mark + Le(units)),
            (std::vector<std::string>{"A\xF0\x9F\x98\x80\xED\xA0\x80" "B\xED\xB0\x80",
                                      "\xC3\xA9\xED\xAF\xBF"}));
  // Lines of other files are their bytes.
  EXPECT_EQ(LinesOf(kUtf8Mark + "\xC3\xA9\r\n"), std::vector<std::string>{"\xC3\xA9"});
  // A file without a mark is taken byte for byte, so a lone byte that is not UTF-8 passes through
  // unchanged.
  EXPECT_EQ(LinesOf("\xE9\r\n"), std::vector<std::string>{"\xE9"});
}

TEST(TextStream, WriterEncodesTextForItsFile) {
  auto reader = TTextStream::ReaderFromBytes(kUtf16Mark + Le(u"x"));
  auto writer = TTextStream::MemoryWriter();
  writer->CopyEncodingFrom(*reader);
  // An inserted line in UTF-8; a byte that is no UTF-8 becomes U+FFFD.
  writer->WriteStrLF("{$IFDEF PROFILE} \xE2\x82\xAC {$ENDIF}");
  // The source "x" had no line end, so the inserted line gets the default CR LF. The stray byte
  // follows it on a new line.
  writer->WriteStr("\xFF");
  EXPECT_EQ(writer->Bytes(), kUtf16Mark + Le(u"{$IFDEF PROFILE} \u20AC {$ENDIF}\r\n\uFFFD"));
}

TEST(TextStream, OnlyALineEndTheWriterWroteIsLeftOff) {
  auto reader = TTextStream::ReaderFromBytes("ab");
  // For the source "ab", with no line break anywhere, EndeKorrektur reads 2.
  EXPECT_EQ(reader->EndeKorrektur, 2);
  auto writer = TTextStream::MemoryWriter();
  writer->CopyEncodingFrom(*reader);
  writer->WriteStrLF("ab");
  // The end of a WriteStrLF is held back until more text follows, so "cd" brings out the CR LF
  // written before it.
  writer->WriteStr("cd");
  EXPECT_EQ(writer->Bytes(), "ab\r\ncd");
  writer->WriteStr("");
  EXPECT_EQ(writer->Bytes(), "ab\r\ncd");
  // An empty WriteStr adds nothing. An empty WriteStrLF at the end adds only a held-back end,
  // which is left off the bytes.
  writer->WriteStrLF("");
  EXPECT_EQ(writer->Bytes(), "ab\r\ncd");
}

TEST(TextStream, ResetReadsFromTheFirstLineAfterTheMark) {
  auto reader = TTextStream::ReaderFromBytes(kUtf8Mark + "one\r\ntwo");
  std::string line;
  reader->ReadLn(line);
  reader->ReadLn(line);
  EXPECT_TRUE(reader->Eof());
  // Reading past the end gives an empty line and sets no error.
  reader->ReadLn(line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(reader->IOResult, 0);
  reader->Reset();
  EXPECT_FALSE(reader->Eof());
  reader->ReadLn(line);
  EXPECT_EQ(line, "one");
  // Reset goes back to just after the 3-byte mark, so after reading "one\r\n" again the position
  // is 3 + 5 = 8.
  EXPECT_EQ(reader->MyPosition, 8);
}

TEST(TextStream, RefusedEncodingsDeliverNothing) {
  // A big-endian mark and a little-endian file of odd length (mark plus 3 bytes) are each refused
  // with their own code in IOResult. Both readers are at their end at once.
  auto bigEndian = TTextStream::ReaderFromBytes("\xFE\xFF\0a\0\r\0\n"s);
  EXPECT_EQ(bigEndian->IOResult, TTextStream::kUtf16BigEndian);
  EXPECT_EQ(TTextStream::kUtf16BigEndian, 1006);
  EXPECT_TRUE(bigEndian->Eof());
  auto odd = TTextStream::ReaderFromBytes(kUtf16Mark + "a\0b"s);
  EXPECT_EQ(odd->IOResult, TTextStream::kUtf16OddLength);
  EXPECT_TRUE(odd->Eof());
}

TEST(TextStream, LinesOfSeveralMegabytesAreCarriedWhole) {
  std::string longLine;
  // 0x20 + i % 0xDF runs over 0x20..0xFE, so no CR or LF ever breaks the long line.
  for (int i = 0; longLine.size() < 6'000'000; ++i) longLine += static_cast<char>(0x20 + i % 0xDF);
  const std::string plain = "a\r\n" + longLine + "\r\nz";
  EXPECT_EQ(LinesOf(plain), (std::vector<std::string>{"a", longLine, "z"}));
  EXPECT_EQ(CopyThrough(plain), plain);

  // 3,000,000 units of U+00E9 take two UTF-8 bytes each and the pair takes four, so the single
  // line is 6,000,004 bytes.
  std::u16string units(3'000'000, u'\u00E9');
  units += u"\U0001F600\r\n";
  const std::string wide = kUtf16Mark + Le(units);
  std::vector<std::string> lines = LinesOf(wide);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 6'000'004u);
  EXPECT_EQ(CopyThrough(wide), wide);
}

using TextStreamFiles = ScratchDirTest;

TEST_F(TextStreamFiles, ReaderLoadsAndWriterSavesOnlyWhenAsked) {
  const std::string source = Put("a.pas", kUtf8Mark + "unit a;\nend.");
  TTextStream reader(source, TTextStream::kReaderMode);
  ASSERT_EQ(reader.IOResult, 0);
  EXPECT_EQ(reader.DateiName, source);
  // MySize is the file's byte count including the mark: 3 + 12 = 15.
  EXPECT_EQ(reader.MySize, 15);

  const std::string target = PathOf("b.pas");
  {
    TTextStream writer(target, TTextStream::kWriterMode);
    writer.CopyEncodingFrom(reader);
    std::string line;
    while (!reader.Eof()) {
      reader.ReadLn(line);
      // WriteStrLF without an explicit end uses the source's first line end, LF here.
      writer.WriteStrLF(line);
    }
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing reaches the disk before the save";
    ASSERT_EQ(writer.Save(), 0);
    EXPECT_EQ(Contents(target), kUtf8Mark + "unit a;\nend.");
    writer.WriteStrLF("// more");
  }
  // The source had no final line break, so neither has the new last line.
  EXPECT_EQ(Contents(target), kUtf8Mark + "unit a;\nend.\n// more")
      << "the destructor saves what was written after the last save";
  {
    // Discard drops the buffered text, so the destructor writes nothing and the file keeps what
    // the earlier writer saved.
    TTextStream dropped(target, TTextStream::kWriterMode);
    dropped.WriteStrLF("lost");
    dropped.Discard();
  }
  EXPECT_EQ(Contents(target), kUtf8Mark + "unit a;\nend.\n// more");
}

TEST_F(TextStreamFiles, UnreadableFilesAndFailedSavesReportErrno) {
  TTextStream missing(PathOf("missing.pas"), TTextStream::kReaderMode);
  // A missing file reports ENOENT and a directory reports EISDIR. Both readers deliver no lines.
  EXPECT_EQ(missing.IOResult, ENOENT);
  EXPECT_TRUE(missing.Eof());
  TTextStream directory(dir_.string(), TTextStream::kReaderMode);
  EXPECT_EQ(directory.IOResult, EISDIR);

  TTextStream writer(PathOf("no/such/dir.pas"), TTextStream::kWriterMode);
  writer.WriteStrLF("x");
  // Save returns the errno of the failed write. Discard then drops the unsaved text before the
  // destructor runs.
  EXPECT_EQ(writer.Save(), ENOENT);
  writer.Discard();
}

}  // namespace
}  // namespace kv
