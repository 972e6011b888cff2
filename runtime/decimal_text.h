#pragma once
// Numbers of the result files, written the same under every locale: the
// profiled program may have set its own (setlocale from cwstring or clocale).
#include <charconv>
#include <cmath>
#include <string>

namespace kv {

template <class Integer>
void AppendDecimal(std::string& out, Integer value) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

template <class Integer>
std::string DecimalText(Integer value) {
  std::string out;
  AppendDecimal(out, value);
  return out;
}

// value with two decimals and a point, rounded as printf's "%.2f" rounds.
inline void AppendTwoDecimals(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0;
  char text[400];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    out += "0.00";
    return;
  }
  out.append(text, end);
}

}  // namespace kv
