#pragma once
// The lines of the log window: one model the list view shows, appended to
// while a run reports.
#include <QAbstractListModel>
#include <QStringList>

namespace kv::shell {

class LogModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  void Append(const QString& line);
  void RemoveLast();
  void Clear();
  const QStringList& Lines() const { return lines_; }

 private:
  QStringList lines_;
};

}  // namespace kv::shell
