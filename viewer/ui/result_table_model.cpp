/*
 * Serves the viewer's tables to Qt views. ResultTableModel answers data and header roles by
 * calling the subclass's CellText, CellStyle and HeaderText, and takes colour and bold from its
 * GridLook. GridTableModel reads a ResultGrid by reference and hides its row 0 as the header.
 * DetailsTableModel builds rows from the run's records through an index order taken from the
 * core's sort, and keeps the texts and styles of the last row it built.
 */
#include "viewer/ui/result_table_model.h"

#include <QFont>

#include "viewer/details_table.h"
#include "viewer/ui/header_texts.h"

namespace kv::ui {

ResultTableModel::ResultTableModel(GridLook look, QObject* parent)
    : QAbstractTableModel(parent), look_(look) {}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  // An invalid index gives an empty value for every role.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const int c = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(CellText(index.row(), c));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(c));
    case Qt::ForegroundRole:
      return TextColour(look_.textColour[c]);
    case Qt::FontRole: {
      // For columns that are not bold, nothing is returned, so the view keeps its own font.
      if (!look_.bold[c]) return {};
      QFont font;
      font.setBold(true);
      return font;
    }
    // The cell style is returned as an int.
    case kCellStyleRole:
      return static_cast<int>(CellStyle(index.row(), c));
    default:
      return {};
  }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and out-of-range sections get the base class's answer.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
    case Qt::DisplayRole: return LocalisedHeader(HeaderText(section));
    case Qt::ForegroundRole: return TextColour(look_.textColour[section]);
    default: return {};
  }
}

void ResultTableModel::Refresh() {
  // A reset with nothing in between tells every view that all rows and columns may have changed.
  beginResetModel();
  endResetModel();
}

GridTableModel::GridTableModel(const ResultGrid& grid, GridLook look, QObject* parent)
    : ResultTableModel(look, parent), grid_(grid) {}

int GridTableModel::rowCount(const QModelIndex& parent) const {
  // Grid row 0 is the header, so there is one data row fewer. An empty grid gives 0 instead of -1.
  return parent.isValid() ? 0 : std::max(grid_.RowCount() - 1, 0);
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.columns;
}

std::string GridTableModel::CellText(int row, int column) const {
  // Data row r is read from grid row r + 1.
  return grid_.rows[static_cast<std::size_t>(row) + 1][column];
}

TCellStyle GridTableModel::CellStyle(int row, int column) const {
  return grid_.styles[static_cast<std::size_t>(row) + 1][column];
}

std::string GridTableModel::HeaderText(int column) const {
  return grid_.rows.empty() ? std::string() : grid_.rows[0][column];
}

DetailsTableModel::DetailsTableModel(const RunModel& run, QObject* parent)
    : ResultTableModel(GridLook(), parent), run_(run) {}

int DetailsTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

int DetailsTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int DetailsTableModel::RecordAt(int row) const {
  const std::size_t i = static_cast<std::size_t>(row);
  // Reverse reads the order from its end. For example, with order {5, 2, 9}, row 0 shows record 9.
  return reverse_ ? order_[order_.size() - 1 - i] : order_[i];
}

void DetailsTableModel::MakeRow(int row) const {
  // The cache is keyed by row number only. That is why ApplySort clears it: after a new sort the
  // same row can show another record.
  if (row == cachedRow_) return;
  FillMethodRow(run_, RecordAt(row), rowTexts_, rowStyles_, true);
  cachedRow_ = row;
}

std::string DetailsTableModel::CellText(int row, int column) const {
  MakeRow(row);
  return rowTexts_[column];
}

TCellStyle DetailsTableModel::CellStyle(int row, int column) const {
  MakeRow(row);
  return rowStyles_[column];
}

std::string DetailsTableModel::HeaderText(int column) const { return DetailsHeader()[column]; }

void DetailsTableModel::ApplySort() {
  beginResetModel();
  // The sort code and Reverse are copied here, so later changes to the run take effect only at the
  // next ApplySort.
  order_ = DetailsOrder(run_, run_.sortCode);
  reverse_ = run_.Reverse;
  cachedRow_ = -1;
  endResetModel();
}

// The snapshot uses the order and direction of the last ApplySort.
ResultGrid DetailsTableModel::Snapshot() const { return DetailsGrid(run_, order_, reverse_); }

}  // namespace kv::ui
