#pragma once
// The speed index of this computer: how long a fixed CPU workload takes, in
// tenths of a millisecond (the best of a few tries), so that a slower
// computer has the larger index and the viewer scales times by the ratio of
// two indices.
namespace kv::tessaval {

// 1 to 10000.
int MeasureSpeedIndex();

}  // namespace kv::tessaval
