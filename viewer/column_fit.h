#pragma once
// How a result table's columns share the width of its window or printed page:
// each shown column starts at its widest text, then the name columns give or
// take what is missing or left over.
#include <array>

#include "viewer/method_record.h"

namespace kv {

struct ColumnFitInput {
  int columns = kColumnCount;
  std::array<int, kColumnCount> natural{};  // widest text of each column + 6
  std::array<bool, kColumnCount> shown{};
  std::array<bool, kColumnCount> black{};   // text colour 0 (the rank and name columns)
  int clientWidth = 0;
  bool horizontalScrollBar = false;
  int leftAligned = 3;                      // columns 1..3
};

// Widths of every column; -1 for a hidden one.
std::array<int, kColumnCount> FitColumnWidths(const ColumnFitInput& in);

}  // namespace kv
