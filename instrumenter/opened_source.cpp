#include "instrumenter/opened_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "instrumenter/text_stream.h"

namespace kv {
namespace {

constexpr std::size_t kChunk = 1 << 16;

bool StartsUtf16Le(const std::string& bytes) {
  return bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
}

}  // namespace

bool LooksLikeText(std::string_view head) {
  if (head.size() > kTextTestBytes) head = head.substr(0, kTextTestBytes);
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF")) return true;
  if (head.starts_with("\x7F" "ELF")) return false;
  return head.find('\0') == std::string_view::npos;
}

bool FileLooksLikeText(int fd) {
  std::string head(kTextTestBytes, '\0');
  ssize_t n;
  do {
    n = ::pread(fd, head.data(), head.size(), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return true;
  head.resize(static_cast<std::size_t>(n));
  return LooksLikeText(head);
}

std::string LinkTargetWithin(const std::string& link, const std::vector<std::string>& directories) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::canonical(link, ec);
  if (ec || !fs::is_regular_file(target, ec)) return {};
  for (const std::string& directory : directories) {
    fs::path base = fs::weakly_canonical(directory, ec);
    if (ec) continue;
    if (base.filename().empty()) base = base.parent_path();
    const auto [end, at] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    if (end == base.end()) return target.string();
  }
  return {};
}

OpenedSource::~OpenedSource() {
  if (fd_ >= 0) ::close(fd_);
}

int OpenedSource::Open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) return errno;
  if (::fstat(fd_, &status_) != 0) return errno;
  if (!S_ISREG(status_.st_mode)) return S_ISDIR(status_.st_mode) ? EISDIR : EACCES;
  return 0;
}

int OpenedSource::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int OpenedSource::ReadFirstLines(std::string& first, std::string& second) {
  // A small file comes in one read.
  std::size_t chunk = std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(status_.st_size, 0)),
                                            kChunk - 1) + 1;
  for (;;) {
    const std::size_t had = head_.size();
    head_.resize(had + chunk);
    const ssize_t n = ::read(fd_, head_.data() + had, chunk);
    head_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    const bool atEnd = n == 0;
    chunk = kChunk;
    // Until a line end comes in, the first lines cannot be known.
    const std::string_view added(head_.data() + had, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (!atEnd && added.find_first_of("\r\n") == std::string_view::npos) continue;
    // Until the end, a UTF-16 text is looked at in whole code units; whether
    // the file as a whole has an odd length its size tells.
    std::string seen = head_;
    const bool utf16 = StartsUtf16Le(seen);
    if (!atEnd && utf16 && seen.size() % 2 != 0) seen.pop_back();
    const auto reader = TTextStream::ReaderFromBytes(std::move(seen));
    if (reader->IOResult == TTextStream::kUtf16BigEndian) return reader->IOResult;
    if (reader->IOResult != 0) {
      if (atEnd) return reader->IOResult;
      continue;
    }
    first.clear();
    second.clear();
    if (!reader->Eof()) reader->ReadLn(first);
    if (!reader->Eof()) reader->ReadLn(second);
    // Text after the second line shows both line ends complete (a CR at the
    // end of what was read may still be followed by its LF).
    if (atEnd || !reader->Eof()) {
      if (!atEnd && utf16 && status_.st_size % 2 != 0) return TTextStream::kUtf16OddLength;
      return 0;
    }
  }
}

}  // namespace kv
