#pragma once
// History files (.hst): one line per method, "unit,class,method,calls,RT,RT*",
// numbers in cycles exactly as the result file had them.
#include <string>

#include "viewer/run_model.h"

namespace kv {

// Compares the loaded records with model.settings.FHistoryPfad (loader step).
// Returns 0, or -3 when a line is malformed. Sets HistoryVorh, the marks and the
// change slots; a file that does not exist is not compared.
int CompareWithHistory(RunModel& model);

// The save name: ".hst" appended unless the name already ends with it (any case).
std::string HistoryFileName(std::string chosen);

// Writes records 1..N in their current order. Returns 0 or an errno value.
int SaveHistory(const RunModel& model, const std::string& fileName);

}  // namespace kv
