#include "viewer/number_format.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace kv {

std::string Utf8FromCodePoint(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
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

std::string NumberFormat::Format(double value, int decimals) const {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) value = 0;
  char buffer[400];
  // printf rounds the exact binary value to nearest, ties to even.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string digits(buffer);
  std::string sign;
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  std::string fraction;
  if (auto dot = digits.find('.'); dot != std::string::npos) {
    fraction = digits.substr(dot + 1);
    digits.resize(dot);
  }
  std::string grouped;
  if (grouping.empty() || thousands.empty()) {
    grouped = digits;
  } else {
    // Walk the integer digits from the right, cutting groups as the grouping says;
    // its last size repeats, and CHAR_MAX or a non-positive size stops grouping.
    std::string reversed;
    std::size_t g = 0;
    int inGroup = 0;
    int size = grouping[0];
    for (std::size_t i = digits.size(); i-- > 0;) {
      bool grouping_on = size > 0 && size != CHAR_MAX;
      if (grouping_on && inGroup == size) {
        reversed.append(thousands.rbegin(), thousands.rend());
        inGroup = 0;
        if (g + 1 < grouping.size()) size = grouping[++g];
      }
      reversed += digits[i];
      ++inGroup;
    }
    grouped.assign(reversed.rbegin(), reversed.rend());
  }
  std::string out = sign + grouped;
  if (!fraction.empty()) out += decimal + fraction;
  // "-0" and "-0.000" read as noise; show zero unsigned.
  if (!sign.empty() && out.find_first_of("123456789") == std::string::npos) out.erase(0, 1);
  return out;
}

}  // namespace kv
