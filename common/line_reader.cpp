#include "common/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/line_split.h"

namespace kv {

LineFileReader::LineFileReader(const std::string& path, std::size_t blockSize, LineLimits limits)
    : maxLineBytes_(limits.maxLineBytes) {
  // Opening a FIFO for reading waits for a writer unless it is non-blocking.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (limits.regularFilesOnly ? O_NONBLOCK : 0));
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    error_ = EISDIR;
    return;
  }
  if (limits.regularFilesOnly && !S_ISREG(st.st_mode)) {
    error_ = EINVAL;
    return;
  }
  if (S_ISREG(st.st_mode)) sizeAtOpen_ = unreadOfSize_ = static_cast<std::size_t>(st.st_size);
  block_.resize(blockSize > 0 ? blockSize : 1);
}

LineFileReader::~LineFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineFileReader::Fill() {
  if (atEnd_ || error_ != 0) return false;
  // The unread bytes move to the front; a line longer than the block doubles it.
  if (pos_ > 0) {
    std::memmove(block_.data(), block_.data() + pos_, size_ - pos_);
    size_ -= pos_;
    pos_ = 0;
  }
  if (size_ == block_.size()) {
    // A line end may be the byte after the longest line: two bytes of room.
    if (maxLineBytes_ > 0 && size_ > maxLineBytes_ + 1) {
      error_ = E2BIG;
      return false;
    }
    block_.resize(block_.size() * 2);
  }
  const bool bounded = sizeAtOpen_ > 0;
  for (;;) {
    std::size_t room = block_.size() - size_;
    if (bounded) {
      if (unreadOfSize_ == 0) {
        atEnd_ = true;
        return false;
      }
      room = std::min(room, unreadOfSize_);
    }
    const ssize_t n = ::read(fd_, block_.data() + size_, room);
    if (n > 0) {
      size_ += static_cast<std::size_t>(n);
      if (bounded) unreadOfSize_ -= static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) {
      atEnd_ = true;
      return false;
    }
    if (errno != EINTR) {
      error_ = errno;
      return false;
    }
  }
}

bool LineFileReader::Next(std::string_view& line) {
  if (error_ != 0) return false;
  for (;;) {
    const std::string_view held(block_.data() + pos_, size_ - pos_);
    if (!held.empty()) {
      std::size_t consumed = 0;
      const std::string_view candidate = NextLine(held, consumed);
      // Complete when its line end is held, unless that is a CR as the last
      // byte held (an LF may follow in the next block); at the end of the file
      // whatever is left is the last line.
      const bool ended = consumed > candidate.size() &&
                         !(consumed == held.size() && held[candidate.size()] == '\r');
      if (maxLineBytes_ > 0 && candidate.size() > maxLineBytes_) {
        error_ = E2BIG;
        return false;
      }
      if (ended || atEnd_) {
        line = candidate;
        pos_ += consumed;
        ++lineNumber_;
        return true;
      }
    } else if (atEnd_) {
      return false;
    }
    if (!Fill() && error_ != 0) return false;
  }
}

}  // namespace kv
