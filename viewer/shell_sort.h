#pragma once
// The one sort of the viewer. Its gap sequence (half the range, halved down to 1)
// fixes where equal keys end up, and the tables promise that order, so every
// ranking and table sort goes through here rather than through a sort of our
// choosing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kv {

// Sorts items[lo..hi]; `mustMoveBehind(a, b)` is true when `a`, standing before
// `b`, has to go behind it. Equal elements are never swapped.
template <typename T, typename MustMoveBehind>
void ShellSort(std::vector<T>& items, int lo, int hi, MustMoveBehind mustMoveBehind) {
  int gap = (hi - lo + 1) / 2;
  while (gap > 0) {
    for (int i = lo + gap; i <= hi; ++i) {
      int j = i - gap;
      while (j >= lo && mustMoveBehind(items[j], items[j + gap])) {
        std::swap(items[j], items[j + gap]);
        j -= gap;
      }
    }
    gap /= 2;
  }
}

// ShellSort of record numbers index[lo..hi] ascending by keyOf(record), with the
// same result. The keys are taken once into a compact array, so comparisons stay
// in the cache; when no two keys are equal the order is unique and a faster sort
// finds the same one.
template <typename KeyOf>
void ShellSortByKey(std::vector<int32_t>& index, int lo, int hi, KeyOf keyOf) {
  using Key = decltype(keyOf(int32_t{}));
  struct Item {
    Key key;
    int32_t record;
  };
  if (hi <= lo) return;
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(hi - lo + 1));
  for (int i = lo; i <= hi; ++i) items.push_back({keyOf(index[i]), index[i]});
  std::vector<Item> sorted = items;
  std::sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  bool unique = std::adjacent_find(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) {
                  return !(a.key < b.key);
                }) == sorted.end();
  if (unique) {
    items = std::move(sorted);
  } else {
    ShellSort(items, 0, static_cast<int>(items.size()) - 1,
              [](const Item& a, const Item& b) { return b.key < a.key; });
  }
  for (int i = lo; i <= hi; ++i) index[i] = items[i - lo].record;
}

// Dense ranks of texts in ordinal (byte) order: equal texts share a rank, so
// comparing ranks gives exactly the comparisons of the texts.
template <typename TextOf>
std::vector<int32_t> OrdinalRanks(int count, TextOf textOf) {
  std::vector<int32_t> order(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return textOf(a) < textOf(b); });
  std::vector<int32_t> rank(static_cast<std::size_t>(count));
  int32_t current = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0 && textOf(order[k - 1]) < textOf(order[k])) ++current;
    rank[order[k]] = current;
  }
  return rank;
}

}  // namespace kv
