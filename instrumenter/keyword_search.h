#pragma once
// Keyword search in cleaned, upper-cased lines: a substring search (plain or
// word style) confirmed by the boundary rule of the keyword.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kv {

// Which characters may stand before and after a keyword.
enum class BoundaryRule { A, B, C, D, E, F, G, H, I };

enum class SearchStyle {
  Plain,  // first occurrence anywhere
  Word,   // first occurrence not touching a letter A-Z, a-z or "_"
};

namespace keyword_search_detail {
constexpr std::array<std::uint32_t, 256> MakeLetterBits() {
  std::array<std::uint32_t, 256> bits{};
  for (int c = 'A'; c <= 'Z'; ++c) {
    bits[static_cast<std::size_t>(c)] = std::uint32_t{1} << (c - 'A');
    bits[static_cast<std::size_t>(c - 'A' + 'a')] = std::uint32_t{1} << (c - 'A');
  }
  return bits;
}
}  // namespace keyword_search_detail

// The letters of a text as a bit set (either case sets the same bit; other
// bytes set none). A keyword with a letter the text lacks cannot be in it:
// most searches of a line end there.
class LetterMask {
 public:
  // Rules nothing out.
  LetterMask() = default;
  explicit LetterMask(std::string_view text) : bits_(LettersOfLine(text)) {}
  // Whether a text holding these letters may hold all of `letters`.
  bool MayHold(std::uint32_t letters) const { return (bits_ & letters) == letters; }

  static constexpr std::uint32_t LettersOf(std::string_view text) {
    std::uint32_t bits = 0;
    for (char c : text) bits |= kLetterBitOf[static_cast<unsigned char>(c)];
    return bits;
  }

 private:
  static constexpr std::array<std::uint32_t, 256> kLetterBitOf =
      keyword_search_detail::MakeLetterBits();
  // LettersOf for whole lines: eight bytes a step, where a step of blanks
  // (indentation, blanked comments) costs one comparison.
  static std::uint32_t LettersOfLine(std::string_view text) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020u;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::uint32_t a = 0, b = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word == kBlanks) continue;
      a |= kLetterBitOf[p[i]] | kLetterBitOf[p[i + 1]] | kLetterBitOf[p[i + 2]] | kLetterBitOf[p[i + 3]];
      b |= kLetterBitOf[p[i + 4]] | kLetterBitOf[p[i + 5]] | kLetterBitOf[p[i + 6]] |
           kLetterBitOf[p[i + 7]];
    }
    for (; i < n; ++i) a |= kLetterBitOf[p[i]];
    return a | b;
  }
  std::uint32_t bits_ = ~std::uint32_t{0};
};

// A keyword with its letters, worked out when the program is compiled.
struct Keyword {
  consteval Keyword(const char* word) : text(word), letters(LetterMask::LettersOf(word)) {}
  std::string_view text;
  std::uint32_t letters;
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

// The same two searches in a text whose letters `mask` holds (or more): a
// keyword the mask rules out is not searched for.
inline std::size_t FindKeyword(std::string_view text, const LetterMask& mask, const Keyword& keyword,
                               SearchStyle style, std::size_t from = 0) {
  return mask.MayHold(keyword.letters) ? FindKeyword(text, keyword.text, style, from)
                                       : std::string_view::npos;
}
inline std::size_t FindKeyword(std::string_view text, const LetterMask& mask, const Keyword& keyword,
                               SearchStyle style, BoundaryRule rule, int tries = 1,
                               std::size_t from = 0) {
  return mask.MayHold(keyword.letters) ? FindKeyword(text, keyword.text, style, rule, tries, from)
                                       : std::string_view::npos;
}

}  // namespace kv
