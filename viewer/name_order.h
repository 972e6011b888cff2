#pragma once
// The order of records by their name keys (AppendNameKey), as the viewer's one
// sort gives it.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kv {

class NameKeys {
 public:
  // The next position's unit, class and method. The texts are not copied: they
  // must stay in place until Order has been called.
  void Add(std::string_view unit, std::string_view klass, std::string_view method);
  // Positions 0..count-1 ascending by name key, compared byte by byte; equal
  // keys end up where the shell sort puts them, starting from position order.
  std::vector<int32_t> Order() const;

 private:
  struct Names {
    std::string_view unit, klass, method;
  };
  std::vector<Names> names_;
};

}  // namespace kv
