#pragma once
// How a result table presents its columns: text colour, bold key column,
// alignment, and the shared colour tables of the grids and bar charts.
#include <array>

#include <QColor>

#include "viewer/result_grid.h"

namespace kv::ui {

// Extra item data role: the cell's TCellStyle as an int.
inline constexpr int kCellStyleRole = Qt::UserRole + 1;

struct GridLook {
  std::array<int, kColumnCount> textColour{};  // index into TextColour()
  std::array<bool, kColumnCount> bold{};
  GridLook();  // columns 0..3 black, 4..9 maroon, 10..14 navy; nothing bold
  static GridLook Bold(int column);
};

QColor TextColour(int index);          // 0 black, 1 maroon, 2 navy, 3 maroon, 4 red, 5 purple, 6 fuchsia
QColor StyleFrameColour(TCellStyle style);
QColor BarColour(int rank);            // rank 1..12
Qt::Alignment ColumnAlignment(int column);

inline const QColor kCream{255, 251, 240};        // column 0 background
inline const QColor kEvenRowGrey{246, 246, 246};
inline const QColor kSelectedRowBlue{166, 202, 240};

}  // namespace kv::ui
