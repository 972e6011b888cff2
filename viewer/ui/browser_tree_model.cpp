/*
 * A Qt item model for a unit tree whose children are built only on demand. Rebuild stores each
 * unit's text together with a builder function. Fill calls the builder for one unit and inserts
 * its class and method rows, and Release removes them again. Every index carries its parent's
 * place in its internal id, and Node follows that id to the TreeNode. SelectionOf turns an index
 * into upper-cased unit, class and method texts plus a record number.
 */
#include "viewer/ui/browser_tree_model.h"

#include "common/ascii_text.h"

namespace kv::ui {

namespace {

// The internal id of an index names its parent: 0 for unit nodes; the unit row
// + 1 in the high half for nodes under a unit; and in addition the class row + 1
// in the low half for methods under a class.
constexpr int kUnitShift = 32;
constexpr quintptr kLowMask = 0xffffffffu;

// Example: unit row 2 gives 3 << 32. A class at row 4 under that unit gives (3 << 32) | 5 to its
// methods, and from that id UnitOf yields 2 and ClassOf yields 4.
quintptr UnitId(int unitRow) { return quintptr(unitRow + 1) << kUnitShift; }
int UnitOf(quintptr id) { return int(id >> kUnitShift) - 1; }
// For a node directly under a unit the low half is 0, so ClassOf gives -1, which marks that depth.
int ClassOf(quintptr id) { return int(id & kLowMask) - 1; }

}  // namespace

BrowserTreeModel::BrowserTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void BrowserTreeModel::Rebuild(const RunModel& run, int first, int last) {
  std::vector<UnitBlock> blocks = ListUnitBlocks(run, first, last);
  std::vector<std::string> units;
  units.reserve(blocks.size());
  for (const UnitBlock& block : blocks) units.push_back(block.unit);
  // The lambda owns the moved blocks, but it holds `run` only by reference, so the run has to
  // outlive every later Fill.
  Rebuild(units, [&run, blocks = std::move(blocks)](int row) { return BuildUnitNode(run, blocks.at(row)); });
}

void BrowserTreeModel::Rebuild(const std::vector<std::string>& units,
                               std::function<TreeNode(int unitRow)> build) {
  // The reset drops all children: every unit starts unfilled, and earlier indices become invalid.
  beginResetModel();
  build_ = std::move(build);
  units_.clear();
  const int total = int(units.size());
  for (int i = 0; i < total; ++i) {
    units_.push_back({false, {}});
    units_.back().node.text = units[i];
    if (progress) progress(i + 1, total);
  }
  endResetModel();
}

void BrowserTreeModel::Clear() {
  beginResetModel();
  units_.clear();
  build_ = nullptr;
  endResetModel();
}

namespace {

int MethodCount(const TreeNode& node) {
  // A leaf counts as one method, so a filled unit without children counts as 1.
  if (node.children.empty()) return 1;
  int count = 0;
  for (const TreeNode& child : node.children) count += MethodCount(child);
  return count;
}

}  // namespace

void BrowserTreeModel::Fill(const QModelIndex& unitIndex) {
  // Only unit indices, those with id 0, can be filled.
  if (!unitIndex.isValid() || unitIndex.internalId() != 0) return;
  const int unitRow = unitIndex.row();
  Unit& unit = units_.at(unitRow);
  if (unit.filled) return;
  TreeNode filled = build_(unitRow);
  const int items = MethodCount(filled);
  if (!filled.children.empty()) {
    // Moving the children inside the insert bracket lets attached views see the new rows; a unit
    // without children is only marked filled, so build_ is not called for it again.
    beginInsertRows(unitIndex, 0, int(filled.children.size()) - 1);
    unit.node.children = std::move(filled.children);
    unit.filled = true;
    endInsertRows();
  } else {
    unit.filled = true;
  }
  if (progress) progress(items, items);
}

void BrowserTreeModel::Release(const QModelIndex& unitIndex) {
  if (!unitIndex.isValid() || unitIndex.internalId() != 0) return;
  Unit& unit = units_.at(unitIndex.row());
  if (!unit.filled) return;
  const int rows = int(unit.node.children.size());
  // With no rows there is nothing to announce, so no remove signals are sent.
  if (rows > 0) beginRemoveRows(unitIndex, 0, rows - 1);
  unit.node.children.clear();
  unit.filled = false;
  if (rows > 0) endRemoveRows();
}

void BrowserTreeModel::ReleaseAll() {
  for (int row = 0; row < int(units_.size()); ++row) Release(index(row, 0));
}

void BrowserTreeModel::FillAll() {
  for (int row = 0; row < int(units_.size()); ++row) {
    Fill(index(row, 0));
  }
}

const TreeNode& BrowserTreeModel::Node(const QModelIndex& index) const {
  const quintptr id = index.internalId();
  // Id 0 is a unit; a class half below 0 is a node under a unit; anything else is a method under a
  // class.
  if (id == 0) return units_.at(index.row()).node;
  const TreeNode& unit = units_.at(UnitOf(id)).node;
  const int classRow = ClassOf(id);
  if (classRow < 0) return unit.children.at(index.row());
  return unit.children.at(classRow).children.at(index.row());
}

BrowserSelection BrowserTreeModel::SelectionOf(const QModelIndex& index) const {
  BrowserSelection selection;
  if (!index.isValid()) return selection;
  const quintptr id = index.internalId();
  const TreeNode& node = Node(index);
  if (id == 0) {
    selection.unit = ToUpperAscii(node.text);
    return selection;
  }
  selection.unit = ToUpperAscii(units_.at(UnitOf(id)).node.text);
  selection.record = node.record;
  if (ClassOf(id) >= 0) {
    selection.klass = ToUpperAscii(Node(index.parent()).text);
    selection.method = ToUpperAscii(node.text);
  } else if (!node.children.empty()) {
    selection.klass = ToUpperAscii(node.text);
  } else {
    selection.method = ToUpperAscii(node.text);
  }
  return selection;
}

QModelIndex BrowserTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return {};
  if (!parent.isValid()) return createIndex(row, column, quintptr(0));
  const quintptr id = parent.internalId();
  if (id == 0) return createIndex(row, column, UnitId(parent.row()));
  // The parent is a class node, so its row + 1 goes into the low half.
  return createIndex(row, column, UnitId(UnitOf(id)) | quintptr(parent.row() + 1));
}

QModelIndex BrowserTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const quintptr id = child.internalId();
  if (id == 0) return {};
  const int classRow = ClassOf(id);
  if (classRow < 0) return createIndex(UnitOf(id), 0, quintptr(0));
  return createIndex(classRow, 0, UnitId(UnitOf(id)));
}

int BrowserTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(units_.size());
  // Only column 0 can have children.
  if (parent.column() != 0) return 0;
  return int(Node(parent).children.size());
}

int BrowserTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant BrowserTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return QString::fromStdString(Node(index).text);
}

bool BrowserTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return !units_.empty();
  if (parent.column() != 0) return false;
  // An unfilled unit offers children so that it can be expanded.
  if (parent.internalId() == 0 && !units_.at(parent.row()).filled) return true;
  return !Node(parent).children.empty();
}

}  // namespace kv::ui
