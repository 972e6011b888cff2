#pragma once
// "Load and View": the checks before loading, the load into the viewer window
// and the messages of a failed load.
#include <string>

#include "viewer/viewer_session.h"

namespace kv {
class SettingsStore;
}

namespace kv::ui {

class TViewForm;

struct ViewerStart {
  std::string resultFile;
  std::string historyFile;      // empty: no history
  bool compareHistory = false;  // "Compare with history"
  DisplayOptions display;       // units and decimals ("View results" of the main window)
  ViewRequest request;          // its cycleMode decides over display.cycleMode
};

// Loads the first run of `start.resultFile` into `form` and shows it. Returns
// the loader's code; on failure (also when the results are still being
// written, or the emulation values are wrong) the message has been shown and
// the window hidden. The form stays usable either way.
int OpenViewer(TViewForm& form, const ViewerStart& start);

// The same for a result file with the default options, in a window of its own
// that deletes itself when closed; with `store`, the window's settings come
// from and go to it.
TViewForm* OpenViewer(const std::string& resultFile, SettingsStore* store = nullptr);

}  // namespace kv::ui
