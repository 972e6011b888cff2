/*
 * Maps record numbers to method records, including two fixed placeholder records for routine
 * numbers that are unknown or filtered out, and rebuilds the sort index over the loaded records.
 */
#include "viewer/run_model.h"

#include <numeric>

namespace kv {

namespace {

TMessDaten Placeholder(std::string unit, std::string klass, std::string method) {
  TMessDaten r;
  r.Text(ColUnit) = std::move(unit);
  r.Text(ColClass) = std::move(klass);
  r.Text(ColMethod) = std::move(method);
  r.kind = RecordKind::placeholder;
  return r;
}

}  // namespace

// One element up front keeps slot 0 unused, so record numbers start at 1; every routine number
// maps to -1 until the loader links it.
RunModel::RunModel()
    : records(1),
      ProcIndexMap(kProcMapSize, -1),
      unknownPlaceholder_(Placeholder("-procedure", "not", "loaded")),
      filteredPlaceholder_(Placeholder("-procedure", "filtered", "out")) {
  unknownPlaceholder_.ProzNr = kUnknownProc;
  filteredPlaceholder_.ProzNr = kFilteredProc;
}

bool RunModel::IsRecord(int n) const {
  return (n >= 1 && n < static_cast<int>(records.size())) || n == kUnknownProc ||
         n == kFilteredProc;
}

TMessDaten& RunModel::Record(int n) {
  if (n == kUnknownProc) return unknownPlaceholder_;
  if (n == kFilteredProc) return filteredPlaceholder_;
  // Any other number goes through at(), so an out-of-range number throws std::out_of_range.
  return records.at(static_cast<std::size_t>(n));
}

const TMessDaten& RunModel::Record(int n) const {
  return const_cast<RunModel*>(this)->Record(n);
}

void RunModel::ResetIndex() {
  // Restores file-independent name order, e.g. N = 3 gives {1, 2, 3}.
  index.resize(static_cast<std::size_t>(N));
  std::iota(index.begin(), index.end(), 1);
}

}  // namespace kv
