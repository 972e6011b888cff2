#pragma once
// The one sort of the viewer. Its gap sequence (half the range, halved down to 1)
// fixes where equal keys end up, and the tables promise that order, so every
// ranking and table sort goes through here rather than through a sort of our
// choosing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
      // The element moving down is held aside and the others shift behind it:
      // the same moves as swapping it step by step, at half the writes.
      T moving = std::move(items[i]);
      int j = i - gap;
      while (j >= lo && mustMoveBehind(items[j], moving)) {
        items[j + gap] = std::move(items[j]);
        j -= gap;
      }
      items[j + gap] = std::move(moving);
    }
    gap /= 2;
  }
}

// ShellSort of record numbers index[lo..hi] (distinct, not negative) ascending
// by keyOf(record), with the same result. The keys are taken once into a compact
// array, so comparisons stay in the cache; when no two keys are equal the order
// is unique and a faster sort finds the same one.
template <typename KeyOf>
void ShellSortByKey(std::vector<int32_t>& index, int lo, int hi, KeyOf keyOf) {
  using Key = decltype(keyOf(int32_t{}));
  struct Item {
    Key key;
    int32_t record;
  };
  if (hi <= lo) return;
  // Sorted in place: the input order stays in index[lo..hi].
  std::vector<Item> sorted;
  sorted.reserve(static_cast<std::size_t>(hi - lo + 1));
  for (int i = lo; i <= hi; ++i) sorted.push_back({keyOf(index[i]), index[i]});
  std::sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  bool unique = std::adjacent_find(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) {
                  return !(a.key < b.key);
                }) == sorted.end();
  if (unique) {
    for (int i = lo; i <= hi; ++i) index[i] = sorted[i - lo].record;
    return;
  }
  // Equal keys: the shell sort itself decides. It runs on dense ranks taken
  // from the sorted copy (equal keys, equal rank), which compare like the keys.
  // Rank in the high half, record in the low half: one word moves per step.
  using Ranked = uint64_t;
  int32_t maxRecord = 0;
  for (const Item& item : sorted) maxRecord = std::max(maxRecord, item.record);
  std::vector<int32_t> rankOf(static_cast<std::size_t>(maxRecord) + 1);
  int32_t rank = 0;
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    if (k > 0 && sorted[k - 1].key < sorted[k].key) ++rank;
    rankOf[sorted[k].record] = rank;
  }
  std::vector<Ranked> ranked;
  ranked.reserve(sorted.size());
  for (int i = lo; i <= hi; ++i) {
    ranked.push_back(uint64_t{static_cast<uint32_t>(rankOf[index[i]])} << 32 |
                     static_cast<uint32_t>(index[i]));
  }
  ShellSort(ranked, 0, static_cast<int>(ranked.size()) - 1,
            [](Ranked a, Ranked b) { return (a >> 32) > (b >> 32); });
  for (int i = lo; i <= hi; ++i) index[i] = static_cast<int32_t>(ranked[i - lo] & 0xFFFFFFFFu);
}

// The entries that ShellSortByKey(index, lo, hi, keyOf) leaves in the last
// `count` places, in that order (smallest key first); index itself is not
// changed. A ranking shows only its top entries: when their keys differ from
// each other and from all the rest, the shell sort's order is simply the order
// of the keys there, found without sorting everything. Ties there take the
// whole sort.
template <typename KeyOf>
std::vector<int32_t> ShellSortTail(const std::vector<int32_t>& index, int lo, int hi, int count,
                                   KeyOf keyOf) {
  using Key = decltype(keyOf(int32_t{}));
  struct Item {
    Key key;
    int32_t record;
  };
  count = std::min(count, hi - lo + 1);
  if (count <= 0) return {};
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(hi - lo + 1));
  for (int i = lo; i <= hi; ++i) items.push_back({keyOf(index[i]), index[i]});
  // The count largest and the one after them, largest first.
  const int take = std::min(count + 1, hi - lo + 1);
  std::partial_sort(items.begin(), items.begin() + take, items.end(),
                    [](const Item& a, const Item& b) { return b.key < a.key; });
  bool distinct = true;
  for (int i = 1; i < take; ++i) distinct = distinct && items[i].key < items[i - 1].key;
  std::vector<int32_t> tail(static_cast<std::size_t>(count));
  if (distinct) {
    for (int i = 0; i < count; ++i) tail[count - 1 - i] = items[i].record;
    return tail;
  }
  std::vector<int32_t> sorted(index.begin() + lo, index.begin() + hi + 1);
  ShellSortByKey(sorted, 0, hi - lo, keyOf);
  std::copy(sorted.end() - count, sorted.end(), tail.begin());
  return tail;
}

// Dense ranks of texts in ordinal (byte) order: equal texts share a rank, so
// comparing ranks gives exactly the comparisons of the texts. Grouping keys
// repeat a lot (a unit's name per method), so only the distinct texts are sorted.
template <typename TextOf>
std::vector<int32_t> OrdinalRanks(int count, TextOf textOf) {
  std::unordered_map<std::string_view, int32_t> distinct;
  std::vector<int32_t> slot(static_cast<std::size_t>(count));
  std::vector<std::string_view> texts;
  for (int i = 0; i < count; ++i) {
    auto [it, added] = distinct.try_emplace(textOf(i), static_cast<int32_t>(texts.size()));
    if (added) texts.push_back(it->first);
    slot[i] = it->second;
  }
  std::vector<int32_t> order(texts.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int32_t>(k);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return texts[a] < texts[b]; });
  std::vector<int32_t> rankOfText(texts.size());
  for (std::size_t k = 0; k < order.size(); ++k) rankOfText[order[k]] = static_cast<int32_t>(k);
  std::vector<int32_t> rank(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rank[i] = rankOfText[slot[i]];
  return rank;
}

}  // namespace kv
