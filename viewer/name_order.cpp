#include "viewer/name_order.h"

#include <numeric>
#include <string>
#include <unordered_map>
#include <utility>

#include "viewer/method_record.h"
#include "viewer/shell_sort.h"

namespace kv {

namespace {

struct PairHash {
  std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const {
    const std::hash<std::string_view> h;
    return h(p.first) * 31 + h(p.second);
  }
};

// The part of a name key before the method: unit and class, padded to 80.
constexpr std::size_t kClassPart = 80;

}  // namespace

void NameKeys::Add(std::string_view unit, std::string_view klass, std::string_view method) {
  names_.push_back({unit, klass, method});
}

std::vector<int32_t> NameKeys::Order() const {
  const int count = static_cast<int>(names_.size());
  std::vector<int32_t> order(names_.size());
  std::iota(order.begin(), order.end(), 0);

  // Methods of one class share the key's first 80 characters. When no unit and
  // class fill more than those, comparing keys is comparing (that part, the
  // upper-case method): the part is made and ranked once per class.
  std::unordered_map<std::pair<std::string_view, std::string_view>, int32_t, PairHash> classes;
  std::vector<std::string> parts;  // per distinct unit and class
  std::vector<int32_t> classOf(names_.size());
  bool fixedParts = true;
  for (int k = 0; k < count && fixedParts; ++k) {
    // Lines of one class often follow each other: no lookup then.
    if (k > 0 && names_[k].unit == names_[k - 1].unit && names_[k].klass == names_[k - 1].klass) {
      classOf[k] = classOf[k - 1];
      continue;
    }
    auto [it, added] = classes.try_emplace({names_[k].unit, names_[k].klass},
                                           static_cast<int32_t>(parts.size()));
    if (added) {
      std::string& part = parts.emplace_back();
      AppendNameKey(part, names_[k].unit, names_[k].klass, {});
      fixedParts = part.size() == kClassPart;
    }
    classOf[k] = it->second;
  }

  std::string text;  // upper-case methods, or whole keys
  std::vector<std::size_t> ends;
  ends.reserve(names_.size());
  auto view = [&](int k) {
    const std::size_t start = k == 0 ? 0 : ends[k - 1];
    return std::string_view(text).substr(start, ends[k] - start);
  };
  if (fixedParts) {
    const std::vector<int32_t> partRank = OrdinalRanks(
        static_cast<int>(parts.size()), [&](int c) -> std::string_view { return parts[c]; });
    for (const Names& n : names_) {
      for (char c : n.method) text += ToUpperAscii(c);
      ends.push_back(text.size());
    }
    ShellSortByKey(order, 0, count - 1,
                   [&](int32_t k) { return std::make_pair(partRank[classOf[k]], view(k)); });
  } else {
    for (const Names& n : names_) {
      AppendNameKey(text, n.unit, n.klass, n.method);
      ends.push_back(text.size());
    }
    ShellSortByKey(order, 0, count - 1, [&](int32_t k) { return view(k); });
  }
  return order;
}

}  // namespace kv
