#pragma once
// Reads ';'- or ','-separated fields of one result-file line and parses numbers
// strictly: a field that is not wholly a number is an error, never a guess.
#include <bit>
#include <charconv>
#include <cstring>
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
    const char* p = rest_.data();
    const char* const end = p + rest_.size();
    if (end - p >= 8) {
      // Up to seven digits and the separator within the next eight bytes (most
      // numbers of a call list): all digits at once.
      uint64_t chunk;
      std::memcpy(&chunk, p, 8);
      // A byte is a digit when its high nibble is 3 and its low nibble at most 9.
      const uint64_t notDigit = ((chunk & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u) |
                                (((chunk & 0x0F0F0F0F0F0F0F0Fu) + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u);
      const int digits = std::countr_zero(notDigit) / 8;  // 8 when all are digits
      if (digits > 0 && digits < 8 && p[digits] == sep_) {
        // The digits move to the top bytes (leading zeros below); then pairs,
        // quads and the eight are combined by multiplication.
        uint64_t v = (chunk - 0x3030303030303030u) << (8 * (8 - digits));
        v = v * 10 + (v >> 8);
        v = ((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
             ((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >> 32;
        rest_ = std::string_view(p + digits + 1, static_cast<std::size_t>(end - p - digits - 1));
        return static_cast<int64_t>(v);
      }
    }
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const firstDigit = p;
    while (p < end && *p == '0') ++p;
    // Up to 19 significant digits cannot overflow 64 unsigned bits, so the loop
    // needs no check per digit; more digits are out of range anyway.
    const char* const significant = p;
    uint64_t magnitude = 0;
    while (p < end && static_cast<unsigned char>(*p - '0') <= 9) {
      magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
      ++p;
    }
    if (p == firstDigit || p == end || *p != sep_ || p - significant > 19) return std::nullopt;
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit) return std::nullopt;
    rest_ = std::string_view(p + 1, static_cast<std::size_t>(end - p - 1));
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
