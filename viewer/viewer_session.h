#pragma once
// The viewer's start on a result file and its stepping from run to run.
#include <optional>
#include <string>

#include "viewer/call_graph.h"
#include "viewer/run_model.h"

namespace kv {

// What "Load and View" passes on, after its checks.
struct ViewRequest {
  bool cycleMode = false;
  bool nameFilter = false;
  double otherMhz = 0;         // emulated computer's clock rate (0 = off)
  double localIndex = 0;       // this computer's speed index (setting LOCALINDEX)
  double otherIndex = 0;       // emulated computer's speed index (0 = off)
  double thresholdMicros = 0;  // exclusion threshold (0 = off)
};

// The emulation values are checked before anything loads: the message, or none.
std::optional<std::string> CheckEmulationValues(double otherIndex, double otherMhz);

// The message for a failed "Load and View".
std::string LoadFailureMessage(int code);

// "Load and View" holds the lock around result files while it reads, so that a
// profiled program does not write a run meanwhile; it waits this long for a
// program that is writing, then gives up with the message.
inline constexpr int kLoadLockTimeoutMs = 3000;
std::string StillStoringMessage();

class ViewerSession {
 public:
  RunModel model;
  CallGraphHistory callGraph;
  bool previousEnabled = false;
  bool nextEnabled = false;
  bool saveHistoryEnabled = true;

  // Loads the first run that exists (LadeDetails). Returns the result code.
  int LadeDetails(const ViewRequest& request);
  // Run navigation; each keeps the Details sort of the run left.
  int DoPrevious();
  int DoNext();
  // A typed run number, kept within the runs that exist.
  int RunNr(int run);

  // Where progress texts and messages go (nowhere by default).
  void SetNotifier(LoadNotifier& notifier) { notifier_ = &notifier; }

 private:
  LoadNotifier silent_;
  LoadNotifier* notifier_ = &silent_;
  bool cycleMode_ = false;  // as requested; a run without clock rate forces it once
  int Navigate(bool backwards);
};

}  // namespace kv
