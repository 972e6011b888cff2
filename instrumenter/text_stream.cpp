/*
 * Holds a whole source file in one buffer. A reader loads it, detects its byte order mark, takes
 * the prevailing line end from its first line and hands out lines by position. A writer appends
 * encoded lines and line ends and writes the buffer whole when saved. It needs CopyEncodingFrom
 * before its first write, because the mark goes in on that write.
 */
#include "instrumenter/text_stream.h"

#include <cstring>

#include "common/line_split.h"
#include "common/whole_file.h"
#include "instrumenter/utf16_text.h"

namespace kv {
namespace {

constexpr char kUtf16LeMark[] = "\xFF\xFE";
constexpr char kUtf16BeMark[] = "\xFE\xFF";
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

bool StartsWith(const std::string& data, const char* mark) {
  return data.compare(0, std::strlen(mark), mark) == 0;
}

bool IsLineBreakUnit(unsigned char low, unsigned char high) {
  return high == 0 && (low == '\r' || low == '\n');
}

}  // namespace

TTextStream::TTextStream(std::string fileName, int mode)
    : DateiName(std::move(fileName)), MyFileMode(mode) {
  if (MyFileMode != kReaderMode) return;
  std::string bytes;
  int err = ReadWholeFile(DateiName, bytes);
  // A file that cannot be read becomes an empty reader at its end, with the errno value in
  // IOResult.
  if (err != 0) {
    IOResult = err;
    EndeErreicht = true;
    return;
  }
  Load(std::move(bytes));
}

TTextStream::TTextStream(InMemory, std::string fileName, int mode)
    : DateiName(std::move(fileName)), MyFileMode(mode), inMemory_(true) {}

std::unique_ptr<TTextStream> TTextStream::ReaderFromBytes(std::string bytes,
                                                          std::string fileName) {
  std::unique_ptr<TTextStream> reader(
      new TTextStream(InMemory{}, std::move(fileName), kReaderMode));
  reader->Load(std::move(bytes));
  return reader;
}

std::unique_ptr<TTextStream> TTextStream::MemoryWriter(std::string fileName) {
  return std::unique_ptr<TTextStream>(
      new TTextStream(InMemory{}, std::move(fileName), kWriterMode));
}

TTextStream::~TTextStream() {
  // A writer never saved, or written to since its last save, saves here; any error is lost.
  if (MyFileMode != kReaderMode && !saved_ && !discarded_) Save();
}

void TTextStream::Load(std::string bytes) {
  data_ = std::move(bytes);
  MySize = static_cast<std::int64_t>(data_.size());
  if (StartsWith(data_, kUtf16BeMark)) {
    IsUniCode = true;
    IOResult = kUtf16BigEndian;
    EndeErreicht = true;
    return;
  }
  if (StartsWith(data_, kUtf16LeMark)) {
    IsUniCode = true;
    HasHeader = true;
    Header = kUtf16LeMark;
    // The text after the two-byte mark must be whole code units: a mark followed by 5 bytes is
    // refused.
    if ((data_.size() - Header.size()) % 2 != 0) {
      IOResult = kUtf16OddLength;
      EndeErreicht = true;
      return;
    }
  } else if (StartsWith(data_, kUtf8Mark)) {
    HasHeader = true;
    Header = kUtf8Mark;
  }
  // Whether the text ends with a line break is decided by its very last
  // character: a CR or LF merely among the last bytes does not count.
  std::size_t textSize = data_.size() - HeaderSize();
  bool finalBreak;
  if (textSize == 0) {
    finalBreak = false;
  } else if (IsUniCode) {
    // The last little-endian code unit has its low byte at size-2 and its high byte at the very
    // end.
    finalBreak = IsLineBreakUnit(static_cast<unsigned char>(data_[data_.size() - 2]),
                                 static_cast<unsigned char>(data_.back()));
  } else {
    finalBreak = data_.back() == '\r' || data_.back() == '\n';
  }
  // For "a\r\nb" the correction is 2 (4 for UTF-16), and a writer given it drops the last line end
  // it wrote.
  EndeKorrektur = finalBreak ? 0 : static_cast<int>(LineEndSize());
  Reset();
  // The first line's end is the file's own.
  if (!EndeErreicht) {
    std::string first;
    ReadLn(first);
    // A one-line file without a break leaves PrevailingEnd at its default CrLf.
    if (lastEnd_ != LineEnd::None) PrevailingEnd = lastEnd_;
    Reset();
  }
}

std::size_t TTextStream::HeaderSize() const { return HasHeader ? Header.size() : 0; }

void TTextStream::Reset() {
  lastEnd_ = LineEnd::None;
  MyPosition = static_cast<std::int64_t>(HeaderSize());
  EndeErreicht = IOResult != 0 || MyPosition >= MySize;
}

void TTextStream::ReadLn(std::string& line) {
  line.clear();
  lastEnd_ = LineEnd::None;
  if (IOResult == 0 && MyPosition < MySize) {
    if (IsUniCode) {
      ReadUtf16Line(line);
    } else {
      ReadBytesLine(line);
    }
  }
  EndeErreicht = IOResult != 0 || MyPosition >= MySize;
}

void TTextStream::ReadBytesLine(std::string& line) {
  std::size_t pos = static_cast<std::size_t>(MyPosition);
  line.assign(NextLine(data_, pos));
  // The bytes NextLine moved past beyond the line's text are its end. For "ab\r\ncd" from 0, the
  // line is "ab", pos goes to 4, and the 2 end bytes make a CrLf.
  const std::size_t endSize = pos - static_cast<std::size_t>(MyPosition) - line.size();
  if (endSize == 2) lastEnd_ = LineEnd::CrLf;
  else if (endSize == 1) lastEnd_ = data_[pos - 1] == '\r' ? LineEnd::Cr : LineEnd::Lf;
  MyPosition = static_cast<std::int64_t>(pos);
}

void TTextStream::ReadUtf16Line(std::string& line) {
  std::size_t start = static_cast<std::size_t>(MyPosition);
  std::size_t end = start;
  auto breakAt = [this](std::size_t i) {
    return IsLineBreakUnit(static_cast<unsigned char>(data_[i]),
                           static_cast<unsigned char>(data_[i + 1]));
  };
  while (end < data_.size() && !breakAt(end)) end += 2;
  AppendUtf16LeAsWtf8(data_.data() + start, (end - start) / 2, line);
  std::size_t next = end;
  if (next < data_.size()) {
    // A CR unit followed by an LF unit is one four-byte CR LF end; a lone CR or LF unit takes two
    // bytes.
    bool crLf = data_[next] == '\r' && next + 2 < data_.size() && data_[next + 2] == '\n' &&
                data_[next + 3] == 0;
    lastEnd_ = crLf ? LineEnd::CrLf : data_[next] == '\r' ? LineEnd::Cr : LineEnd::Lf;
    next += crLf ? 4 : 2;
  }
  MyPosition = static_cast<std::int64_t>(next);
}

void TTextStream::WriteStr(std::string_view line) {
  // A line written with end None owes its break. The prevailing end is paid only when more is
  // written, so a file can still end without a break.
  if (owesBreak_) {
    owesBreak_ = false;
    AppendLineEnd(LineEnd::Prevailing);
  }
  if (!Geschrieben) {
    if (HasHeader) data_ += Header;
    Geschrieben = true;
  }
  if (IsUniCode) {
    AppendWtf8AsUtf16Le(line, data_);
  } else {
    data_ += line;
  }
  if (!line.empty()) {
    lastEndSize_ = 0;
    lastEndAddedCr_ = false;
  }
  MySize = static_cast<std::int64_t>(data_.size());
  saved_ = false;
}

void TTextStream::WriteLine(std::string_view line, LineEnd end) {
  // With a prevailing lone CR, "x" then an empty line ending in LF would give "x\r\n", read back
  // as one line. Writing an LF first gives "x\r\n\n", which reads back as "x" and an empty line.
  if (line.empty() && end == LineEnd::Lf && lastEndAddedCr_) {
    // A CR we chose, then this LF, would read back as one CR LF: the CR
    // becomes a CR LF of its own.
    const std::size_t crSize = lastEndSize_;
    AppendLineEnd(LineEnd::Lf);
    lastEndSize_ += crSize;
  }
  WriteStr(line);
  if (end == LineEnd::None) {
    owesBreak_ = true;
    lastEndSize_ = 0;
    lastEndAddedCr_ = false;
    return;
  }
  AppendLineEnd(end);
}

void TTextStream::AppendLineEnd(LineEnd end) {
  const bool chosen = end == LineEnd::Prevailing;
  // When the reader found no line end, Prevailing resolves to CrLf.
  if (chosen) end = PrevailingEnd == LineEnd::None ? LineEnd::CrLf : PrevailingEnd;
  std::string_view bytes = end == LineEnd::CrLf ? "\r\n" : end == LineEnd::Cr ? "\r" : "\n";
  const std::size_t before = data_.size();
  if (IsUniCode) {
    for (char c : bytes) {
      data_ += c;
      data_ += '\0';
    }
  } else {
    data_ += bytes;
  }
  lastEndSize_ = data_.size() - before;
  // Only a lone CR chosen through Prevailing can merge with a following LF; a CR read from the
  // source and written back is left alone.
  lastEndAddedCr_ = chosen && end == LineEnd::Cr;
  MySize = static_cast<std::int64_t>(data_.size());
  saved_ = false;
}

void TTextStream::CopyEncodingFrom(const TTextStream& reader) {
  HasHeader = reader.HasHeader;
  IsUniCode = reader.IsUniCode;
  Header = reader.Header;
  EndeKorrektur = reader.EndeKorrektur;
  PrevailingEnd = reader.PrevailingEnd;
}

std::string TTextStream::Bytes() const { return std::string(SavedBytes()); }

std::string_view TTextStream::SavedBytes() const {
  if (MyFileMode == kReaderMode) return data_;
  // A file that held only its mark keeps it, though no line was written.
  if (!Geschrieben) return HasHeader ? std::string_view(Header) : std::string_view();
  std::string_view bytes = data_;
  // lastEndSize_ is 0 when the last write ended in text or without an end, so only a trailing line
  // end is cut. For example, "a" CrLf then "b" CrLf becomes "a\r\nb" again for a source without a
  // final break.
  if (EndeKorrektur != 0) bytes.remove_suffix(lastEndSize_);
  return bytes;
}

int TTextStream::Save() {
  // An in-memory writer counts as saved without writing anything.
  int err = inMemory_ ? 0 : WriteWholeFile(DateiName, SavedBytes());
  if (err == 0) saved_ = true;
  return err;
}

int TTextStream::SaveLike(const struct stat& like, bool durable) {
  int err = inMemory_ ? 0 : WriteWholeFileLike(DateiName, SavedBytes(), like, durable);
  if (err == 0) saved_ = true;
  return err;
}

}  // namespace kv
