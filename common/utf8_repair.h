#pragma once
// Text read from files that claim to be UTF-8 goes on to terminals and widgets
// that expect well-formed UTF-8.
#include <string>
#include <string_view>

namespace kv {

// `bytes` with every ill-formed UTF-8 sequence (stray continuation byte,
// truncated or overlong sequence, surrogate, code point above U+10FFFF)
// replaced by U+FFFD, one replacement per maximal ill-formed part.
std::string RepairUtf8(std::string_view bytes);

}  // namespace kv
