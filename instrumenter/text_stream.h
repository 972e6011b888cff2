#pragma once
// Reader and writer of the user's Pascal sources. The whole file lives in
// memory; a writer reaches the disk only when it is saved. The file's encoding
// is kept:
//   no byte order mark  lines are its bytes, written back byte for byte
//   UTF-8 mark          lines are its bytes, the mark is written back
//   UTF-16 LE mark      lines are delivered as UTF-8 (lone surrogates as
//                       three-byte generalized UTF-8) and written back as
//                       UTF-16 LE, so the file round-trips exactly
//   UTF-16 BE mark      refused: IOResult 1006
// Lines end at CR LF, a lone CR or a lone LF. A line written back gets the end
// it was read with, so a file keeps its line ends byte for byte; a line the
// instrumenter adds gets the file's prevailing end (that of its first line,
// CR LF for a file without any).
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

// The end of one line. Prevailing: the file's own (for added lines); None:
// the last line of a file without a final line break.
enum class LineEnd : std::uint8_t { Prevailing, None, Lf, CrLf, Cr };

class TTextStream {
 public:
  static constexpr int kReaderMode = 0;
  // The mode the instrumenter passes for writers; any non-zero mode is a writer.
  static constexpr int kWriterMode = 65280;

  // IOResult values besides 0 (fine). A file that cannot be read gives the
  // errno value of the failure (ENOENT, EACCES, EISDIR, ...), always below these.
  static constexpr int kUtf16BigEndian = 1006;
  // A UTF-16 LE file with an odd number of bytes: refused rather than written
  // back with its last byte changed.
  static constexpr int kUtf16OddLength = 1007;

  // Mode 0: loads the whole file and detects its mark. Other modes: an empty
  // writer that saves to `fileName`.
  TTextStream(std::string fileName, int mode);
  // A reader of `bytes`, as if they had been read from `fileName`.
  static std::unique_ptr<TTextStream> ReaderFromBytes(std::string bytes,
                                                      std::string fileName = {});
  // A writer that never touches the disk; Bytes() shows what it holds.
  static std::unique_ptr<TTextStream> MemoryWriter(std::string fileName = {});

  // A writer that was not saved since its last write saves now (and cannot
  // report a failure: callers that care call Save first, or Discard).
  ~TTextStream();
  TTextStream(const TTextStream&) = delete;
  TTextStream& operator=(const TTextStream&) = delete;

  // The next line without its line end. At the end: an empty line.
  void ReadLn(std::string& line);
  // The line end of the line ReadLn delivered last.
  LineEnd LastLineEnd() const { return lastEnd_; }
  // True once the last line has been delivered (at once for a file without
  // any text after its mark). Named Eof: EOF is a C macro.
  bool Eof() const { return EndeErreicht; }
  // Back to the first line.
  void Reset();

  // Writes `line` in the file's encoding, the mark first on the first write.
  void WriteStr(std::string_view line);
  // WriteStr, then the file's prevailing line end.
  void WriteStrLF(std::string_view line) { WriteLine(line, LineEnd::Prevailing); }
  // WriteStr, then `end`. A line after one written without an end (None)
  // first gets a line break of its own: the prevailing one.
  void WriteLine(std::string_view line, LineEnd end);

  // Room for `bytes` of text, so a writer does not grow step by step.
  void Reserve(std::size_t bytes) { data_.reserve(bytes); }

  // Gives this writer the encoding, mark, prevailing line end and
  // final-line-break state of the reader whose file it replaces.
  void CopyEncodingFrom(const TTextStream& reader);

  // The bytes a save stores: the mark (also when nothing was written), the
  // text, and without the final line end when the source had no final line
  // break and the text written ends with a line end. For a reader: the bytes
  // read.
  std::string Bytes() const;
  // Stores Bytes() in DateiName (whole, through a temporary file). Returns 0
  // or the errno value of the failure.
  int Save();
  // Save for a file that replaces `like`: the new file gets its owner (where
  // permitted) and permission bits; `durable` as for WriteWholeFileLike.
  int SaveLike(const struct stat& like, bool durable = true);
  // The destructor will not save: the new text is dropped.
  void Discard() { discarded_ = true; }

  std::string DateiName;
  int MyFileMode;
  int IOResult = 0;
  bool IsUniCode = false;
  bool HasHeader = false;
  std::string Header;
  bool Geschrieben = false;
  // Non-zero when the source file did not end with a line break: the size of
  // the line end (2, or 4 for UTF-16) the writer leaves off its end.
  int EndeKorrektur = 0;
  bool EndeErreicht = false;
  // The end of the file's first line (CR LF when it has none): what added
  // lines end with.
  LineEnd PrevailingEnd = LineEnd::CrLf;
  std::int64_t MyPosition = 0;
  std::int64_t MySize = 0;

 private:
  struct InMemory {};
  TTextStream(InMemory, std::string fileName, int mode);
  void Load(std::string bytes);
  std::size_t HeaderSize() const;
  std::size_t LineEndSize() const { return IsUniCode ? 4 : 2; }
  void AppendLineEnd(LineEnd end);
  // What Bytes() holds, without a copy.
  std::string_view SavedBytes() const;
  void ReadBytesLine(std::string& line);
  void ReadUtf16Line(std::string& line);

  std::string data_;
  bool inMemory_ = false;
  bool saved_ = false;
  bool discarded_ = false;
  LineEnd lastEnd_ = LineEnd::None;
  // Bytes of the line end the writer wrote last; 0 when text followed it
  // or the last line was written without one.
  std::size_t lastEndSize_ = 0;
  // That line end is a lone CR the writer chose (not one read): an empty
  // line ending in LF after it would merge with it into one CR LF.
  bool lastEndAddedCr_ = false;
  // The last line was written without a line end (None).
  bool owesBreak_ = false;
};

}  // namespace kv
