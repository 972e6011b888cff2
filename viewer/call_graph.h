#pragma once
// What the call-graph window shows for one method: the method's Details row in
// the middle, its callers above and its callees below with calls and times, and
// the back/forward history of shown methods.
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/run_model.h"

namespace kv {

enum class TShapeStil { stSlowCaller, stCaller, stCalled, stSlowCalled };

struct CallGraphNode {
  int slot = 0;      // 0..14: inner row centre first, then outwards; 7..14 outer row
  int record = 0;    // record number shown (a placeholder for unknown or filtered ones)
  std::string unit, klass, method;
  bool recursive = false;
  TShapeStil style = TShapeStil::stSlowCaller;
  std::string callsText;  // calls on this edge
  std::string timeText;   // time on this edge, including children
  bool hint = true;       // placeholders (unit starting with '-') have none
};

struct CallGraphSide {
  std::vector<CallGraphNode> nodes;  // at most 15
  std::string overflow;              // the folded 16th entry, or empty
  bool busLink = false;              // any node at all
};

struct CallGraphView {
  int record = 0;
  GridRow middle;  // the Details row of the method, column 0 the run text
  bool recursiveMark = false;
  std::string timeCaption;  // "Time:" or "Cycles:"
  CallGraphSide callers, callees;
};

CallGraphView BuildCallGraph(const RunModel& model, int record);

// Back and Next over the methods shown: Back returns to the method shown before,
// Next to the one Back left. Showing a method keeps the forward list.
class CallGraphHistory {
 public:
  void Show(int record);
  int Back();  // the record to show, or 0
  int Next();  // the record to show, or 0
  bool CanBack() const { return !back_.empty(); }
  bool CanNext() const { return !forward_.empty(); }
  int Current() const { return current_; }
  void Reset();

 private:
  int current_ = 0;
  std::vector<int> back_, forward_;
};

}  // namespace kv
