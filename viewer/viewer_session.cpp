#include "viewer/viewer_session.h"

#include "viewer/details_table.h"
#include "viewer/result_loader.h"

namespace kv {

std::optional<std::string> CheckEmulationValues(double otherIndex, double otherMhz) {
  if (!(otherIndex >= 1)) return "Wrong value for OTHER computers speed index";
  if (!(otherMhz >= 60)) return "Wrong value for Speed";
  return std::nullopt;
}

std::string LoadFailureMessage(int code) {
  switch (code) {
    case -6:
      return "Result file opend by testee, try later!";
    case -4:
      return "Error, result file from version < 13.0";
    case -3:
      return "Error in History File";
    case -2:
      return "File empty !\n\nMeasurement not started ?\n\n\"Deact. methods consuming < 1 \xC2\xB5s\" "
             "checked ?\n\nNo method in main thread executed\n\nand \"Main thread only\" checked "
             "?\nWrite protection on exe-directory ?";
    default:
      return "Error at file access";
  }
}

int ViewerSession::LadeDetails(const ViewRequest& request) {
  LoadSettings& s = model.settings;
  s.CorrConst = request.otherIndex;
  s.CorrMHZ = request.otherMhz;
  s.emulationFactor = 0;
  if (s.CorrConst != 0 || s.CorrMHZ != 0) {
    saveHistoryEnabled = false;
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
  if (run <= model.minPass) previousEnabled = false;
  model.aktpass = run;
  return Navigate(false);
}

}  // namespace kv
