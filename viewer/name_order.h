#pragma once
// The order of records by their name keys (AppendNameKey), as the viewer's one
// sort gives it. The keys live only while the order is found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class NameKeys {
 public:
  // The next position's key.
  void Add(std::string_view unit, std::string_view klass, std::string_view method);
  // A position without a key: it sorts first.
  void AddNone();
  // Positions 0..count-1 ascending by key, compared byte by byte; equal keys
  // end up where the shell sort puts them, starting from position order.
  std::vector<int32_t> Order() const;

 private:
  std::string text_;               // the keys, one after the other
  std::vector<std::size_t> ends_;  // where each key ends in text_
};

}  // namespace kv
