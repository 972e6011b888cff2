#pragma once
// The one sort of the viewer. Its gap sequence (half the range, halved down to 1)
// fixes where equal keys end up, and the tables promise that order, so every
// ranking and table sort goes through here rather than std::sort.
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

}  // namespace kv
