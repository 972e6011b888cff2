#pragma once
// The one rule for line ends on reading: CR LF, a lone CR or a lone LF.
#include <cstddef>
#include <string_view>

namespace kv {

// The line starting at `pos` without its line end; `pos` moves past the line
// end (or to the end of `data` for a last line without one). Call only while
// `pos < data.size()`.
std::string_view NextLine(std::string_view data, std::size_t& pos);

}  // namespace kv
