#pragma once
// Reads a file line by line through a block of memory that is reused, so a
// large file is never held whole. Lines end as NextLine (line_split.h) says.
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// Limits for files that come from elsewhere (result files): a FIFO would
// block the reader, a device never ends, a line without end fills memory.
struct LineLimits {
  bool regularFilesOnly = false;  // else Error() is EINVAL
  std::size_t maxLineBytes = 0;   // 0: any length; else a longer line is E2BIG
};

class LineFileReader {
 public:
  explicit LineFileReader(const std::string& path, std::size_t blockSize = std::size_t{1} << 20,
                          LineLimits limits = {});
  ~LineFileReader();
  LineFileReader(const LineFileReader&) = delete;
  LineFileReader& operator=(const LineFileReader&) = delete;

  // The next line without its line end, valid until the next call. False at
  // the end of the file and after a failure (Error tells which).
  bool Next(std::string_view& line);
  // 0, or the errno value of a failed open or read, or of a broken limit.
  int Error() const { return error_; }
  // Lines delivered so far: the number of the last one.
  std::size_t LineNumber() const { return lineNumber_; }
  // A regular file is read as long as it was when opened (a program may be
  // appending to it meanwhile); 0 for other files, read to their end.
  std::size_t SizeAtOpen() const { return sizeAtOpen_; }

 private:
  // Reads more bytes behind the unread ones; false at the end or on an error.
  bool Fill();

  int fd_ = -1;
  int error_ = 0;
  std::size_t maxLineBytes_ = 0;
  std::size_t lineNumber_ = 0;
  bool atEnd_ = false;
  std::string block_;
  std::size_t pos_ = 0;   // first unread byte
  std::size_t size_ = 0;  // bytes held in block_
  std::size_t sizeAtOpen_ = 0;
  std::size_t unreadOfSize_ = 0;  // bytes of a regular file not read yet
};

}  // namespace kv
