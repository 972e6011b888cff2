#pragma once
// The viewer's table view: a QTableView over a ResultTableModel whose delegate
// draws the cell styles, the column colours, the bold key column and the
// selected row. Rows are painted from the model as they scroll into view.
#include <QStyledItemDelegate>
#include <QTableView>

#include "viewer/ui/result_table_model.h"

namespace kv::ui {

class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

class TStringGridPlus : public QTableView {
  Q_OBJECT
 public:
  explicit TStringGridPlus(ResultTableModel* model, QWidget* parent = nullptr);
  ResultTableModel* Model() const { return model_; }
  // Shows the columns the grid marks as shown (`shown` of the core's grid).
  void ShowColumns(const std::array<bool, kColumnCount>& shown);
  // Data row selected (0-based), -1 for none.
  int SelectedRow() const;
  void SetSelectedRow(int row);
  // Scrolls so that `row` is visible, only when it is not.
  void EnsureRowVisible(int row);
  int FirstVisibleRow() const;
  // Fits the shown columns to the width of the view (resize, page change, load).
  // The widest texts are measured over the first kMeasuredRows rows, so that
  // the largest runs fit as quickly as the small ones.
  void SpaltenbreiteJustieren();
  static constexpr int kMeasuredRows = 1000;
  int VisibleRowCount() const;

 signals:
  // The mouse went up on the same row it went down on.
  void RowClicked(int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void Scrolled();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ResultTableModel* model_;
  int pressY_ = -1;
};

}  // namespace kv::ui
