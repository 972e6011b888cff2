#include "common/qualified_name.h"

namespace kv {

std::size_t ClassDotOf(std::string_view qualified) {
  std::size_t dot = std::string_view::npos;
  int depth = 0;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    const char c = qualified[i];
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    else if (c == '.' && depth == 0) dot = i;
  }
  return dot;
}

}  // namespace kv
