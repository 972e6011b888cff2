#pragma once
// Loads a run of the viewer's test data as a fresh viewer start does, with
// English separators, for the window tests.
#include <string>

#include <QtTest>

#include "viewer/result_loader.h"

namespace kv::testing {

inline std::string UiData(const std::string& name) {
  return std::string(KV_TEST_DATA_DIR) + "/" + name;
}

inline void LoadFixtureRun(RunModel& run, const std::string& file, bool cycleMode = false) {
  struct NullNotifier : LoadNotifier {};
  run.settings.FDateiPfad = UiData(file);
  run.fmt.number = NumberFormat{",", ".", "\3"};
  run.fmt.percentSeparator = ".";
  NullNotifier notifier;
  int requested = 1;
  QCOMPARE(LoadRun(run, notifier, requested, cycleMode, true, false), kLoadOk);
}

}  // namespace kv::testing
