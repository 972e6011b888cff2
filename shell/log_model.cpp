/*
 * Exposes a QStringList as a flat one-column Qt list model; Append, RemoveLast and Clear wrap each
 * change in the begin/end calls the attached views need to update.
 */
#include "shell/log_model.h"

namespace kv::shell {

int LogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }

QVariant LogModel::data(const QModelIndex& index, int role) const {
  // Out-of-range rows and any column but 0 give an empty QVariant; the tooltip shows the same
  // line, so a long line can be read whole.
  if (!index.isValid() || index.row() >= lines_.size() || index.column() != 0) return {};
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return lines_[index.row()];
  return {};
}

void LogModel::Append(const QString& line) {
  const int row = int(lines_.size());
  beginInsertRows({}, row, row);
  lines_.append(line);
  endInsertRows();
}

void LogModel::RemoveLast() {
  if (lines_.isEmpty()) return;
  const int row = int(lines_.size()) - 1;
  beginRemoveRows({}, row, row);
  lines_.removeLast();
  endRemoveRows();
}

void LogModel::Clear() {
  // An empty list skips the reset, so views are not reset for nothing.
  if (lines_.isEmpty()) return;
  beginResetModel();
  lines_.clear();
  endResetModel();
}

}  // namespace kv::shell
