#pragma once
// Shared by the viewer tests: fixture paths, a notifier that records, and a
// load with fixed English separators.
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"
#include "viewer/result_loader.h"

namespace kv::testing {

inline std::string DataFile(const std::string& name) {
  return std::string(KV_TEST_DATA_DIR) + "/" + name;
}

struct RecordingNotifier : LoadNotifier {
  std::vector<std::string> progress, messages;
  int timeStampWarnings = 0;
  void Progress(std::string_view text) override { progress.emplace_back(text); }
  void Message(std::string_view text) override { messages.emplace_back(text); }
  void TimeStampWarning() override { ++timeStampWarnings; }
};

// A model set up as a fresh viewer start: English separators, automatic units.
inline void PrepareModel(RunModel& model, const std::string& resultFile) {
  model.settings.FDateiPfad = resultFile;
  model.fmt.number = NumberFormat{",", ".", "\3"};
  model.fmt.percentSeparator = ".";
  model.minPass = model.maxPass = 0;
}

// Loads run `run` of `resultFile` as a first load; returns the result code.
inline int LoadFirst(RunModel& model, RecordingNotifier& notifier, const std::string& resultFile,
                     int run = 1, bool cycleMode = false) {
  PrepareModel(model, resultFile);
  return LoadRun(model, notifier, run, cycleMode, true, false);
}

// Unit, class and method of records 1..N, joined by '.' — for order checks.
inline std::vector<std::string> Names(const RunModel& model, int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) {
    const TMessDaten& r = model.Record(i);
    out.push_back(r.Text(ColUnit) + "." + r.Text(ColClass) + "." + r.Text(ColMethod));
  }
  return out;
}

// Column 3 (method) of the data rows of a grid.
inline std::vector<std::string> Column(const ResultGrid& grid, int column) {
  std::vector<std::string> out;
  for (int r = 1; r < grid.RowCount(); ++r) out.push_back(grid.rows[r][column]);
  return out;
}

}  // namespace kv::testing
