/*
 * Sets the column widths of a result table: shown columns start at their natural width and hidden
 * ones get -1. The total, with overhead, is compared with the usable width. If it is too wide,
 * name columns 1 to 3 shrink in proportion. If space is left and several columns are black, the
 * spare pixels go to the name columns; otherwise pixels are shaved one at a time from the
 * left-aligned columns.
 */
#include "viewer/column_fit.h"

namespace kv {

namespace {

int Total(const std::array<int, kColumnCount>& w, int columns, int black) {
  int sum = 0;
  // Hidden columns hold -1 and add nothing.
  for (int c = 0; c < columns; ++c) sum += w[c] > 0 ? w[c] : 0;
  // Adds an overhead taken from the counts of black columns and of columns.
  return sum + (black - 1) + columns - 10;
}

}  // namespace

std::array<int, kColumnCount> FitColumnWidths(const ColumnFitInput& in) {
  std::array<int, kColumnCount> w{};
  w.fill(-1);
  int black = 0;
  for (int c = 0; c < in.columns; ++c) {
    if (!in.shown[c]) continue;
    w[c] = in.natural[c];
    if (in.black[c]) ++black;
  }
  // The usable width, adjusted by two when a horizontal scroll bar is present.
  const int n = in.clientWidth - 5 + (in.horizontalScrollBar ? 2 : 0);
  int t = Total(w, in.columns, black);

  if (t > n) {
    // Too wide: the name columns shrink in proportion while they keep 60 pixels.
    const int e = t - n;
    const int b = w[1] + w[2] + w[3];
    // Shrinks only if the three name columns keep more than 60 pixels together.
    if (b - e > 60) {
      // Example: 100, 100 and 100 with 60 pixels too many: each becomes 100*240/300+1 = 81. The +1
      // keeps truncation from cutting too much, and long long keeps the product from overflowing.
      for (int c = 1; c <= 3; ++c) w[c] = static_cast<int>(static_cast<long long>(w[c]) * (b - e) / b + 1);
      t = Total(w, in.columns, black);
    }
  }
  if (t < n && black > 1) {
    int s = n - t;
    // Example: 50 pixels spare and 4 black columns: d = 11, so shown columns 1 to 3 gain 11 each
    // and 17 pixels remain for the loop below.
    const int d = s / black - 1;
    if (d > 0) {
      for (int c = 1; c <= 3; ++c) {
        if (in.shown[c]) w[c] += d;
      }
      s -= (black - 1) * d;
    }
    // The rest one pixel at a time to columns 1 .. black - 1.
    for (int c = 1; s > 0; c = c % (black - 1) + 1) {
      if (in.shown[c]) {
        ++w[c];
        --s;
      }
    }
  } else if (t > n && in.leftAligned > 1) {
    // Reached only when the proportional shrink was skipped or left the table too wide, and there
    // are at least two left-aligned columns.
    int e = t - n;
    const int last = in.leftAligned - 1;
    for (int c = 1; e > 0; c = c % last + 1) {
      if (w[c] >= in.columns) {
        --w[c];
        --e;
        continue;
      }
      // A column at its minimum is passed over while some column from here to the last is still
      // wider than 16; otherwise shaving stops.
      bool wideLater = false;
      for (int k = c; k <= last; ++k) wideLater |= w[k] > 16;
      if (!wideLater) break;
    }
  }
  return w;
}

}  // namespace kv
