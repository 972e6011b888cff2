/*
 * Removes records from a loaded run by a predicate. RemoveMethods marks the records to drop and
 * their routine numbers, and points every caller and callee entry naming a dropped number at
 * kFilteredProc. It then compacts records 1..N in place and rebuilds the index. FilterShortMethods
 * drops methods whose average RT is below a time threshold; ApplyNameFilter drops those whose name
 * the filter does not match.
 */
#include "viewer/method_filters.h"

#include <algorithm>
#include <vector>

#include "viewer/load_texts.h"

namespace kv {

namespace {

void RedirectEntries(std::span<TCallEntry> list, const std::vector<bool>& removed) {
  // The folded 16th entry names no method.
  for (std::size_t i = 0; i < std::min<std::size_t>(list.size(), kFoldedEntry); ++i) {
    int32_t nr = list[i].nr;
    // Numbers outside 0..kProcMapSize-1 are left as they are, which also keeps the lookup in
    // range.
    if (nr >= 0 && nr < kProcMapSize && removed[nr]) list[i].nr = kFilteredProc;
  }
}

// Removes the records for which `drop` holds; later records move up in order.
template <typename Drop>
int RemoveMethods(RunModel& model, LoadNotifier& notifier, Drop drop) {
  std::vector<bool> removedNumbers(kProcMapSize, false);
  std::vector<bool> removedRecords(static_cast<std::size_t>(model.N) + 1, false);
  int count = 0;
  for (int i = 1; i <= model.N; ++i) {
    const TMessDaten& r = model.Record(i);
    // The kNeverFilteredProc record is kept whatever the predicate says.
    if (r.ProzNr != kNeverFilteredProc && drop(r)) {
      removedRecords[i] = true;
      removedNumbers[r.ProzNr] = true;
      ++count;
    }
  }
  // With nothing marked, records, entries and index stay unchanged and no progress text is shown.
  if (count == 0) return 0;
  for (int i = 1; i <= model.N; ++i) {
    TMessDaten& r = model.Record(i);
    RedirectEntries(model.Callers(r), removedNumbers);
    RedirectEntries(model.Callees(r), removedNumbers);
  }
  notifier.Progress(Localised(load_text::kDeletingFiltered));
  int next = 1;
  for (int i = 1; i <= model.N; ++i) {
    if (removedRecords[i]) continue;
    // Record 0 never moves, and next never passes i, so no record is overwritten before it has
    // been moved.
    if (next != i) model.records[next] = std::move(model.records[i]);
    ++next;
  }
  model.records.resize(static_cast<std::size_t>(next));
  model.N = next - 1;
  model.ResetIndex();
  return count;
}

}  // namespace

int FilterShortMethods(RunModel& model, LoadNotifier& notifier) {
  if (model.settings.ignoriere == 0 || model.N == 0) return 0;
  notifier.Progress(Localised(load_text::kFilteringShort));
  // The setting is scaled by the effective MHz: 2 with 1000 gives a threshold of 2000, compared
  // with each record's average RT.
  const double threshold = model.settings.ignoriere * model.fmt.effectiveMhz;
  return RemoveMethods(model, notifier,
                       [&](const TMessDaten& r) { return r.Value(ColAvgRT) < threshold; });
}

bool NameFilterMatches(std::string_view filter, std::string_view method) {
  std::string name = ToUpperAscii(std::string(method));
  if (!filter.empty() && filter.front() == '*') {
    // At most 255 characters after the star form a substring test: "*Paint" matches "OnPaintBox".
    // A further star is kept as a literal character.
    std::string pattern = ToUpperAscii(std::string(filter.substr(1, 255)));
    return name.find(pattern) != std::string::npos;
  }
  // Only the text before the first star is compared, at the start of the name: "Form*Create" tests
  // for "FORM". An empty filter matches every name, so nothing is removed.
  std::string pattern = ToUpperAscii(std::string(filter.substr(0, filter.find('*'))));
  return name.compare(0, pattern.size(), pattern) == 0;
}

int ApplyNameFilter(RunModel& model, LoadNotifier& notifier) {
  if (!model.settings.NamensFilter || model.N == 0) return 0;
  notifier.Progress(Localised(load_text::kFilteringByName));
  const std::string& filter = model.settings.FilterName;
  return RemoveMethods(model, notifier, [&](const TMessDaten& r) {
    return !NameFilterMatches(filter, r.Text(ColMethod));
  });
}

}  // namespace kv
