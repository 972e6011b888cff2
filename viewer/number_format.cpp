#include "viewer/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/utf8_encode.h"

namespace kv {

std::string Utf8FromCodePoint(char32_t cp) {
  std::string out;
  AppendUtf8(out, static_cast<std::uint32_t>(cp));
  return out;
}

NumberFormat NumberFormat::FromLocale(const std::locale& loc) {
  NumberFormat f;
  const auto& punct = std::use_facet<std::numpunct<wchar_t>>(loc);
  f.thousands = Utf8FromCodePoint(static_cast<char32_t>(punct.thousands_sep()));
  f.decimal = Utf8FromCodePoint(static_cast<char32_t>(punct.decimal_point()));
  f.grouping = punct.grouping();
  return f;
}

NumberFormat NumberFormat::FromEnvironment() {
  try {
    return FromLocale(std::locale(""));
  } catch (const std::runtime_error&) {
    return FromLocale(std::locale::classic());
  }
}

double RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which we never change from
  // round-to-nearest-even.
  return std::nearbyint(value);
}

namespace {

// `value` with `decimals` (0..3) digits as to_chars writes it, through integers:
// a load formats about a million cells. The double is mantissa * 2^exponent;
// mantissa * 10^decimals fits 64 bits, and the shift rounds it to nearest,
// halves to even, which is the decimal rounding of the exact binary value.
// False when this shortcut does not apply.
bool FixedByIntegers(double value, int decimals, char* buffer, std::size_t size,
                     std::string_view& text) {
  static constexpr uint64_t kScale[] = {1, 10, 100, 1000};
  if (decimals > 3) return false;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= uint64_t{1} << 52;
  const int exponent = (biased != 0 ? biased : 1) - 1075;
  const uint64_t scale = kScale[decimals];
  uint64_t units = 0;
  if (exponent >= 0) {
    if (std::fabs(value) >= 9.0e15) return false;  // keeps units below 2^63
    units = (mantissa << exponent) * scale;
  } else if (exponent > -64) {
    const uint64_t scaled = mantissa * scale;
    const int shift = -exponent;
    units = scaled >> shift;
    const uint64_t rest = scaled - (units << shift);
    const uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  }  // else the value is below 2^-11: zero at any of the decimals
  char* p = buffer;
  if (std::signbit(value)) *p++ = '-';
  char* end = std::to_chars(p, buffer + size, units / scale).ptr;
  if (decimals > 0) {
    *end++ = '.';
    uint64_t fraction = units % scale;
    for (int k = decimals - 1; k >= 0; --k) {
      end[k] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    end += decimals;
  }
  text = std::string_view(buffer, static_cast<std::size_t>(end - buffer));
  return true;
}

}  // namespace

std::string NumberFormat::Format(double value, int decimals) const {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) value = 0;
  char buffer[400];
  std::string_view text;
  if (!FixedByIntegers(value, decimals, buffer, sizeof buffer, text)) {
    // to_chars rounds the exact binary value to nearest, ties to even, as printf does.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    text = std::string_view(buffer, static_cast<std::size_t>(end - buffer));
  }
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::string_view digits = text.substr(0, text.find('.'));
  std::string_view fraction =
      digits.size() < text.size() ? text.substr(digits.size() + 1) : std::string_view();
  // "-0" and "-0.000" read as noise; show zero unsigned.
  if (negative && text.find_first_of("123456789") == std::string_view::npos) negative = false;

  std::string out;  // short texts stay in the string's own buffer
  if (negative) out += '-';
  if (grouping.empty() || thousands.empty() || grouping[0] <= 0 || grouping[0] == CHAR_MAX) {
    out.append(digits);
  } else if (grouping.size() == 1) {
    // One group size for all groups (most locales): cut from the left.
    const std::size_t size = static_cast<std::size_t>(grouping[0]);
    std::size_t first = digits.size() % size;
    if (first == 0) first = size;
    out.append(digits.substr(0, first));
    for (std::size_t pos = first; pos < digits.size(); pos += size) {
      out += thousands;
      out.append(digits.substr(pos, size));
    }
  } else {
    // Group sizes from the right: the grouping's last size repeats, and CHAR_MAX
    // or a non-positive size ends grouping. Cut points are found first, then the
    // digits are copied left to right.
    std::vector<std::size_t> cuts;  // digit counts from the right where a separator goes
    std::size_t from_right = 0;
    for (std::size_t g = 0;; g = std::min(g + 1, grouping.size() - 1)) {
      int size = grouping[g];
      if (size <= 0 || size == CHAR_MAX) break;
      from_right += static_cast<std::size_t>(size);
      if (from_right >= digits.size()) break;
      cuts.push_back(from_right);
    }
    std::size_t pos = 0;
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
      std::size_t cut = digits.size() - *it;
      out.append(digits.substr(pos, cut - pos));
      out += thousands;
      pos = cut;
    }
    out.append(digits.substr(pos));
  }
  if (!fraction.empty()) {
    out += decimal;
    out.append(fraction);
  }
  return out;
}

}  // namespace kv
