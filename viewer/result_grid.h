#pragma once
// The content of one viewer table: cell texts, cell marks, shown columns. Windows
// draw it, the report prints it and the CSV export writes it.
#include <array>
#include <string>
#include <vector>

#include "viewer/method_record.h"

namespace kv {

enum class TCellStyle : unsigned char { sgNormal, sgFaster, sgSlower, sgOnePercent, sgNone };

using GridRow = std::array<std::string, kColumnCount>;

struct ResultGrid {
  int columns = kColumnCount;  // 15, or 6 for the short tables
  std::vector<GridRow> rows;   // row 0 is the header
  std::vector<std::array<TCellStyle, kColumnCount>> styles;  // parallel to rows
  std::array<bool, kColumnCount> shown;  // hidden columns are neither shown nor exported
  std::vector<int> bars;  // short tables: rounded percentage per rank

  ResultGrid();
  explicit ResultGrid(const std::vector<std::string>& header);
  // Appends a row of blank cells and returns it.
  GridRow& AddRow();
  int RowCount() const { return static_cast<int>(rows.size()); }
  // Hides or shows the min/max columns (6, 8 and 10, 12) of a 15-column table.
  void ShowMinMax(bool net, bool child);
};

// Headers of the tables, English.
const std::vector<std::string>& DetailsHeader();      // Details and Start points
const std::vector<std::string>& FullRankingHeader();  // Max RT, Max Calls, Max RT * full
std::vector<std::string> ShortRankingHeader(const std::string& keyColumn,
                                            const std::string& percentColumn);

// Writes the grid as CSV (see the implementation for the layout). Returns 0,
// -1 when the file cannot be created, -2 on a write error.
int ExportGrid(const ResultGrid& grid, const std::string& fileName);
// The CSV text ExportGrid writes.
std::string GridCsv(const ResultGrid& grid);

}  // namespace kv
