#pragma once
// The unit / class / method trees of the browser (loaded methods) and of the
// never-called browser.
#include <string>
#include <vector>

#include "viewer/run_model.h"

namespace kv {

struct TreeNode {
  std::string text;
  int record = 0;  // method nodes: the record shown
  std::vector<TreeNode> children;
};

// Records first..last in table order: units at the root (units that differ only
// in letter case share a node), their classes below, methods outside classes
// directly under the unit.
std::vector<TreeNode> BuildMethodTree(const RunModel& model, int first, int last);

// The browser tree of the loaded methods, and of the never-called ones.
std::vector<TreeNode> BuildBrowserTree(const RunModel& model);
std::vector<TreeNode> BuildNeverCalledTree(const RunModel& model);

}  // namespace kv
