#pragma once
// Conversions between UTF-16 little endian bytes and the 8-bit line text the
// instrumenter works on. Unpaired surrogates are carried as three-byte
// generalized UTF-8 ("WTF-8"), so any UTF-16 text converts back to the very
// units it came from.
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// Appends the text of `unitCount` little-endian UTF-16 units starting at
// `bytes` to `out`.
void AppendUtf16LeAsWtf8(const char* bytes, std::size_t unitCount, std::string& out);

// Appends `text` as little-endian UTF-16 to `out`. A byte that starts no
// well-formed sequence becomes U+FFFD (text read from a UTF-16 file never
// holds one).
void AppendWtf8AsUtf16Le(std::string_view text, std::string& out);

}  // namespace kv
