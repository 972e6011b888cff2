/*
 * Builds unit, class and method trees over a range of records in table order. ListUnitBlocks
 * splits the range into runs of case-equal unit names, BuildUnitNode fills one run with class and
 * method nodes, and BuildMethodTree joins both steps. The browser and never-called trees differ
 * only in the record range they pass. A unit that recurs after a different one starts a new block.
 */
#include "viewer/browser_tree.h"

namespace kv {

std::vector<UnitBlock> ListUnitBlocks(const RunModel& model, int first, int last) {
  std::vector<UnitBlock> blocks;
  std::string lastUnit;  // upper case, as compared
  for (int i = first; i <= last; ++i) {
    const std::string& text = model.Record(i).Text(ColUnit);
    std::string unit = ToUpperAscii(text);
    // Case-insensitive compare; a unit equal to the previous one only extends the open block.
    if (blocks.empty() || unit != lastUnit) {
      // The block keeps the first record's spelling of the unit.
      blocks.push_back({text, i, i});
      lastUnit = std::move(unit);
    } else {
      blocks.back().last = i;
    }
  }
  return blocks;
}

TreeNode BuildUnitNode(const RunModel& model, const UnitBlock& block) {
  TreeNode unitNode{block.unit, 0, {}};
  std::string lastClass;  // upper case
  TreeNode* parent = nullptr;
  for (int i = block.first; i <= block.last; ++i) {
    const TMessDaten& r = model.Record(i);
    std::string klass = ToUpperAscii(r.Text(ColClass));
    // A null parent forces the first record to open a node even when its upper-case class equals
    // the empty initial lastClass.
    if (klass != lastClass || parent == nullptr) {
      lastClass = klass;
      // "---" marks methods outside classes; they hang directly under the unit node.
      if (r.Text(ColClass) == "---") {
        parent = &unitNode;
      } else {
        unitNode.children.push_back({r.Text(ColClass), 0, {}});
        // unitNode.children only grows in this branch, which always resets parent, so the pointer
        // is never left dangling by a reallocation.
        parent = &unitNode.children.back();
      }
    }
    // Method nodes carry their record number so a click can show that record.
    parent->children.push_back({r.Text(ColMethod), i, {}});
  }
  return unitNode;
}

std::vector<TreeNode> BuildMethodTree(const RunModel& model, int first, int last) {
  std::vector<TreeNode> roots;
  for (const UnitBlock& block : ListUnitBlocks(model, first, last)) {
    roots.push_back(BuildUnitNode(model, block));
  }
  return roots;
}

std::vector<TreeNode> BuildBrowserTree(const RunModel& model) {
  return BuildMethodTree(model, BrowserFirst(model), BrowserLast(model));
}

std::vector<TreeNode> BuildNeverCalledTree(const RunModel& model) {
  return BuildMethodTree(model, NeverCalledFirst(model), NeverCalledLast(model));
}

}  // namespace kv
