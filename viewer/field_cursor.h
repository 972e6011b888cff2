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
    auto pos = rest_.find(sep_);
    if (pos == std::string_view::npos) return std::nullopt;
    std::string_view field = rest_.substr(0, pos);
    rest_.remove_prefix(pos + 1);
    return field;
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
