/*
 * Builds what the call-graph window shows for one record: the method's Details row, then a side
 * for its callers and a side for its callees. BuildSide turns each list entry into a node with a
 * slot, style and texts, and an entry at kFoldedEntry becomes a summary of the rest.
 * CallGraphHistory keeps back and forward stacks of record numbers around the current one.
 */
#include "viewer/call_graph.h"

#include "viewer/details_table.h"

namespace kv {

namespace {

CallGraphSide BuildSide(const RunModel& model, std::span<const TCallEntry> list, bool callers) {
  const int count = static_cast<int>(list.size());
  CallGraphSide side;
  // An even number of nodes leaves the centre slot empty, so they sit symmetrically.
  const int offset = (count % 2 == 1 || count == kCallListSize) ? 0 : 1;
  side.busLink = count > 0;
  // At most kFoldedEntry nodes are drawn; a later entry is summarised, not drawn.
  for (int i = 0; i < std::min(count, kFoldedEntry); ++i) {
    const TCallEntry& e = list[i];
    CallGraphNode node;
    node.slot = i + offset;
    // Numbers that are not records map to the kUnknownProc placeholder so the texts below can
    // still be read.
    node.record = model.IsRecord(e.nr) ? e.nr : kUnknownProc;
    const TMessDaten& r = model.Record(node.record);
    node.unit = r.Text(ColUnit);
    node.klass = r.Text(ColClass);
    node.method = r.Text(ColMethod);
    node.recursive = r.RekAufruf;
    // The first entry of a list gets the strong style, every later one the slow style.
    if (i == 0) {
      node.style = callers ? TShapeStil::stCaller : TShapeStil::stCalled;
    } else {
      node.style = callers ? TShapeStil::stSlowCaller : TShapeStil::stSlowCalled;
    }
    node.callsText = std::to_string(e.calls);
    node.timeText = model.fmt.Time(static_cast<double>(e.time));
    node.hint = node.unit.empty() || node.unit.front() != '-';
    side.nodes.push_back(std::move(node));
  }
  // The entry at index kFoldedEntry holds the count and time of everything folded.
  if (count > kFoldedEntry) {
    const TCallEntry& folded = list[kFoldedEntry];
    side.folded = true;
    side.foldedCount = std::to_string(folded.calls);
    side.foldedTime = model.fmt.Time(static_cast<double>(folded.time));
    // The stored text uses the English default words.
    side.overflow = OverflowText(side, model.fmt.options.cycleMode);
  }
  return side;
}

}  // namespace

std::string OverflowText(const CallGraphSide& side, bool cycleMode,
                         std::string_view otherProceduresWith, std::string_view cycles) {
  if (!side.folded) return {};
  // Example: count 12 and time "3.000 ms" give "+ 12 other procedures with 3.000 ms"; cycle mode
  // appends " Cycles".
  std::string text = "+ " + side.foldedCount + " " + std::string(otherProceduresWith) + " " +
                     side.foldedTime;
  if (cycleMode) text += " " + std::string(cycles);
  return text;
}

CallGraphView BuildCallGraph(const RunModel& model, int record) {
  CallGraphView view;
  // An invalid record yields an empty view with record 0.
  if (!model.IsRecord(record)) return view;
  view.record = record;
  std::array<TCellStyle, kColumnCount> styles;
  FillMethodRow(model, record, view.middle, styles, false);
  const TMessDaten& r = model.Record(record);
  view.recursiveMark = r.RekAufruf;
  // In cycle mode the edge texts from fmt.Time are cycle counts, so the caption changes with them.
  view.timeCaption = model.fmt.options.cycleMode ? "Cycles:" : "Time:";
  view.callers = BuildSide(model, model.Callers(r), true);
  view.callees = BuildSide(model, model.Callees(r), false);
  return view;
}

void CallGraphHistory::Show(int record) {
  // No entry is pushed when nothing was shown yet (0) or the same record is shown again, so
  // repeated clicks add no duplicates. Example: Show(5) then Show(8) leaves back=[5] and current
  // 8.
  if (current_ != 0 && current_ != record) back_.InsertValue(current_);
  current_ = record;
}

int CallGraphHistory::Back() {
  if (!CanBack()) return 0;
  // Continuing the example: Back moves 8 to forward and returns 5; Next then pushes 5 back and
  // returns 8.
  forward_.InsertValue(current_);
  current_ = back_.GetValue();
  return current_;
}

int CallGraphHistory::Next() {
  if (!CanNext()) return 0;
  back_.InsertValue(current_);
  current_ = forward_.GetValue();
  return current_;
}

// Clears both stacks, so neither Back nor Next can act until Show is called again.
void CallGraphHistory::Reset() {
  current_ = 0;
  back_.DelQueue();
  forward_.DelQueue();
}

}  // namespace kv
