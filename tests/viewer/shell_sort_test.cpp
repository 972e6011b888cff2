#include "viewer/shell_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace kv {
namespace {

// The keyed sort must leave exactly the order of the plain shell sort, ties
// included, whether or not it can take its shortcut.
TEST(ShellSortTest, KeyedSortGivesThePlainShellSortOrder) {
  std::mt19937 rng(7);
  for (int range : {4, 50, 1000000}) {  // many ties, some ties, (almost) none
    for (int n : {1, 2, 3, 17, 1000}) {
      std::vector<int> key(static_cast<std::size_t>(n) + 1);
      for (int& k : key) k = static_cast<int>(rng() % static_cast<unsigned>(range));
      if (n >= 2) key[2] = key[1];  // at least one tie, wherever it falls
      std::vector<int32_t> plain(static_cast<std::size_t>(n));
      std::iota(plain.begin(), plain.end(), 1);
      std::vector<int32_t> keyed = plain;
      ShellSort(plain, 0, n - 1, [&](int a, int b) { return key[a] > key[b]; });
      ShellSortByKey(keyed, 0, n - 1, [&](int32_t r) { return key[r]; });
      EXPECT_EQ(keyed, plain) << "range " << range << ", n " << n;
      // The last places alone, as a ranking takes them.
      std::vector<int32_t> identity(plain.size());
      std::iota(identity.begin(), identity.end(), 1);
      for (int count : {1, 12, n}) {
        std::vector<int32_t> tail = ShellSortTail(identity, 0, n - 1, count, [&](int32_t r) { return key[r]; });
        const int shown = std::min(count, n);
        EXPECT_EQ(tail, std::vector<int32_t>(plain.end() - shown, plain.end()))
            << "range " << range << ", n " << n << ", count " << count;
      }
    }
  }
}

TEST(ShellSortTest, TieOrderOfTheGapSequence) {
  // Keys 1 1 0 0 from positions 1..4: gap 2 moves both zeros forward, and equal
  // keys are never swapped, so record 1 stays before record 2.
  std::vector<int> key = {0, 1, 1, 0, 0};
  std::vector<int32_t> index = {1, 2, 3, 4};
  ShellSort(index, 0, 3, [&](int a, int b) { return key[a] > key[b]; });
  EXPECT_EQ(index, (std::vector<int32_t>{3, 4, 1, 2}));
  // Keys 2 1 1 from positions 1..3: gap 1 only; record 1 bubbles to the end.
  std::vector<int> key2 = {0, 2, 1, 1};
  std::vector<int32_t> index2 = {1, 2, 3};
  ShellSort(index2, 0, 2, [&](int a, int b) { return key2[a] > key2[b]; });
  EXPECT_EQ(index2, (std::vector<int32_t>{2, 3, 1}));
}

TEST(ShellSortTest, OrdinalRanksCompareLikeTheTexts) {
  std::vector<std::string> texts = {"b", "a", "B", "b", "\xc3\xa4", ""};
  auto rank = OrdinalRanks(static_cast<int>(texts.size()),
                           [&](int i) -> std::string_view { return texts[i]; });
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = 0; j < texts.size(); ++j) {
      EXPECT_EQ(rank[i] < rank[j], texts[i] < texts[j]) << i << " " << j;
    }
  }
}

}  // namespace
}  // namespace kv
