/*
 * Orders and fills the Details table. DetailsOrder turns a sort code into record numbers 1..N:
 * code 2 keeps table order, codes 3 and 4 sort by class and method ranks, and every other code
 * sorts by a primary and a secondary value chosen by KeysFor. DetailsGrid then writes one row per
 * record through FillMethodRow. ChooseDetailsSort holds the header rule that a repeated code flips
 * Reverse.
 */
#include "viewer/details_table.h"

#include <numeric>
#include <string>
#include <tuple>

#include "viewer/shell_sort.h"

namespace kv {

bool IsDetailsSortCode(int code) {
  // Codes 2 to 15 are the columns, plus the two history-change codes.
  return (code >= 2 && code <= 15) || code == kSortByChange || code == kSortByChildChange;
}

namespace {

struct NumericKeys {
  int primary;            // column, or 0 for a change slot
  int primarySlot = 0;    // 13 or 14 when sorting by change
  int secondary;          // column, or 0 for "name order, reversed"
};

// Codes 2 to 4 never get here. The default case covers kSortByChildChange and any other code, so
// callers must check codes with IsDetailsSortCode first.
NumericKeys KeysFor(int code) {
  switch (code) {
    case 5: return {ColPercent, 0, 0};
    case 6: return {ColCalls, 0, ColRTSum};
    case 7: return {ColMinRT, 0, ColRTSum};
    case 8: return {ColAvgRT, 0, ColRTSum};
    case 9: return {ColMaxRT, 0, ColRTSum};
    case 10: return {ColRTSum, 0, 0};
    case 11: return {ColMinRTChild, 0, ColRTSumChild};
    case 12: return {ColAvgRTChild, 0, ColRTSumChild};
    case 13: return {ColMaxRTChild, 0, ColRTSumChild};
    case 14: return {ColRTSumChild, 0, 0};
    case 15: return {ColPercentChild, 0, 0};
    // A primarySlot of 13 reads werte[12] and 14 reads werte[13].
    case kSortByChange: return {0, 13, ColRTSum};
    default: return {0, 14, ColRTSumChild};
  }
}

// Code 3 sorts by class and then method, any other code by method and then class.
std::vector<int> AlphaOrder(const RunModel& model, int code) {
  // Upper-case texts once per record, compared through their ranks.
  std::vector<std::string> classes(static_cast<std::size_t>(model.N));
  std::vector<std::string> methods(static_cast<std::size_t>(model.N));
  for (int i = 0; i < model.N; ++i) {
    classes[i] = ToUpperAscii(model.Record(i + 1).Text(ColClass));
    methods[i] = ToUpperAscii(model.Record(i + 1).Text(ColMethod));
  }
  auto classRank = OrdinalRanks(model.N, [&](int i) -> std::string_view { return classes[i]; });
  auto methodRank = OrdinalRanks(model.N, [&](int i) -> std::string_view { return methods[i]; });
  std::vector<int32_t> order(static_cast<std::size_t>(model.N));
  // Record numbers start at 1, so the keys index with n - 1.
  std::iota(order.begin(), order.end(), 1);
  ShellSortByKey(order, 0, model.N - 1, [&](int32_t n) {
    return code == 3 ? std::make_pair(classRank[n - 1], methodRank[n - 1])
                     : std::make_pair(methodRank[n - 1], classRank[n - 1]);
  });
  return {order.begin(), order.end()};
}

}  // namespace

std::vector<int> DetailsOrder(const RunModel& model, int code) {
  std::vector<int> order(static_cast<std::size_t>(model.N));
  std::iota(order.begin(), order.end(), 1);
  // With fewer than two records there is nothing to sort.
  if (code == 2 || model.N < 2) return order;
  if (code == 3 || code == 4) return AlphaOrder(model, code);

  NumericKeys k = KeysFor(code);
  auto primary = [&](const TMessDaten& r) {
    // Change codes read a stored slot; every other code reads a column value.
    return k.primarySlot ? r.werte[k.primarySlot - 1] : r.Value(k.primary);
  };
  auto secondary = [&](const TMessDaten& r) {
    // Without a secondary column, ties fall back to name position.
    return k.secondary ? r.Value(k.secondary) : r.NamePosition();
  };
  // Ascending by (primary, secondary, name position descending); shown from the end.
  std::vector<int32_t> index(order.begin(), order.end());
  // Ties on both keys put the higher name position first in ascending order; after the reversal,
  // ascending name position comes first. Example: positions 3 and 7 give keys -3 and -7, sorted as
  // 7, 3, shown as 3, 7.
  ShellSortByKey(index, 0, model.N - 1, [&](int32_t n) {
    const TMessDaten& r = model.Record(n);
    return std::make_tuple(primary(r), secondary(r), -r.NamePosition());
  });
  // The ascending order is returned reversed, so the largest value comes first.
  return {index.rbegin(), index.rend()};
}

void FillMethodRow(const RunModel& model, int n, GridRow& row,
                   std::array<TCellStyle, kColumnCount>& styles, bool onePercentMark) {
  const TMessDaten& r = model.Record(n);
  row[0] = model.messlaufstr;
  // Every column from unit to child percent is formatted by CellText with the model's formatter.
  for (int c = ColUnit; c <= ColPercentChild; ++c) row[c] = CellText(r, c, model.fmt);
  styles.fill(TCellStyle::sgNormal);
  // Methods with at least 1 % of the time get the one-percent style on their name cell.
  if (onePercentMark && r.Value(ColPercent) >= 1.0) styles[ColMethod] = TCellStyle::sgOnePercent;
  // History marks only colour the two average columns, and only when a history exists.
  if (model.HistoryVorh) {
    auto style = [](TVergleich v) {
      return v == TVergleich::ergSchneller   ? TCellStyle::sgFaster
             : v == TVergleich::ergLangsamer ? TCellStyle::sgSlower
                                             : TCellStyle::sgNormal;
    };
    styles[ColAvgRT] = style(r.diffVisuRT);
    styles[ColAvgRTChild] = style(r.diffVisuRTCh);
  }
}

ResultGrid DetailsGrid(const RunModel& model, const std::vector<int>& order, bool reverse) {
  ResultGrid grid(DetailsHeader());
  grid.ShowMinMax(false, false);
  grid.rows.reserve(order.size() + 1);
  grid.styles.reserve(order.size() + 1);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // With reverse set, the rows are read from the end of the order.
    int n = reverse ? order[order.size() - 1 - i] : order[i];
    grid.AddRow();
    FillMethodRow(model, n, grid.rows.back(), grid.styles.back(), true);
  }
  return grid;
}

void ChooseDetailsSort(RunModel& model, int code) {
  // A new code keeps the current Reverse; only choosing the same code again flips it.
  if (code == model.sortCode) model.Reverse = !model.Reverse;
  model.sortCode = code;
}

}  // namespace kv
