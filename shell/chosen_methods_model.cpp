/*
 * Keeps the chosen methods in a vector and presents them through ResultTableModel's CellText and
 * HeaderText: four columns, at least kRows rows, a ">>" removal marker, and an optional two-line
 * error shown over the unit column. Changes to the list reset the whole model, while moving the
 * marker only signals changed data in column 0.
 */
#include "shell/chosen_methods_model.h"

#include <algorithm>

#include "common/ascii_text.h"

namespace kv::shell {

ChosenMethodsModel::ChosenMethodsModel(QObject* parent) : ResultTableModel(ui::GridLook(), parent) {}

// Case is ignored, so "Main.Foo" and "MAIN.foo" count as the same method.
bool ChosenMethodsModel::Contains(const ChosenMethod& m) const {
  return std::any_of(chosen_.begin(), chosen_.end(), [&m](const ChosenMethod& c) {
    return EqualsIgnoringAsciiCase(c.unit, m.unit) && EqualsIgnoringAsciiCase(c.klass, m.klass) &&
           EqualsIgnoringAsciiCase(c.method, m.method);
  });
}

void ChosenMethodsModel::Append(ChosenMethod method) {
  beginResetModel();
  chosen_.push_back(std::move(method));
  endResetModel();
}

// Rows out of range are ignored. The marker is dropped because the rows below shift up.
void ChosenMethodsModel::RemoveAt(int row) {
  if (row < 0 || row >= Count()) return;
  beginResetModel();
  chosen_.erase(chosen_.begin() + row);
  removal_ = -1;
  endResetModel();
}

void ChosenMethodsModel::Clear() {
  beginResetModel();
  chosen_.clear();
  removal_ = -1;
  error_[0].clear();
  error_[1].clear();
  endResetModel();
}

// Any row outside the entries becomes -1. Since rowCount is at least 32, the index range is always
// valid, and only the marker column is reported changed.
void ChosenMethodsModel::SetRemoval(int row) {
  removal_ = row >= 0 && row < Count() ? row : -1;
  emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void ChosenMethodsModel::ShowError(std::string first, std::string second) {
  beginResetModel();
  error_[0] = std::move(first);
  error_[1] = std::move(second);
  endResetModel();
}

void ChosenMethodsModel::SetHeader(int column, std::string text) {
  if (column < 1 || column > 3) return;
  headers_[column] = std::move(text);
  emit headerDataChanged(Qt::Horizontal, column, column);
}

// For example, 5 chosen give 32 rows, and 40 read from a file give 40 rows.
int ChosenMethodsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(Count(), kRows);
}

int ChosenMethodsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

// Error lines win in column 1 of rows 0 and 1 even over entries. Rows past the entries are blank,
// and the default case is column 3.
std::string ChosenMethodsModel::CellText(int row, int column) const {
  if (row < 2 && column == 1 && !error_[row].empty()) return error_[row];
  if (row >= Count()) return {};
  const ChosenMethod& m = chosen_[row];
  switch (column) {
    case 0: return row == removal_ ? ">>" : "";
    case 1: return m.unit;
    case 2: return m.klass;
    default: return m.method;
  }
}

TCellStyle ChosenMethodsModel::CellStyle(int, int) const { return TCellStyle::sgNormal; }

std::string ChosenMethodsModel::HeaderText(int column) const {
  return column >= 0 && column < 4 ? headers_[column] : std::string();
}

}  // namespace kv::shell
