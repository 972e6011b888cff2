#include "viewer/name_order.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "viewer/method_record.h"
#include "viewer/shell_sort.h"

namespace kv {

namespace {

// Name keys are the unit and class, padded to 80 characters, then the method.
// Many keys share those 80 characters, so they are ranked once and the rest of
// each key is compared only between keys of the same class.
constexpr std::size_t kPrefix = 80;

}  // namespace

void NameKeys::Add(std::string_view unit, std::string_view klass, std::string_view method) {
  AppendNameKey(text_, unit, klass, method);
  ends_.push_back(text_.size());
}

void NameKeys::AddNone() { ends_.push_back(text_.size()); }

std::vector<int32_t> NameKeys::Order() const {
  const int count = static_cast<int>(ends_.size());
  std::vector<std::string_view> keys(ends_.size());
  for (int k = 0; k < count; ++k) {
    const std::size_t start = k == 0 ? 0 : ends_[k - 1];
    keys[k] = std::string_view(text_).substr(start, ends_[k] - start);
  }
  // Comparing (prefix rank, rest) is comparing the keys: a shorter prefix is
  // the whole key, and equal prefixes have equal lengths.
  std::vector<int32_t> prefixRank =
      OrdinalRanks(count, [&](int k) { return keys[k].substr(0, kPrefix); });
  std::vector<int32_t> order(ends_.size());
  std::iota(order.begin(), order.end(), 0);
  ShellSortByKey(order, 0, count - 1, [&](int32_t k) {
    return std::make_pair(prefixRank[k], keys[k].substr(std::min(kPrefix, keys[k].size())));
  });
  return order;
}

}  // namespace kv
