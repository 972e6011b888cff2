#pragma once
// Small helpers for directive texts: sources are matched on ASCII upper-casing
// only, and every control character counts as a blank, as in the cleaner.
#include <string>
#include <string_view>

namespace kv {

inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= 32; }

inline char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

inline std::string ToUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ToUpperAscii(c);
  return upper;
}

inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace kv
