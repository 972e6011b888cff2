#pragma once
// Keyword search in cleaned, upper-cased lines: a substring search (plain or
// word style) confirmed by the boundary rule of the keyword.
#include <cstddef>
#include <string_view>

namespace kv {

// Which characters may stand before and after a keyword.
enum class BoundaryRule { A, B, C, D, E, F, G, H, I };

enum class SearchStyle {
  Plain,  // first occurrence anywhere
  Word,   // first occurrence not touching a letter A-Z, a-z or "_"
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

}  // namespace kv
