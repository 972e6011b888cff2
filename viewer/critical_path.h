#pragma once
// The chain from a method through its most expensive callee, that callee's most
// expensive callee, and so on: where the method's time goes.
#include <vector>

#include "viewer/run_model.h"

namespace kv {

inline constexpr int kCriticalPathNodes = 10;

struct CriticalPath {
  std::vector<int> records;  // empty: nothing to show (the method calls nothing)
  bool continues = false;    // cut at ten nodes: "etc., etc., etc."
};

CriticalPath FindCriticalPath(const RunModel& model, int record);

}  // namespace kv
