#include "viewer/rankings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// Keys of the three method rankings: (primary, secondary); the secondary is 0
// where the ranking has none, which leaves equal primaries to the sort.
auto RankingKeyOf(const RunModel& model, RankingKey key) {
  return [&model, key](int32_t n) {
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
  };
}

// Rows 1..k of a full and a short table from the ranking's top entries.
void FillMethodRanking(RunModel& model, RankingKey key, int keyColumn, int percentColumn,
                       ResultGrid& full, ResultGrid& shortTable) {
  model.ResetIndex();
  const std::vector<int32_t> top =
      ShellSortTail(model.index, 0, model.N - 1, kRankingRows, RankingKeyOf(model, key));
  const int k = static_cast<int>(top.size());
  for (int rank = 1; rank <= k; ++rank) {
    int n = top[static_cast<std::size_t>(k - rank)];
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
  std::string_view lastUnit, lastClass;
  for (int i = 1; i <= model.N; ++i) {
    const TMessDaten& r = model.Record(i);
    const std::string_view unit = r.Text(ColUnit);
    const std::string_view klass = classes ? std::string_view(r.Text(ColClass)) : std::string_view();
    // In name order a group's members mostly follow each other: no lookup then.
    if (i > 1 && unit == lastUnit && klass == lastClass) {
      keyOf[i - 1] = keyOf[i - 2];
      continue;
    }
    lastUnit = unit;
    lastClass = klass;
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

// The group sums as the steps describe them: the index sorted by (key,
// RT-Sum), groups walked from its end, then sorted by their totals. Returns the
// records of the rows, largest total first, and the number of groups.
std::vector<int32_t> GroupSumsBySorting(RunModel& model, const GroupKeys& keys, int& groups) {
  const std::vector<int32_t>& keyRank = keys.rank;
  for (int i = 1; i <= model.N; ++i) model.Record(i).summe = 0;
  model.ResetIndex();
  std::vector<int32_t>& index = model.index;
  ShellSortByKey(index, 0, model.N - 1, [&](int32_t n) {
    return std::make_pair(keyRank[n - 1], model.Record(n).Value(ColRTSum));
  });
  // Methods outside classes form no class.
  int lo = 0;
  while (lo < model.N && keyRank[index[lo] - 1] == keys.noClassRank) ++lo;
  // From the end: the first member met of each key has the largest RT-Sum and
  // represents the group; it alone carries the total.
  groups = 0;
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
  if (groups == 0) return {};
  std::vector<int32_t> rows = ShellSortTail(index, lo, model.N - 1, std::min(kRankingRows, groups),
                                            [&](int32_t n) { return model.Record(n).summe; });
  std::reverse(rows.begin(), rows.end());
  return rows;
}

// The same result without sorting all records, when the sort's own order of
// equal keys cannot matter: every group's largest RT-Sum belongs to one member
// only, no total can reach the 64-bit limit (so the order of adding is free),
// and the rows' totals differ from each other and from the rest. False when
// the sorting has to decide.
bool GroupSumsByKeys(RunModel& model, const GroupKeys& keys, int& groups,
                     std::vector<int32_t>& rows) {
  const std::vector<int32_t>& keyRank = keys.rank;
  // Only a "---" group with the smallest key leads the sorted index.
  const int32_t setAside = keys.noClassRank == 0 ? 0 : -1;
  int32_t rankCount = 0;
  for (int32_t rank : keyRank) rankCount = std::max(rankCount, rank + 1);
  std::vector<int32_t> best(static_cast<std::size_t>(rankCount), 0);  // representative per key
  std::vector<bool> bestShared(static_cast<std::size_t>(rankCount), false);
  std::vector<int64_t> total(static_cast<std::size_t>(rankCount), 0);
  int64_t magnitude = 0;  // the sum of all parts' sizes, pinned at the limit
  for (int n = 1; n <= model.N; ++n) {
    const int32_t rank = keyRank[n - 1];
    if (rank == setAside) continue;
    const double rtSum = model.Record(n).Value(ColRTSum);
    const int64_t part = TruncToInt64(rtSum);
    magnitude = SaturatingAdd(magnitude, part == INT64_MIN ? INT64_MAX : std::abs(part));
    total[rank] = SaturatingAdd(total[rank], part);  // exact when the check below passes
    int32_t& b = best[rank];
    if (b == 0 || rtSum > model.Record(b).Value(ColRTSum)) {
      b = n;
      bestShared[rank] = false;
    } else if (rtSum == model.Record(b).Value(ColRTSum)) {
      bestShared[rank] = true;
    }
  }
  if (magnitude == INT64_MAX) return false;
  for (bool shared : bestShared) {
    if (shared) return false;
  }
  std::vector<int32_t> members;  // every record that is not set aside
  members.reserve(static_cast<std::size_t>(model.N));
  for (int n = 1; n <= model.N; ++n) {
    TMessDaten& r = model.Record(n);
    const int32_t rank = keyRank[n - 1];
    r.summe = rank != setAside && best[rank] == n ? total[rank] : 0;
    if (rank != setAside) members.push_back(n);
  }
  groups = 0;
  for (int32_t rank = 0; rank < rankCount; ++rank) groups += best[rank] != 0;
  if (groups == 0) return true;
  // The rows' totals, largest first, and the next one must all differ.
  const int k = std::min(kRankingRows, groups);
  const int take = std::min(k + 1, static_cast<int>(members.size()));
  auto larger = [&](int32_t a, int32_t b) { return model.Record(a).summe > model.Record(b).summe; };
  std::partial_sort(members.begin(), members.begin() + take, members.end(), larger);
  for (int i = 1; i < take; ++i) {
    if (!larger(members[i - 1], members[i])) return false;
  }
  rows.assign(members.begin(), members.begin() + k);
  return true;
}

// Class or unit sums into `table`.
void FillGroupSums(RunModel& model, bool classes, ResultGrid& table) {
  const GroupKeys keys = RankGroupKeys(model, classes);
  int groups = 0;
  std::vector<int32_t> rows;
  if (!GroupSumsByKeys(model, keys, groups, rows)) rows = GroupSumsBySorting(model, keys, groups);
  int rank = 0;
  for (int32_t n : rows) {
    const TMessDaten& r = model.Record(n);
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
  ShellSortByKey(model.index, 0, model.N - 1, RankingKeyOf(model, key));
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
  if (model.N == 0) return;

  FillGroupSums(model, false, model.units);
  FillGroupSums(model, true, model.classes);
  FillMethodRanking(model, RankingKey::RTSum, ColRTSum, ColPercent, model.maxRTFull,
                    model.maxRTShort);
  FillMethodRanking(model, RankingKey::Calls, ColCalls, ColPercent, model.maxCallsFull,
                    model.maxCallsShort);
  FillMethodRanking(model, RankingKey::RTSumChild, ColRTSumChild, ColPercentChild,
                    model.maxRTChildFull, model.maxRTChildShort);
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
  // Largest RT-Sum * first. Among start points with distinct keys that is the
  // order of the keys; equal keys take the ranking's sort.
  std::vector<int32_t> starts;
  for (int n = 1; n <= model.N; ++n) {
    if (model.Record(n).StartProc) starts.push_back(n);
  }
  auto key = [&](int32_t n) { return model.Record(n).Value(ColRTSumChild); };
  std::sort(starts.begin(), starts.end(), [&](int32_t a, int32_t b) { return key(a) > key(b); });
  if (std::adjacent_find(starts.begin(), starts.end(), [&](int32_t a, int32_t b) {
        return key(a) == key(b);
      }) != starts.end()) {
    SortIndexForRanking(model, RankingKey::RTSumChild);
    starts.clear();
    for (int pos = model.N - 1; pos >= 0; --pos) {
      const int32_t n = model.index[static_cast<std::size_t>(pos)];
      if (model.Record(n).StartProc) starts.push_back(n);
    }
    model.ResetIndex();
  }
  for (int32_t n : starts) {
    model.startPoints.AddRow();
    FillMethodRow(model, n, model.startPoints.rows.back(), model.startPoints.styles.back(), false);
  }
}

}  // namespace kv
