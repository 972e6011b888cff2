/*
 * Finds records and table rows from the texts a table shows. FindRecord matches record texts
 * exactly. SearchRows and FindTreeSelectionRow compare upper-cased cell texts through an accessor,
 * so tables whose rows are made only when shown can be searched too. HistoryAverages uses
 * FindRecord and then divides the record's history totals by its call count.
 */
#include "viewer/table_search.h"

namespace kv {

namespace {

bool StartsWithUpper(const std::string& cell, const std::string& upperText) {
  // An empty upperText matches every cell. A cell shorter than upperText never matches, because
  // compare then sees the shorter text.
  return ToUpperAscii(cell).compare(0, upperText.size(), upperText) == 0;
}

int FirstRowStartingWith(const std::function<std::string(int row, int column)>& cellAt, int lastRow,
                         int column, const std::string& upperText, int from) {
  // A start below 1 is raised to 1, so row 0 is never looked at; -1 means no row from `from` to
  // lastRow matched.
  for (int row = std::max(from, 1); row <= lastRow; ++row) {
    if (StartsWithUpper(cellAt(row, column), upperText)) return row;
  }
  return -1;
}

}  // namespace

int FindRecord(const RunModel& model, std::string_view unit, std::string_view klass,
               std::string_view method) {
  for (int i = 1; i <= model.N; ++i) {
    const TMessDaten& r = model.Record(i);
    if (r.Text(ColUnit) == unit && r.Text(ColClass) == klass && r.Text(ColMethod) == method) {
      return i;
    }
  }
  return 0;
}

int SearchRows(const ResultGrid& grid, int column, std::string_view text, int startRow) {
  // lastRow is the highest row index, RowCount() - 1.
  return SearchRows([&](int row) { return grid.rows[row][column]; }, grid.RowCount() - 1, text,
                    startRow);
}

int SearchRows(const std::function<std::string(int row)>& cellAt, int lastRow,
               std::string_view text, int startRow) {
  // An empty search text finds nothing, rather than matching the first row.
  if (text.empty()) return -1;
  // A lone '*' is taken literally.
  const bool anywhere = text.size() > 1 && text.front() == '*';
  const std::string pattern = ToUpperAscii(std::string(anywhere ? text.substr(1) : text));
  for (int row = std::max(startRow, 1); row <= lastRow; ++row) {
    const std::string cell = ToUpperAscii(cellAt(row));
    if (anywhere ? cell.find(pattern) != std::string::npos : cell.compare(0, pattern.size(), pattern) == 0) {
      return row;
    }
  }
  return -1;
}

int FindTreeSelectionRow(const ResultGrid& grid, std::string_view unit, std::string_view klass,
                         std::string_view method) {
  return FindTreeSelectionRow([&](int row, int column) { return grid.rows[row][column]; },
                              grid.RowCount() - 1, unit, klass, method);
}

int FindTreeSelectionRow(const std::function<std::string(int row, int column)>& cellAt, int lastRow,
                         std::string_view unit, std::string_view klass, std::string_view method) {
  // An empty unit text matches the first row searched, because every cell starts with "".
  int row = FirstRowStartingWith(cellAt, lastRow, ColUnit, ToUpperAscii(std::string(unit)), 1);
  if (row < 0) return -1;
  const std::string upperClass = ToUpperAscii(std::string(klass));
  // A row whose class cell already equals the class is kept. Otherwise the prefix search goes on
  // from this same row.
  if (!klass.empty() && ToUpperAscii(cellAt(row, ColClass)) != upperClass) {
    row = FirstRowStartingWith(cellAt, lastRow, ColClass, upperClass, row);
    if (row < 0) return -1;
  }
  const std::string upperMethod = ToUpperAscii(std::string(method));
  if (!method.empty() && ToUpperAscii(cellAt(row, ColMethod)) != upperMethod) {
    // If no method matches, -1 comes back from here as is.
    row = FirstRowStartingWith(cellAt, lastRow, ColMethod, upperMethod, row);
  }
  return row;
}

std::pair<std::string, std::string> HistoryAverages(const RunModel& model, std::string_view unit,
                                                    std::string_view klass,
                                                    std::string_view method) {
  int n = FindRecord(model, unit, klass, method);
  if (n == 0) return {"???", "???"};
  const TMessDaten& r = model.Record(n);
  // A record that is not used, or has no history calls, gives "---"; testing calls <= 0 also keeps
  // the division below away from zero.
  if (!r.used || r.HCompCalls <= 0) return {"---", "---"};
  const double calls = static_cast<double>(r.HCompCalls);
  // Example: HCompRT 300 over 4 calls gives 75 to fmt.Time.
  return {model.fmt.Time(static_cast<double>(r.HCompRT) / calls),
          model.fmt.Time(static_cast<double>(r.HCompRTCh) / calls)};
}

}  // namespace kv
