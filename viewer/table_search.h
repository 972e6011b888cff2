#pragma once
// Finding rows and records from what a table shows.
#include <functional>
#include <string>
#include <string_view>

#include "viewer/run_model.h"

namespace kv {

// The first record 1..N with exactly these texts; 0 when none.
int FindRecord(const RunModel& model, std::string_view unit, std::string_view klass,
               std::string_view method);

// Search field of the Details table: rows from `startRow` on whose cell in
// `column` starts with `text`, or contains it when `text` is '*' + letters; any
// letter case. Returns the row or -1.
int SearchRows(const ResultGrid& grid, int column, std::string_view text, int startRow);
// The same over rows 1..lastRow whose cell text `cellAt(row)` gives, for tables
// whose rows are made only when shown.
int SearchRows(const std::function<std::string(int row)>& cellAt, int lastRow,
               std::string_view text, int startRow);

// Browser selection: the first row whose unit starts with `unit`; from there the
// first whose class starts with `klass`, then whose method starts with `method`
// (empty texts are not looked for). Returns the row or -1.
int FindTreeSelectionRow(const ResultGrid& grid, std::string_view unit, std::string_view klass,
                         std::string_view method);
// The same over rows 1..lastRow whose cells `cellAt(row, column)` gives.
int FindTreeSelectionRow(const std::function<std::string(int row, int column)>& cellAt, int lastRow,
                         std::string_view unit, std::string_view klass, std::string_view method);

// The runtime-history texts of a row: historic Av. RT and Av. RT *; "---" for a
// method without history entry, "???" when no loaded method has these texts.
std::pair<std::string, std::string> HistoryAverages(const RunModel& model, std::string_view unit,
                                                    std::string_view klass,
                                                    std::string_view method);

}  // namespace kv
