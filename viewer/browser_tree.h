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

// A run of consecutive records whose units are equal ignoring letter case: one
// unit node of the tree. `unit` is the text of its first record.
struct UnitBlock {
  std::string unit;
  int first = 0;
  int last = 0;
};

// The unit nodes of records first..last in table order, without their content,
// so that a window can show the units at once and fill a unit when it opens.
std::vector<UnitBlock> ListUnitBlocks(const RunModel& model, int first, int last);

// The unit node of one block with its classes and methods: classes below the
// unit, methods outside classes directly under it.
TreeNode BuildUnitNode(const RunModel& model, const UnitBlock& block);

// Records first..last in table order: units at the root (units that differ only
// in letter case share a node), their classes below, methods outside classes
// directly under the unit.
std::vector<TreeNode> BuildMethodTree(const RunModel& model, int first, int last);

// The browser tree of the loaded methods, and of the never-called ones.
std::vector<TreeNode> BuildBrowserTree(const RunModel& model);
std::vector<TreeNode> BuildNeverCalledTree(const RunModel& model);

// The record range each tree covers.
inline int BrowserFirst(const RunModel&) { return 1; }
inline int BrowserLast(const RunModel& model) { return model.N; }
inline int NeverCalledFirst(const RunModel& model) { return model.N + 1; }
inline int NeverCalledLast(const RunModel& model) { return model.N + model.emptyrows; }

}  // namespace kv
