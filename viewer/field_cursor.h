#pragma once
// Reads ';'- or ','-separated fields of one result-file line and parses numbers
// strictly: a field that is not wholly a number is an error, never a guess.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

class FieldCursor {
 public:
  FieldCursor(std::string_view line, char separator) : rest_(line), sep_(separator) {}

  // The next field, which must be followed by the separator.
  std::optional<std::string_view> Next() {
    // Fields are short: a plain scan beats a library search call per field.
    std::size_t pos = 0;
    while (pos < rest_.size() && rest_[pos] != sep_) ++pos;
    if (pos == rest_.size()) return std::nullopt;
    std::string_view field = rest_.substr(0, pos);
    rest_.remove_prefix(pos + 1);
    return field;
  }
  // The next field as a decimal integer (optional '-'), read in one pass: the
  // call lists hold most of a file's numbers. Nothing when the field is missing,
  // empty, not wholly digits or beyond 64 bits.
  std::optional<int64_t> NextInt() {
    std::size_t pos = 0;
    const bool negative = pos < rest_.size() && rest_[pos] == '-';
    if (negative) ++pos;
    const std::size_t firstDigit = pos;
    uint64_t magnitude = 0;
    bool overflow = false;
    while (pos < rest_.size() && rest_[pos] >= '0' && rest_[pos] <= '9') {
      overflow |= __builtin_mul_overflow(magnitude, 10u, &magnitude);
      overflow |= __builtin_add_overflow(magnitude, static_cast<uint64_t>(rest_[pos] - '0'), &magnitude);
      ++pos;
    }
    if (pos == firstDigit || pos == rest_.size() || rest_[pos] != sep_ || overflow) {
      return std::nullopt;
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit) return std::nullopt;
    rest_.remove_prefix(pos + 1);
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  }

  // Everything not read yet.
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
  char sep_;
};

inline std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

inline std::optional<double> ParseDecimal(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                   std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace kv
