#pragma once
// Loads one measurement run from the result files into a RunModel.
#include <cstddef>
#include <string>

#include "common/line_reader.h"

#include "viewer/run_model.h"

namespace kv {

// Result codes of LoadRun.
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadFileError = -1;       // unreadable, malformed line, .tx3 missing
inline constexpr int kLoadEmpty = -2;           // .tx2 empty or short, run not found
inline constexpr int kLoadHistoryError = -3;    // history file malformed
inline constexpr int kLoadOldVersion = -4;      // header flags, or no call-graph part
inline constexpr int kLoadHeaderLocked = -6;    // .tx2 cannot be opened

// The longest line of a result file that is read: a routine line holds three
// names and at most 118 numbers, a header line a comment; a megabyte is far
// beyond anything the runtime writes, and bounds the memory a damaged or
// foreign file can take.
inline constexpr std::size_t kMaxResultLineBytes = std::size_t{1} << 20;

// Result files are read only when they are regular files (a FIFO would block
// the load, a device never ends), line by line, each line bounded.
inline constexpr LineLimits kResultFileLimits{true, kMaxResultLineBytes};

// The status text of a result file that could not be read to its end.
std::string ReadFailureText(const std::string& path, const LineFileReader& file);

// Reads run `requested` (or the next one that exists: the previous one when
// `backwards`) of model.settings.FDateiPfad with its .tx2, .tx3 and .nev
// siblings. On return `requested` holds the run loaded. `firstLoad` clears the
// flags that keep the thread and time-stamp warnings to one per viewer start.
// Returns one of the codes above, also kept in model.dateianzeige.
int LoadRun(RunModel& model, LoadNotifier& notifier, int& requested, bool cycleMode,
            bool firstLoad, bool backwards);

// The status panel text of a failed load.
std::string LoadErrorPanelText(int code);

// "Name.tx3" etc.: the result file with its last character replaced.
std::string SiblingFile(const std::string& resultFile, const std::string& newEnding);

}  // namespace kv
