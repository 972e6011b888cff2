/*
 * Colour and alignment lookups shared by the result grids and the bar charts; each one depends
 * only on its argument.
 */
#include "viewer/ui/grid_look.h"

#include <QPalette>
#include <QApplication>

namespace kv::ui {

GridLook::GridLook() {
  // Columns 0..3 get index 0, 4..9 get index 1 and the rest get index 2.
  for (int c = 0; c < kColumnCount; ++c) textColour[c] = c <= 3 ? 0 : c <= 9 ? 1 : 2;
}

GridLook GridLook::Bold(int column) {
  GridLook look;
  look.bold[column] = true;
  return look;
}

QColor TextColour(int index) {
  static const std::array<QColor, 7> colours = {
      QColor(0, 0, 0),   QColor(128, 0, 0), QColor(0, 0, 128),  QColor(128, 0, 0),
      QColor(255, 0, 0), QColor(128, 0, 128), QColor(255, 0, 255)};
  // Indexes past six wrap around, so index 9 gives the colour of index 2.
  return colours[static_cast<std::size_t>(index) % colours.size()];
}

QColor StyleFrameColour(TCellStyle style) {
  switch (style) {
    case TCellStyle::sgFaster: return QColor(0, 128, 0);
    case TCellStyle::sgSlower: return QColor(255, 0, 0);
    case TCellStyle::sgOnePercent: return QColor(128, 0, 128);
    // Unmarked cells take the palette's button colour for their frame.
    case TCellStyle::sgNone: return QApplication::palette().color(QPalette::Button);
    default: return QColor(0, 0, 0);
  }
}

QColor BarColour(int rank) {
  static const std::array<QColor, 12> colours = {
      QColor(128, 0, 0),   QColor(255, 0, 0),   QColor(128, 0, 128), QColor(255, 0, 255),
      QColor(0, 0, 128),   QColor(0, 0, 255),   QColor(0, 255, 255), QColor(0, 128, 0),
      QColor(0, 255, 0),   QColor(255, 255, 0), QColor(0, 128, 128), QColor(128, 128, 0)};
  // Rank 1 gives the first colour and 12 the last; 13 wraps to the first, and 0 gives the last,
  // since (0 - 1 + 12) % 12 = 11.
  return colours[static_cast<std::size_t>((rank - 1 + 12) % 12)];
}

Qt::Alignment ColumnAlignment(int column) {
  // Columns 1..3 are left-aligned; every other column is right-aligned, and all are centred
  // vertically.
  return (column >= 1 && column <= 3 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

}  // namespace kv::ui
