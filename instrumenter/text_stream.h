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
// Lines end at CR LF, a lone CR or a lone LF; written lines end with CR LF.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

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
  // True once the last line has been delivered (at once for a file without
  // any text after its mark). Named Eof: EOF is a C macro.
  bool Eof() const { return EndeErreicht; }
  // Back to the first line.
  void Reset();

  // Writes `line` in the file's encoding, the mark first on the first write.
  void WriteStr(std::string_view line);
  // WriteStr, then CR LF.
  void WriteStrLF(std::string_view line);

  // Room for `bytes` of text, so a writer does not grow step by step.
  void Reserve(std::size_t bytes) { data_.reserve(bytes); }

  // Gives this writer the encoding, mark and final-line-break state of the
  // reader whose file it replaces.
  void CopyEncodingFrom(const TTextStream& reader);

  // The bytes a save stores: the mark (also when nothing was written), the
  // text, and without the final CR LF when the source had no final line break
  // and that CR LF is one this writer wrote. For a reader: the bytes read.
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
  std::int64_t MyPosition = 0;
  std::int64_t MySize = 0;

 private:
  struct InMemory {};
  TTextStream(InMemory, std::string fileName, int mode);
  void Load(std::string bytes);
  std::size_t HeaderSize() const;
  std::size_t LineEndSize() const { return IsUniCode ? 4 : 2; }
  // What Bytes() holds, without a copy.
  std::string_view SavedBytes() const;
  void ReadBytesLine(std::string& line);
  void ReadUtf16Line(std::string& line);

  std::string data_;
  bool inMemory_ = false;
  bool saved_ = false;
  bool discarded_ = false;
  // The last thing written is a line end of WriteStrLF.
  bool endsWithLineEnd_ = false;
};

}  // namespace kv
