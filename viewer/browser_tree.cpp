#include "viewer/browser_tree.h"

namespace kv {

std::vector<TreeNode> BuildMethodTree(const RunModel& model, int first, int last) {
  std::vector<TreeNode> roots;
  std::string lastUnit;   // upper case, as compared
  std::string lastClass;  // upper case, within the current unit
  TreeNode* parent = nullptr;
  for (int i = first; i <= last; ++i) {
    const TMessDaten& r = model.Record(i);
    std::string unit = ToUpperAscii(r.Text(ColUnit));
    if (roots.empty() || unit != lastUnit) {
      roots.push_back({r.Text(ColUnit), 0, {}});
      lastUnit = unit;
      lastClass.clear();
      parent = &roots.back();
    }
    TreeNode& unitNode = roots.back();
    std::string klass = ToUpperAscii(r.Text(ColClass));
    if (klass != lastClass || parent == nullptr) {
      lastClass = klass;
      if (r.Text(ColClass) == "---") {
        parent = &unitNode;
      } else {
        unitNode.children.push_back({r.Text(ColClass), 0, {}});
        parent = &unitNode.children.back();
      }
    }
    parent->children.push_back({r.Text(ColMethod), i, {}});
  }
  return roots;
}

std::vector<TreeNode> BuildBrowserTree(const RunModel& model) {
  return BuildMethodTree(model, 1, model.N);
}

std::vector<TreeNode> BuildNeverCalledTree(const RunModel& model) {
  return BuildMethodTree(model, model.N + 1, model.N + model.emptyrows);
}

}  // namespace kv
