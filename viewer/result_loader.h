#pragma once
// Loads one measurement run from the result files into a RunModel.
#include <string>

#include "viewer/run_model.h"

namespace kv {

// Result codes of LoadRun.
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadFileError = -1;       // unreadable, malformed line, .tx3 missing
inline constexpr int kLoadEmpty = -2;           // .tx2 empty or short, run not found
inline constexpr int kLoadHistoryError = -3;    // history file malformed
inline constexpr int kLoadOldVersion = -4;      // header flags, or no call-graph part
inline constexpr int kLoadHeaderLocked = -6;    // .tx2 cannot be opened

// Reads run `requested` (or the next one that exists: the previous one when
// `backwards`) of model.settings.FDateiPfad with its .tx2, .tx3 and .nev
// siblings. On return `requested` holds the run loaded. `firstLoad` clears the
// flags that keep the thread and time-stamp warnings to one per viewer start.
// Returns one of the codes above, also kept in model.dateianzeige.
int LoadRun(RunModel& model, LoadNotifier& notifier, int& requested, bool cycleMode,
            bool firstLoad, bool backwards);

// The status panel text of a failed load.
std::string LoadErrorPanelText(const RunModel& model, int code);

// "Name.tx3" etc.: the result file with its last character replaced.
std::string SiblingFile(const std::string& resultFile, const std::string& newEnding);

}  // namespace kv
