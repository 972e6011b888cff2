#pragma once
// The Shell sort of the result files. It is not stable: the order of equal
// keys in the files is the order this exact algorithm leaves, which readers of
// older results know, so no other sort may stand in for it.
#include <utility>

namespace kv {

// Sorts items[lo..hi]; before(a, b) is true when a must come before b.
template <typename T, typename Before>
void ShellSort(T* items, long lo, long hi, Before before) {
  long gap = (hi - lo + 1) / 2;
  while (gap > 0) {
    for (long i = lo + gap; i <= hi; ++i) {
      long j = i - gap;
      while (j >= lo && before(items[j + gap], items[j])) {
        std::swap(items[j], items[j + gap]);
        j -= gap;
      }
    }
    if (gap < 2) break;
    gap /= 2;
  }
}

}  // namespace kv
