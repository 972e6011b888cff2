#pragma once
// A unit / class / method tree as a Qt model: the unit nodes are made at once,
// the classes and methods of a unit only when the unit is expanded (Fill), and
// they are dropped again when it is collapsed (Release). An unfilled unit
// reports children so that the view offers to expand it. The browsers fill it
// from a run; the activating-methods editor from the procedure list.
#include <functional>
#include <string>
#include <vector>

#include <QAbstractItemModel>

#include "viewer/browser_tree.h"

namespace kv::ui {

// What a selected node stands for, in upper case as the Details table is
// searched with it; texts the node does not give stay empty.
struct BrowserSelection {
  std::string unit;
  std::string klass;
  std::string method;
  int record = 0;  // method nodes: the record shown
};

class BrowserTreeModel : public QAbstractItemModel {
 public:
  explicit BrowserTreeModel(QObject* parent = nullptr);

  // Called with (items done, items) while units are listed or a unit is filled.
  std::function<void(int done, int total)> progress;

  // The unit nodes of records first..last of `run` (which must outlive the
  // model's use of it, or be followed by Clear).
  void Rebuild(const RunModel& run, int first, int last);
  // Unit nodes with these texts; `build(row)` makes the node of unit `row`
  // with its classes and methods when it is filled.
  void Rebuild(const std::vector<std::string>& units, std::function<TreeNode(int unitRow)> build);
  void Clear();
  // Adds the classes and methods of a unit node (nothing for other nodes).
  void Fill(const QModelIndex& unit);
  // Drops the classes and methods of a unit node; it can be filled again.
  void Release(const QModelIndex& unit);
  void ReleaseAll();
  void FillAll();
  bool IsFilled(int unitRow) const { return units_.at(unitRow).filled; }

  const TreeNode& Node(const QModelIndex& index) const;
  BrowserSelection SelectionOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;

 private:
  struct Unit {
    bool filled = false;
    TreeNode node;  // children only while filled
  };
  std::function<TreeNode(int unitRow)> build_;
  std::vector<Unit> units_;
};

}  // namespace kv::ui
