#pragma once
// Sorting and filling the Details table.
#include <vector>

#include "viewer/run_model.h"

namespace kv {

// Sort codes: 2..15 are the columns 1..14 (code = column + 1); 17 and 18 the
// changes of Av. RT and Av. RT * against history.
inline constexpr int kSortByChange = 17;
inline constexpr int kSortByChildChange = 18;
bool IsDetailsSortCode(int code);

// Record numbers 1..N in the order the code shows them from the top (before
// Reverse). Ties: numeric codes fall back to the secondary key, then name order.
std::vector<int> DetailsOrder(const RunModel& model, int code);

// Rows for `order` (reversed when `reverse`), with the 1 % and history marks.
ResultGrid DetailsGrid(const RunModel& model, const std::vector<int>& order, bool reverse);

// One Details row of record n (column 0 the run text) and its marks.
void FillMethodRow(const RunModel& model, int n, GridRow& row,
                   std::array<TCellStyle, kColumnCount>& styles, bool onePercentMark);

// The header-click rule: choosing the current code again toggles Reverse.
void ChooseDetailsSort(RunModel& model, int code);

}  // namespace kv
