#pragma once
// Separators of the user's locale for counts and times, taken through the C++
// locale once at program start and then passed around by value.
#include <locale>
#include <string>

namespace kv {

struct NumberFormat {
  std::string thousands = ",";  // UTF-8; empty means no grouping sign
  std::string decimal = ".";    // UTF-8
  std::string grouping;         // std::numpunct::grouping(); empty means no grouping

  // The separators and grouping of `loc` (wide facet, so that separators outside
  // ASCII, such as a narrow no-break space, come out as whole UTF-8 characters).
  static NumberFormat FromLocale(const std::locale& loc);
  // The user's locale from the environment; the classic locale when it is unusable.
  static NumberFormat FromEnvironment();

  // `value` with `decimals` digits after the separator, grouped; halves go to even.
  std::string Format(double value, int decimals) const;
};

std::string Utf8FromCodePoint(char32_t cp);

// Nearest integer, halves to even (the rounding of the whole viewer).
double RoundHalfEven(double value);

}  // namespace kv
