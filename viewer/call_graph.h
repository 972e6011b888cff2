#pragma once
// What the call-graph window shows for one method: the method's Details row in
// the middle, its callers above and its callees below with calls and times, and
// the back/forward history of shown methods.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/int_queue.h"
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
  // A 16th entry folds the rest: the number of methods folded and their time.
  bool folded = false;
  std::string foldedCount, foldedTime;
  std::string overflow;  // the folded entry's text in English, or empty
  bool busLink = false;  // any node at all
};

// "+ <count> other procedures with <time>", in cycle mode followed by
// " Cycles", with the two words given (a window passes them translated);
// empty when nothing was folded.
std::string OverflowText(const CallGraphSide& side, bool cycleMode,
                         std::string_view otherProceduresWith = "other procedures with",
                         std::string_view cycles = "Cycles");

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
  bool CanBack() const { return back_.GetCount() > 0; }
  bool CanNext() const { return forward_.GetCount() > 0; }
  int Current() const { return current_; }
  void Reset();

 private:
  int current_ = 0;
  TIntQueue back_, forward_;  // used as stacks
};

}  // namespace kv
