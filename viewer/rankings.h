#pragma once
// The ranking pages of a load (largest RT-Sum, most calls, largest RT-Sum *,
// class and unit sums) and the start points, filled into the model's grids.
#include <vector>

#include "viewer/run_model.h"

namespace kv {

// Sorts the model's index for a ranking: ascending by the key (RT-Sum, Calls
// then RT-Sum, RT-Sum *), from the identity. The ranking reads it from the end.
enum class RankingKey { RTSum, Calls, RTSumChild };
void SortIndexForRanking(RunModel& model, RankingKey key);

// Unit and class sums, then the three method rankings, from records 1..N.
void FillRankings(RunModel& model);

// Methods nobody measured called, largest RT-Sum * first (needs call-graph data).
void FillStartPoints(RunModel& model);

}  // namespace kv
