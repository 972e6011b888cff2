#include "common/line_split.h"

#include <algorithm>
#include <cstring>

namespace kv {

std::string_view NextLine(std::string_view data, std::size_t& pos) {
  // Vectorised searches for LF and CR, chunk by chunk: each search stays
  // within the chunk, so a file using only one kind of line end is not
  // searched to its end for the other kind on every line.
  constexpr std::size_t kChunk = 512;
  const char* begin = data.data() + pos;
  const std::size_t left = data.size() - pos;
  std::size_t end = left;
  for (std::size_t from = 0; from < left; from += kChunk) {
    const std::size_t n = std::min(kChunk, left - from);
    const void* lf = std::memchr(begin + from, '\n', n);
    const std::size_t upTo = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - (begin + from)) : n;
    const void* cr = std::memchr(begin + from, '\r', upTo);
    if (cr) {
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
      break;
    }
    if (lf) {
      end = from + upTo;
      break;
    }
  }
  std::string_view line = data.substr(pos, end);
  pos += end;
  if (pos < data.size()) {
    // A CR takes a following LF with it; a lone CR or LF ends the line alone.
    if (data[pos++] == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
  }
  return line;
}

}  // namespace kv
