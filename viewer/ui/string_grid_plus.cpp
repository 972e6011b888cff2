/*
 * Provides the results table widget and the delegate that paints its cells. TStringGridPlus
 * attaches a GridCellDelegate to a ResultTableModel, gives every row one fixed height, and allows
 * only whole-row, single selection. The delegate reads each cell's style, font, colour, alignment
 * and text from model roles and draws them itself. Column widths come from FitColumnWidths, which
 * is fed measured text widths on every resize and whenever the owner calls SpaltenbreiteJustieren.
 * Wheel, Ctrl+Home/End and mouse release are handled here; clicks reach the owner through
 * RowClicked and scrolling through Scrolled.
 */
#include "viewer/ui/string_grid_plus.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "viewer/column_fit.h"

namespace kv::ui {

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const auto style = static_cast<TCellStyle>(index.data(kCellStyleRole).toInt());
  // A cell styled sgNone is skipped entirely, so not even its background is filled.
  if (style == TCellStyle::sgNone) return;
  const QRect r = option.rect;
  const int column = index.column();
  QColor background = Qt::white;
  // Selection tints only columns 1 and up. Column 0 stays cream even in the selected row. Outside
  // column 0, odd model rows turn grey.
  if ((option.state & QStyle::State_Selected) && column >= 1) {
    background = kSelectedRowBlue;
  } else if (column == 0) {
    background = kCream;
  } else if (index.row() % 2 == 1) {
    // Grid rows count from the header: model row 0 is grid row 1, odd and white.
    background = kEvenRowGrey;
  }
  painter->save();
  painter->fillRect(r, background);
  QFont font = option.font;
  // Only the boldness of the font role is taken over; the family and size stay those of the view.
  if (QVariant f = index.data(Qt::FontRole); f.isValid()) font.setBold(f.value<QFont>().bold());
  painter->setFont(font);
  painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
  const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
  // Text is inset two pixels on each side, which is why the cut test below compares against the
  // width minus 4.
  const QRect textRect = r.adjusted(2, 0, -2, 0);
  QString text = index.data(Qt::DisplayRole).toString();
  if (!(alignment & Qt::AlignRight)) {
    // Cut left-aligned texts with "..", keeping at least three characters.
    const QFontMetrics metrics(font);
    // Each pass removes one character before "..". For example, "Calculate" first becomes
    // "Calculat..", and a second pass chops three characters (the ".." and the "t") to give
    // "Calcula..". It stops when the text fits or is down to three characters.
    while (metrics.horizontalAdvance(text) > r.width() - 4 && text.size() > 3) {
      text.chop(text.endsWith(QStringLiteral("..")) ? 3 : 1);
      text += QStringLiteral("..");
    }
  }
  painter->drawText(textRect, static_cast<int>(alignment), text);
  // Every style other than sgNone and sgNormal gets a two-pixel frame, drawn as two nested
  // one-pixel rectangles. The -1 and -2 keep both rectangles inside the cell.
  if (style != TCellStyle::sgNormal) {
    painter->setPen(StyleFrameColour(style));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->drawRect(r.adjusted(1, 1, -2, -2));
  }
  painter->restore();
}

TStringGridPlus::TStringGridPlus(ResultTableModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
  setModel(model);
  setItemDelegate(new GridCellDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // In per-item mode the vertical scroll bar value is the index of the top row. EnsureRowVisible,
  // wheelEvent and the owner's paging all rely on this.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  // Rows of one font height: every row the same, so nothing is measured per row.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The six pixels are padding above the font height; SetViewFont in the form applies the same
  // rule when the font changes.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  // The fitting rule decides the widths, down to the narrowest.
  horizontalHeader()->setMinimumSectionSize(1);
  // Emitted on any change of the scroll bar, whether it comes from the user or from code.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TStringGridPlus::Scrolled);
}

void TStringGridPlus::ShowColumns(const std::array<bool, kColumnCount>& shown) {
  // Each model column takes its visibility from the same index of shown.
  for (int c = 0; c < model_->columnCount(); ++c) setColumnHidden(c, !shown[c]);
}

int TStringGridPlus::SelectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  // Single selection leaves at most one selected row; an empty selection gives -1.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TStringGridPlus::SetSelectedRow(int row) {
  // A row outside the model clears the selection instead of selecting anything.
  if (row < 0 || row >= model_->rowCount()) {
    clearSelection();
    return;
  }
  selectionModel()->select(model_->index(row, 0),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// rowAt returns -1 when there is no row at the top edge, for example in an empty table, so the
// result is clamped to 0.
int TStringGridPlus::FirstVisibleRow() const { return std::max(rowAt(0), 0); }

int TStringGridPlus::VisibleRowCount() const {
  // For example, a 400-pixel viewport with 20-pixel rows gives 20 rows. A viewport shorter than
  // one row still counts as 1.
  const int pitch = std::max(verticalHeader()->defaultSectionSize(), 1);
  return std::max(viewport()->height() / pitch, 1);
}

void TStringGridPlus::EnsureRowVisible(int row) {
  const int first = FirstVisibleRow();
  if (row >= first && row < first + VisibleRowCount()) return;
  // Because of per-item scrolling, this puts the row at the top of the view.
  verticalScrollBar()->setValue(row);
}

void TStringGridPlus::SpaltenbreiteJustieren() {
  const int columns = model_->columnCount();
  // Only the first kMeasuredRows rows are measured, so fitting costs the same for long runs as for
  // short ones.
  const int rows = std::min(model_->rowCount(), kMeasuredRows);
  const GridLook& look = model_->Look();
  QFont boldFont = font();
  boldFont.setBold(true);
  const QFontMetrics plain(font()), bold(boldFont);
  ColumnFitInput in;
  in.columns = columns;
  for (int c = 0; c < columns; ++c) {
    in.shown[c] = !isColumnHidden(c);
    in.black[c] = look.textColour[c] == 0;
    if (!in.shown[c]) continue;
    const QFontMetrics& metrics = look.bold[c] ? bold : plain;
    // Header text is always measured in bold, whatever the column's cell font.
    int widest = bold.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < rows; ++r) {
      widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(model_->CellText(r, c))));
    }
    // For example, a 40-pixel header with a widest cell of 70 pixels gives a natural width of 76.
    in.natural[c] = widest + 6;
  }
  in.clientWidth = viewport()->width();
  // A horizontal scroll bar takes height from a Qt view, never width: no allowance.
  in.horizontalScrollBar = false;
  const auto widths = FitColumnWidths(in);
  for (int c = 0; c < columns; ++c) {
    // Only columns whose width actually changes are set, and hidden columns are left untouched.
    if (in.shown[c] && columnWidth(c) != widths[c]) setColumnWidth(c, widths[c]);
  }
}

void TStringGridPlus::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // The base call runs first so that the fit uses the new viewport width.
  SpaltenbreiteJustieren();
}

void TStringGridPlus::wheelEvent(QWheelEvent* event) {
  // One row per notch, whatever the desktop's wheel setting.
  const int notches = event->angleDelta().y() / 120;
  if (notches == 0) return QTableView::wheelEvent(event);
  verticalScrollBar()->setValue(verticalScrollBar()->value() - notches);
  event->accept();
}

void TStringGridPlus::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_Home) {
    scrollToTop();
    return;
  }
  if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_End) {
    scrollToBottom();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TStringGridPlus::mousePressEvent(QMouseEvent* event) {
  // The press position is remembered so that the release handler can tell a click from a drag.
  pressY_ = event->position().toPoint().y();
  QTableView::mousePressEvent(event);
}

void TStringGridPlus::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  const int row = rowAt(at.y());
  // A click counts only when the release happens at exactly the press's y coordinate, over an
  // existing row.
  if (at.y() != pressY_ || row < 0) return;
  // Only rows that name a method count.
  if (model_->CellText(row, ColUnit).empty()) return;
  SetSelectedRow(row);
  emit RowClicked(row, event->button(), event->modifiers());
}

}  // namespace kv::ui
