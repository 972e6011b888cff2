/*
 * Builds the viewer's tables as grids of text cells, each with a per-cell style and per-column
 * visibility, and exports a grid as semicolon-separated lines to a UTF-8 file. Row 0 of a grid
 * holds the header. Export stops at the first row whose column 0 is empty, and it splits time
 * cells into a number column and a unit column. Whether a column holds times is judged from row 1.
 */
#include "viewer/result_grid.h"

#include <cerrno>

#include "common/utf8_stream.h"

namespace kv {

// Every column starts visible; ShowMinMax hides some later.
ResultGrid::ResultGrid() { shown.fill(true); }

// The header becomes row 0, and its length fixes the column count.
ResultGrid::ResultGrid(const std::vector<std::string>& header) : ResultGrid() {
  columns = static_cast<int>(header.size());
  GridRow& row = AddRow();
  for (int c = 0; c < columns; ++c) row[c] = header[c];
}

// Rows and styles grow together, so styles[i] always belongs to rows[i].
GridRow& ResultGrid::AddRow() {
  rows.emplace_back();
  styles.emplace_back();
  styles.back().fill(TCellStyle::sgNormal);
  return rows.back();
}

// Only 15-column tables have the min/max columns, so other grids stay unchanged; `net` covers
// MinRT/MaxRT and `child` covers the starred ones.
void ResultGrid::ShowMinMax(bool net, bool child) {
  if (columns != kColumnCount) return;
  shown[ColMinRT] = shown[ColMaxRT] = net;
  shown[ColMinRTChild] = shown[ColMaxRTChild] = child;
}

const std::vector<std::string>& DetailsHeader() {
  static const std::vector<std::string> header = {
      "Run",     "Unit",    "Class",    "Method",   "%",        "Calls",   "MinRT", "Av. RT",
      "MaxRT",   "RT-Sum",  "MinRT *",  "Av. RT *", "Max-RT *", "RT-Sum *", "% *"};
  return header;
}

const std::vector<std::string>& FullRankingHeader() {
  static const std::vector<std::string> header = {
      "No",     "Unit",    "Class",    "Method",  "%",        "Calls",   "MinRT", "Av. RT",
      "MaxRT",  "RT-Sum",  "MinRT *",  "Av. RT *", "MaxRT *", "RT-Sum *", "% *"};
  return header;
}

std::vector<std::string> ShortRankingHeader(const std::string& keyColumn,
                                            const std::string& percentColumn) {
  return {"No", "Unit", "Class", "Method", keyColumn, percentColumn};
}

namespace {

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsTimeText(const std::string& cell) {
  // " s " with a trailing blank is the automatic seconds unit, and " s" is the fixed one.
  for (std::string_view suffix : {" \xC2\xB5s", " ms", " s ", " m ", " h ", " s"}) {
    if (EndsWith(cell, suffix)) return true;
  }
  return false;
}

// "12.500 ms" -> "12.500;ms", "1.000 µs" -> "1.000;us"; the automatic seconds
// suffix keeps its trailing blank ("3.000;s ").
std::string SplitTime(std::string cell) {
  // "µ" is the two bytes C2 B5: the first is erased and the second becomes 'u'.
  if (auto mu = cell.find("\xC2\xB5"); mu != std::string::npos) {
    cell.erase(mu, 1);
    cell[mu] = 'u';
  }
  std::size_t unitLength = 2;
  // The fixed seconds unit has no trailing blank: cut before " s", not before "0 s".
  if (EndsWith(cell, " s")) unitLength = 1;
  // A cell too short to split still gets its separator, so the row keeps its column count.
  if (cell.size() < unitLength + 1) return cell + ";";
  // "12.500 ms" (9 bytes, unit 2) cuts at 6; "3.000 s" (7 bytes, unit 1) cuts at 5.
  std::size_t cut = cell.size() - unitLength - 1;
  cell[cut] = ';';  // the blank before the unit
  return cell;
}

}  // namespace

std::string GridCsv(const ResultGrid& grid) {
  // Columns 0..3 never count as time columns.
  std::array<bool, kColumnCount> timeColumn{};
  if (grid.rows.size() > 1) {
    for (int c = 4; c < grid.columns; ++c) timeColumn[c] = IsTimeText(grid.rows[1][c]);
  }
  std::string out;
  for (std::size_t r = 0; r < grid.rows.size() && !grid.rows[r][0].empty(); ++r) {
    bool first = true;
    for (int c = 0; c < grid.columns; ++c) {
      if (!grid.shown[c]) continue;
      if (!first) out += ';';
      first = false;
      const std::string& cell = grid.rows[r][c];
      if (!timeColumn[c]) {
        out += cell;
      } else if (r == 0) {
        // A time column's header gains a second column, "t", for the unit.
        out += cell + "; t";
      } else {
        out += SplitTime(cell);
      }
    }
    out += "\r\n";
  }
  return out;
}

int ExportGrid(const ResultGrid& grid, const std::string& fileName) {
  TUTF8Stream file(fileName, 1);
  file.Write(GridCsv(grid));
  int err = file.Save();
  if (err == 0) return 0;
  // Could not create the file at all versus failed while writing it.
  switch (err) {
    case ENOSPC:
    case EIO:
    case EDQUOT:
    case EFBIG:
      return -2;
    default:
      return -1;
  }
}

}  // namespace kv
