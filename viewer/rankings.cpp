#include "viewer/rankings.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "viewer/details_table.h"
#include "viewer/number_format.h"
#include "viewer/saturating.h"
#include "viewer/shell_sort.h"

namespace kv {

namespace {

constexpr int kRankingRows = 12;

bool IsWaitMethod(const TMessDaten& r) {
  return r.Text(ColClass) == "Waiting" && r.Text(ColMethod) == "Functions" &&
         r.Text(ColUnit).find("Mevlor") != std::string::npos;
}

// Rows 1..k of a full and a short table from the end of the sorted index.
void FillMethodRanking(RunModel& model, int keyColumn, int percentColumn, ResultGrid& full,
                       ResultGrid& shortTable) {
  const int k = std::min(kRankingRows, model.N);
  for (int rank = 1; rank <= k; ++rank) {
    int n = model.index[static_cast<std::size_t>(model.N - rank)];
    const TMessDaten& r = model.Record(n);
    full.AddRow();
    FillMethodRow(model, n, full.rows.back(), full.styles.back(), false);
    full.rows.back()[0] = std::to_string(rank);

    GridRow& row = shortTable.AddRow();
    row[0] = std::to_string(rank);
    row[1] = r.Text(ColUnit);
    row[2] = r.Text(ColClass);
    row[3] = r.Text(ColMethod);
    row[4] = CellText(r, keyColumn, model.fmt);
    row[5] = model.fmt.Percent(r.Value(percentColumn));
    shortTable.bars.push_back(static_cast<int>(RoundHalfEven(r.Value(percentColumn))));
  }
}

// Dense ranks of the records' grouping keys in ordinal order: the upper-case
// unit name, or for classes the upper-case unit and class names joined ("---"
// for methods outside classes). Methods of one class share their texts, so a
// key is built once per distinct unit (and class) and ranked with the others.
struct GroupKeys {
  std::vector<int32_t> rank;  // per record 1..N at [n - 1]
  int32_t noClassRank = -1;   // rank of "---", -1 when no record has it
};

GroupKeys RankGroupKeys(const RunModel& model, bool classes) {
  struct PairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const {
      const std::hash<std::string_view> h;
      return h(p.first) * 31 + h(p.second);
    }
  };
  std::unordered_map<std::pair<std::string_view, std::string_view>, int32_t, PairHash> seen;
  std::vector<std::string> keys;  // distinct keys built, by first appearance
  std::vector<int32_t> keyOf(static_cast<std::size_t>(model.N));
  for (int i = 1; i <= model.N; ++i) {
    const TMessDaten& r = model.Record(i);
    const std::string_view klass = classes ? std::string_view(r.Text(ColClass)) : std::string_view();
    auto [it, added] = seen.try_emplace({r.Text(ColUnit), klass}, static_cast<int32_t>(keys.size()));
    if (added) {
      keys.push_back(!classes ? ToUpperAscii(r.Text(ColUnit))
                     : klass == "---" ? std::string("---")
                                      : ToUpperAscii(r.Text(ColUnit) + r.Text(ColClass)));
    }
    keyOf[i - 1] = it->second;
  }
  const std::vector<int32_t> keyRank =
      OrdinalRanks(static_cast<int>(keys.size()), [&](int k) -> std::string_view { return keys[k]; });
  GroupKeys out;
  out.rank.resize(keyOf.size());
  for (std::size_t i = 0; i < keyOf.size(); ++i) out.rank[i] = keyRank[keyOf[i]];
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (classes && keys[k] == "---") out.noClassRank = keyRank[k];
  }
  return out;
}

// Class or unit sums into `table` (see the comments in the steps).
void FillGroupSums(RunModel& model, bool classes, ResultGrid& table) {
  for (int i = 1; i <= model.N; ++i) model.Record(i).summe = 0;
  const GroupKeys keys = RankGroupKeys(model, classes);
  const std::vector<int32_t>& keyRank = keys.rank;
  model.ResetIndex();
  std::vector<int32_t>& index = model.index;
  ShellSortByKey(index, 0, model.N - 1, [&](int32_t n) {
    return std::make_pair(keyRank[n - 1], model.Record(n).Value(ColRTSum));
  });
  // Methods outside classes form no class.
  int lo = 0;
  if (classes) {
    while (lo < model.N && keyRank[index[lo] - 1] == keys.noClassRank) ++lo;
  }
  // From the end: the first member met of each key has the largest RT-Sum and
  // represents the group; it alone carries the total.
  int groups = 0;
  int representative = 0;
  for (int pos = model.N - 1; pos >= lo; --pos) {
    TMessDaten& r = model.Record(index[pos]);
    if (representative == 0 || keyRank[index[pos] - 1] != keyRank[representative - 1]) {
      representative = index[pos];
      ++groups;
    }
    TMessDaten& rep = model.Record(representative);
    rep.summe = SaturatingAdd(rep.summe, TruncToInt64(r.Value(ColRTSum)));
  }
  if (groups == 0) return;
  ShellSortByKey(index, lo, model.N - 1, [&](int32_t n) { return model.Record(n).summe; });
  const int k = std::min(kRankingRows, groups);
  int rank = 0;
  for (int taken = 1; taken <= k; ++taken) {
    const TMessDaten& r = model.Record(index[static_cast<std::size_t>(model.N - taken)]);
    // The wait time is no unit of the program: its group takes a place but no row.
    if (IsWaitMethod(r)) continue;
    double percent = model.rtsumme == 0 ? 0
                                        : static_cast<double>(r.summe) * 100 /
                                              static_cast<double>(model.rtsumme);
    GridRow& row = table.AddRow();
    row[0] = std::to_string(++rank);
    row[1] = r.Text(ColUnit);
    row[2] = r.Text(ColClass);
    row[3] = r.Text(ColMethod);
    row[4] = model.fmt.Time(static_cast<double>(r.summe));
    row[5] = model.fmt.Percent(percent, true);
    table.bars.push_back(static_cast<int>(RoundHalfEven(percent)));
  }
}

}  // namespace

void SortIndexForRanking(RunModel& model, RankingKey key) {
  model.ResetIndex();
  // One key shape for all three: (primary, secondary); the secondary is 0 where
  // the ranking has none, which leaves equal primaries to the sort.
  ShellSortByKey(model.index, 0, model.N - 1, [&](int32_t n) {
    const TMessDaten& r = model.Record(n);
    switch (key) {
      case RankingKey::RTSum:
        return std::make_pair(r.Value(ColRTSum), 0.0);
      case RankingKey::RTSumChild:
        return std::make_pair(r.Value(ColRTSumChild), 0.0);
      case RankingKey::Calls:
        break;
    }
    return std::make_pair(r.Value(ColCalls), r.Value(ColRTSum));
  });
}

void FillRankings(RunModel& model) {
  model.units = ResultGrid(ShortRankingHeader("Unit-Sum", "%"));
  model.classes = ResultGrid(ShortRankingHeader("Class-Sum", "%"));
  model.maxRTFull = ResultGrid(FullRankingHeader());
  model.maxCallsFull = ResultGrid(FullRankingHeader());
  model.maxRTChildFull = ResultGrid(FullRankingHeader());
  for (ResultGrid* g : {&model.maxRTFull, &model.maxCallsFull, &model.maxRTChildFull}) {
    g->ShowMinMax(false, false);
  }
  model.maxRTShort = ResultGrid(ShortRankingHeader("RT-Sum", "%"));
  model.maxCallsShort = ResultGrid(ShortRankingHeader("Calls", "%"));
  model.maxRTChildShort = ResultGrid(ShortRankingHeader("RT-Sum *", "% *"));
  model.rtSumChildOrder.clear();
  if (model.N == 0) return;

  FillGroupSums(model, false, model.units);
  FillGroupSums(model, true, model.classes);
  SortIndexForRanking(model, RankingKey::RTSum);
  FillMethodRanking(model, ColRTSum, ColPercent, model.maxRTFull, model.maxRTShort);
  SortIndexForRanking(model, RankingKey::Calls);
  FillMethodRanking(model, ColCalls, ColPercent, model.maxCallsFull, model.maxCallsShort);
  SortIndexForRanking(model, RankingKey::RTSumChild);
  model.rtSumChildOrder = model.index;
  FillMethodRanking(model, ColRTSumChild, ColPercentChild, model.maxRTChildFull,
                    model.maxRTChildShort);
  model.ResetIndex();
}

void FillStartPoints(RunModel& model) {
  model.startPoints = ResultGrid(DetailsHeader());
  model.startPoints.ShowMinMax(false, false);
  if (!model.callGraphData) {
    // Rows 2 and 4 explain why the page is empty.
    model.startPoints.AddRow();
    GridRow& r2 = model.startPoints.AddRow();
    r2[1] = "Function", r2[2] = "not", r2[3] = "availlable !!!";
    model.startPoints.AddRow();
    GridRow& r4 = model.startPoints.AddRow();
    r4[1] = "CallGraph", r4[2] = "data", r4[3] = "necessary !!!";
    return;
  }
  if (model.N == 0) return;
  if (static_cast<int>(model.rtSumChildOrder.size()) == model.N) {
    model.index = model.rtSumChildOrder;
  } else {
    SortIndexForRanking(model, RankingKey::RTSumChild);
  }
  for (int pos = model.N - 1; pos >= 0; --pos) {
    int n = model.index[static_cast<std::size_t>(pos)];
    if (!model.Record(n).StartProc) continue;
    model.startPoints.AddRow();
    FillMethodRow(model, n, model.startPoints.rows.back(), model.startPoints.styles.back(), false);
  }
  model.ResetIndex();
}

}  // namespace kv
