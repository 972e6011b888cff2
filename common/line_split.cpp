#include "common/line_split.h"

namespace kv {

std::string_view NextLine(std::string_view data, std::size_t& pos) {
  std::size_t end = data.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) end = data.size();
  std::string_view line = data.substr(pos, end - pos);
  pos = end;
  if (pos < data.size()) {
    // A CR takes a following LF with it; a lone CR or LF ends the line alone.
    if (data[pos++] == '\r' && pos < data.size() && data[pos] == '\n') ++pos;
  }
  return line;
}

}  // namespace kv
