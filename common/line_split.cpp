#include "common/line_split.h"

namespace kv {

std::string_view NextLine(std::string_view data, std::size_t& pos) {
  // A plain loop: find_first_of costs a search of its set per byte.
  std::size_t end = pos;
  while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
  std::string_view line = data.substr(pos, end - pos);
  pos = end;
  if (pos < data.size()) {
    // A CR takes a following LF with it; a lone CR or LF ends the line alone.
    if (data[pos++] == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
  }
  return line;
}

}  // namespace kv
