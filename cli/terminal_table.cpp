/*
 * Prints a ResultGrid as space-aligned text. It keeps the shown columns and drops empty body rows,
 * then measures each column by its widest kept cell in UTF-8 characters. Each cell is then padded
 * on the left or right, and cells are joined with two blanks.
 */
#include "cli/terminal_table.h"

#include <algorithm>
#include <vector>

namespace kv {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", stored in two bytes,
// counts as 1.
std::size_t DisplayWidth(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void PrintTable(const ResultGrid& grid, std::ostream& out) {
  std::vector<int> columns;
  for (int c = 0; c < grid.columns; ++c) {
    if (grid.shown[c]) columns.push_back(c);
  }
  std::vector<const GridRow*> rows;
  for (int r = 0; r < grid.RowCount(); ++r) {
    const GridRow& row = grid.rows[r];
    bool empty = std::all_of(columns.begin(), columns.end(), [&](int c) { return row[c].empty(); });
    // Row 0, the header, is kept even when all its shown cells are empty.
    if (r == 0 || !empty) rows.push_back(&row);
  }
  // Indexed by grid column number, not by position among the shown columns.
  std::vector<std::size_t> width(kColumnCount, 0);
  for (const GridRow* row : rows) {
    for (int c : columns) width[c] = std::max(width[c], DisplayWidth((*row)[c]));
  }
  for (const GridRow* row : rows) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      int c = columns[i];
      const std::string& cell = (*row)[c];
      std::string pad(width[c] - DisplayWidth(cell), ' ');
      bool left = c >= ColUnit && c <= ColMethod;
      if (i > 0) line += "  ";
      line += left ? cell + pad : pad + cell;
    }
    // Text columns at the end would leave trailing blanks.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace kv
