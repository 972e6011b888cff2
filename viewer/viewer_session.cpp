/*
 * Starts the viewer on a result file and steps it between runs, always through LoadRun on the
 * shared RunModel. LadeDetails resets the model from a ViewRequest and comes first. DoPrevious,
 * DoNext and RunNr then set aktpass and reload through Navigate, which updates the previous and
 * next switches after each successful load.
 */
#include "viewer/viewer_session.h"

#include "viewer/details_table.h"
#include "viewer/load_texts.h"
#include "viewer/result_loader.h"

namespace kv {

std::optional<std::string> CheckEmulationValues(double otherIndex, double otherMhz) {
  // The comparisons are negated so that a NaN also fails; the index is checked before the clock
  // rate.
  if (!(otherIndex >= 1)) return Localised(load_text::kWrongIndex);
  if (!(otherMhz >= 60)) return Localised(load_text::kWrongSpeed);
  return std::nullopt;
}

std::string LoadFailureMessage(int code) {
  using namespace load_text;
  switch (code) {
    case -6:
      return Localised(kOpenedByTestee);
    case -4:
      return Localised(kOldVersion);
    case -3:
      return Localised(kHistoryError);
    case -2:
      // The parts one after another, a blank line between them but before the last.
      return Localised(kFileEmpty[0]) + "\n\n" + Localised(kFileEmpty[1]) + "\n\n" + Localised(kFileEmpty[2]) +
             "\n\n" + Localised(kFileEmpty[3]) + "\n\n" + Localised(kFileEmpty[4]) + "\n" +
             Localised(kFileEmpty[5]);
    // Any other code, including -1 and -5, gets the file-access message.
    default:
      return Localised(kFileAccess);
  }
}

std::string StillStoringMessage() {
  return Localised(load_text::kStillStoring1) + "\n" + Localised(load_text::kStillStoring2);
}

int ViewerSession::LadeDetails(const ViewRequest& request) {
  LoadSettings& s = model.settings;
  s.CorrConst = request.otherIndex;
  s.CorrMHZ = request.otherMhz;
  s.emulationFactor = 0;
  if (s.CorrConst != 0 || s.CorrMHZ != 0) {
    saveHistoryEnabled = false;
    // Example: an other index of 200 over a local index of 100 gives factor 2, while a local index
    // of zero, or one equal to the other, leaves the factor at 0. Any correction value turns
    // history saving off.
    if (request.localIndex != 0 && s.CorrConst != 0 && s.CorrConst != request.localIndex) {
      s.emulationFactor = s.CorrConst / request.localIndex;
    }
  } else {
    saveHistoryEnabled = true;
  }
  model.minPass = model.maxPass = 0;
  model.aktpass = 1;
  model.runMhz = 1;
  s.ignoriere = request.thresholdMicros;
  s.NamensFilter = request.nameFilter;
  model.fmt.options.cycleMode = request.cycleMode;
  cycleMode_ = request.cycleMode;
  previousEnabled = false;
  callGraph.Reset();
  int code = LoadRun(model, *notifier_, model.aktpass, request.cycleMode, true, false);
  // This is read after the load, since the pass numbers were reset to 0 and 1 just above.
  nextEnabled = model.aktpass < model.maxPass;
  return code;
}

int ViewerSession::Navigate(bool backwards) {
  const int remembered = model.sortCode;
  callGraph.Reset();
  int code = LoadRun(model, *notifier_, model.aktpass, cycleMode_, false, backwards);
  if (code >= 0) {
    previousEnabled = model.minPass < model.aktpass;
    nextEnabled = model.aktpass < model.maxPass;
    // The change sorts need history data of the run left; they are not carried over.
    if (remembered != kSortByChange && remembered != kSortByChildChange) model.sortCode = remembered;
  }
  return code;
}

int ViewerSession::DoPrevious() {
  --model.aktpass;
  return Navigate(true);
}

int ViewerSession::DoNext() {
  ++model.aktpass;
  return Navigate(false);
}

int ViewerSession::RunNr(int run) {
  run = std::max(run, model.minPass);
  run = std::min(run, model.maxPass);
  // Example: with runs 3 to 7, a typed 1 loads run 3 with previous off, and a typed 9 loads run 7.
  if (run <= model.minPass) previousEnabled = false;
  model.aktpass = run;
  return Navigate(false);
}

}  // namespace kv
