#include "viewer/name_order.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// Bytes behind the last text, so that eight bytes can be read from any place
// in a text.
constexpr std::size_t kSlack = 8;

static_assert(std::endian::native == std::endian::little);

// Byte-by-byte order of two texts, eight bytes at a time without a library
// call per comparison (the sort makes about a million). Both texts must be
// followed by kSlack readable bytes.
bool BytesLess(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t at = 0;; at += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + at, 8);
    std::memcpy(&y, b.data() + at, 8);
    if (common - at < 8) {
      // Only the bytes both texts have count here (first byte lowest).
      const uint64_t mask = (uint64_t{1} << (8 * (common - at))) - 1;
      x &= mask;
      y &= mask;
      if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
      return a.size() < b.size();
    }
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
  }
}

// A sort key: the rank of its unit and class part (0 for whole keys), then
// its text.
struct SortKey {
  int32_t part;
  std::string_view text;
  friend bool operator<(const SortKey& l, const SortKey& r) {
    return l.part != r.part ? l.part < r.part : BytesLess(l.text, r.text);
  }
};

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
    text.append(kSlack, '\0');
    ShellSortByKey(order, 0, count - 1,
                   [&](int32_t k) { return SortKey{partRank[classOf[k]], view(k)}; });
  } else {
    for (const Names& n : names_) {
      AppendNameKey(text, n.unit, n.klass, n.method);
      ends.push_back(text.size());
    }
    text.append(kSlack, '\0');
    ShellSortByKey(order, 0, count - 1, [&](int32_t k) { return SortKey{0, view(k)}; });
  }
  return order;
}

}  // namespace kv
