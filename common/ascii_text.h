#pragma once
// Text as Windows and the Pascal compiler compare it: names and keywords match
// on ASCII upper-casing only, and every control character counts as a blank.
#include <string>
#include <string_view>

namespace kv {

inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= 32; }

inline char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// ToUpperAscii of each byte of `text` into `out` (text.size() bytes; `out`
// must not overlap `text`).
void ToUpperAsciiInto(std::string_view text, char* out);

inline std::string ToUpperAscii(std::string_view text) {
  std::string upper(text.size(), '\0');
  ToUpperAsciiInto(text, upper.data());
  return upper;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) return false;
  return true;
}

// Whether `text` holds `upperNeedle` (given in upper case) in any case,
// without an upper-cased copy of the text.
inline bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view upperNeedle) {
  if (upperNeedle.empty()) return true;
  const char first = upperNeedle.front();
  const bool letterFirst = first >= 'A' && first <= 'Z';
  for (std::size_t p = 0; p + upperNeedle.size() <= text.size(); ++p) {
    if (!letterFirst) {
      // A needle led by a non-letter is found by that byte alone.
      p = text.find(first, p);
      if (p == std::string_view::npos || p + upperNeedle.size() > text.size()) return false;
    }
    if (EqualsIgnoringAsciiCase(text.substr(p, upperNeedle.size()), upperNeedle)) return true;
  }
  return false;
}

inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace kv
