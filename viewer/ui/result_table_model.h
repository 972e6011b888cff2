#pragma once
// Item models over the viewer's tables. The rows stay where the core keeps
// them: a ranking page reads its ResultGrid, the Details page reads the run's
// records through the order the core's sort gives, one row made at a time.
#include <vector>

#include <QAbstractTableModel>

#include "viewer/run_model.h"
#include "viewer/ui/grid_look.h"

namespace kv::ui {

// Roles common to every table: text, alignment, column colour, bold, cell style.
class ResultTableModel : public QAbstractTableModel {
 public:
  ResultTableModel(GridLook look, QObject* parent);
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  const GridLook& Look() const { return look_; }
  // Text of a data row (0-based, under the header) in `column`.
  virtual std::string CellText(int row, int column) const = 0;
  virtual TCellStyle CellStyle(int row, int column) const = 0;
  virtual std::string HeaderText(int column) const = 0;
  // Tell the views that the data behind the model was replaced.
  void Refresh();

 private:
  GridLook look_;
};

// A table the load filled completely (rankings, class and unit sums, start points).
class GridTableModel : public ResultTableModel {
 public:
  GridTableModel(const ResultGrid& grid, GridLook look, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  // A load replaces the grid, and with it possibly the column count.
  int columnCount(const QModelIndex& parent = {}) const override;
  std::string CellText(int row, int column) const override;
  TCellStyle CellStyle(int row, int column) const override;
  std::string HeaderText(int column) const override;
  const ResultGrid& Grid() const { return grid_; }

 private:
  const ResultGrid& grid_;
};

// The Details table: every loaded method, in the order of the run's sort code
// and Reverse.
class DetailsTableModel : public ResultTableModel {
 public:
  explicit DetailsTableModel(const RunModel& run, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  std::string CellText(int row, int column) const override;
  TCellStyle CellStyle(int row, int column) const override;
  std::string HeaderText(int column) const override;
  // Re-reads the run's sort code and Reverse (after a load or a header click).
  void ApplySort();
  // Record number shown in data row `row`.
  int RecordAt(int row) const;
  // The whole table as the core fills it (CSV export, printing).
  ResultGrid Snapshot() const;

 private:
  const RunModel& run_;
  std::vector<int> order_;
  bool reverse_ = false;
  // Views ask for one row's cells in a row; the row is made once.
  mutable int cachedRow_ = -1;
  mutable GridRow rowTexts_;
  mutable std::array<TCellStyle, kColumnCount> rowStyles_{};
  void MakeRow(int row) const;
};

}  // namespace kv::ui
