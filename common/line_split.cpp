#include "common/line_split.h"

#include <cstring>

namespace kv {

std::string_view NextLine(std::string_view data, std::size_t& pos) {
  // Result lines run to hundreds of bytes: two vectorised searches (LF, then a
  // CR before it) beat a loop over every byte.
  const char* begin = data.data() + pos;
  std::size_t left = data.size() - pos;
  const void* lf = std::memchr(begin, '\n', left);
  std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : left;
  if (const void* cr = std::memchr(begin, '\r', end)) {
    end = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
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
