#pragma once
// Keyword search in cleaned, upper-cased lines: a substring search (plain or
// word style) confirmed by the boundary rule of the keyword.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kv {

// Which characters may stand before and after a keyword.
enum class BoundaryRule { A, B, C, D, E, F, G, H, I };

enum class SearchStyle {
  Plain,  // first occurrence anywhere
  Word,   // first occurrence not touching a letter A-Z, a-z or "_"
};

// The bytes of a text folded into 32 bits (byte b sets bit b % 32, so a
// letter sets the same bit in either case). A keyword with a bit the mask
// lacks cannot be in the text: most searches of a line end there.
class ByteMask {
 public:
  // Rules nothing out.
  ByteMask() = default;
  explicit ByteMask(std::string_view text) : bits_(BitsOf(text)) {}
  bool MayHold(std::string_view keyword) const {
    const std::uint32_t need = BitsOf(keyword);
    return (bits_ & need) == need;
  }
  // Adds the bit of `c` (for masks built while the text is made).
  void Add(char c) { bits_ |= BitOf(c); }
  static ByteMask Empty() { return ByteMask(0); }

 private:
  explicit ByteMask(std::uint32_t bits) : bits_(bits) {}
  static std::uint32_t BitOf(char c) { return std::uint32_t{1} << (static_cast<unsigned char>(c) & 31); }
  static std::uint32_t BitsOf(std::string_view text) {
    std::uint32_t bits = 0;
    for (char c : text) bits |= BitOf(c);
    return bits;
  }
  std::uint32_t bits_ = ~std::uint32_t{0};
};

// Checks the rule for `keywordLength` characters found at `pos` in `text`.
bool BoundaryOk(std::string_view text, std::size_t pos, std::size_t keywordLength,
                BoundaryRule rule);

// First occurrence of `keyword` at or after `from` in the given style, or npos.
std::size_t FindKeyword(std::string_view text, std::string_view keyword,
                        SearchStyle style, std::size_t from = 0);

// Looks at up to `tries` successive occurrences (in the given style) and
// returns the first that satisfies the rule, or npos.
std::size_t FindKeyword(std::string_view text, std::string_view keyword,
                        SearchStyle style, BoundaryRule rule, int tries = 1,
                        std::size_t from = 0);

// The same two searches in a text whose bytes `mask` holds (or more): a
// keyword the mask rules out is not searched for.
inline std::size_t FindKeyword(std::string_view text, const ByteMask& mask, std::string_view keyword,
                               SearchStyle style, std::size_t from = 0) {
  return mask.MayHold(keyword) ? FindKeyword(text, keyword, style, from) : std::string_view::npos;
}
inline std::size_t FindKeyword(std::string_view text, const ByteMask& mask, std::string_view keyword,
                               SearchStyle style, BoundaryRule rule, int tries = 1,
                               std::size_t from = 0) {
  return mask.MayHold(keyword) ? FindKeyword(text, keyword, style, rule, tries, from)
                               : std::string_view::npos;
}

}  // namespace kv
