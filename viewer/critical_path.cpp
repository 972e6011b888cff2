#include "viewer/critical_path.h"

namespace kv {

CriticalPath FindCriticalPath(const RunModel& model, int record) {
  CriticalPath path;
  if (record == 0 || !model.IsRecord(record) || model.Record(record).anzcalling == 0) return path;
  path.records.push_back(record);
  for (int i = 1;; ++i) {
    // Callee lists are sorted by time, so the first entry is the most expensive.
    int next = model.Callees(model.Record(path.records.back()))[0].nr;
    if (!model.IsRecord(next)) next = kUnknownProc;
    path.records.push_back(next);
    if (model.Record(next).anzcalling == 0) break;
    if (i == kCriticalPathNodes - 1) {
      path.continues = true;
      break;
    }
  }
  return path;
}

}  // namespace kv
