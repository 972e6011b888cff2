#include "viewer/column_fit.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// A short table: rank, three name columns, key and percentage.
ColumnFitInput ShortTable(int clientWidth) {
  ColumnFitInput in;
  in.columns = 6;
  in.natural = {20, 50, 50, 50, 80, 40};
  in.shown.fill(true);
  in.black = {true, true, true, true, false, false};
  in.clientWidth = clientWidth;
  return in;
}

TEST(ColumnFit, NameColumnsShareWhatTheWindowHasLeftOrMissing) {
  const struct {
    int client;
    std::array<int, 6> widths;
  } cases[] = {
      // Room left: 25 each, then the last 31 pixels one at a time from column 1.
      {400, {20, 86, 85, 85, 80, 40}},
      // 44 too many: the names shrink in proportion, then one pixel each more.
      {250, {20, 35, 35, 36, 80, 40}},
      // Far too narrow: columns 1 and 2 give pixels down to the column count.
      {200, {20, 5, 5, 50, 80, 40}},
  };
  for (const auto& c : cases) {
    auto w = FitColumnWidths(ShortTable(c.client));
    for (int col = 0; col < 6; ++col) EXPECT_EQ(w[col], c.widths[col]) << c.client << " col " << col;
  }
}

TEST(ColumnFit, HiddenColumnsGetNoWidthAndTheRestFillsTheWindow) {
  ColumnFitInput in;
  in.natural.fill(60);
  in.shown.fill(true);
  in.shown[ColMinRT] = in.shown[ColMaxRT] = false;
  for (int c = 0; c <= 3; ++c) in.black[c] = true;
  in.clientWidth = 1000;
  auto w = FitColumnWidths(in);
  EXPECT_EQ(w[ColMinRT], -1);
  EXPECT_EQ(w[ColMaxRT], -1);
  int sum = 0;
  for (int c = 0; c < kColumnCount; ++c) sum += std::max(w[c], 0);
  EXPECT_EQ(sum + 3 + kColumnCount - 10, 1000 - 5);  // exactly the client width
  EXPECT_EQ(w[0], 60);
  EXPECT_EQ(w[ColRTSum], 60);
}

}  // namespace
}  // namespace kv
