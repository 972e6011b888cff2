#pragma once
// Test builds can stop the program at any step of a file rewrite, so tests
// show that a kill at each step is recovered: KORVANTIS_FAULT_AT=n kills the
// process (SIGKILL, as a crash would) when it reaches the n-th step, and
// KORVANTIS_FAULT_LIST=1 names every step on stderr as it passes. Builds
// without KV_FAULT_INJECTION (every release build) have no such steps.
#ifdef KV_FAULT_INJECTION
namespace kv {
void FaultPoint(const char* step);
}  // namespace kv
#define KV_FAULT_POINT(step) ::kv::FaultPoint(step)
#else
#define KV_FAULT_POINT(step) ((void)0)
#endif
