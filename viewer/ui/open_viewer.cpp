/*
 * Starts the viewer on one result file. The emulation values are checked first, then a
 * cross-process reading lock is taken, the form's run settings and number format are filled from
 * the start values, and the form is shown before the details are loaded. Each failure path shows a
 * message through the form's dialogs and returns a load code, and some of them also hide the form.
 * The second overload creates a self-deleting form, optionally bound to a settings store, and runs
 * the first overload with default start values.
 */
#include "viewer/ui/open_viewer.h"

#include <exception>
#include <filesystem>

#include <QApplication>

#include "platform/cross_process_lock.h"
#include "viewer/result_loader.h"
#include "viewer/ui/view_form.h"

namespace kv::ui {

namespace {

// The result file's name with its last three characters replaced.
QString WithEnding(const std::filesystem::path& file, const char* ending) {
  // The name is chopped by at most its own length, so names shorter than three characters do not
  // break. For example, "run.txt" becomes "run." and then "run.csv".
  QString name = QString::fromStdString(file.filename().string());
  name.chop(std::min<qsizetype>(3, name.size()));
  return name + QString::fromUtf8(ending);
}

}  // namespace

int OpenViewer(TViewForm& form, const ViewerStart& start) {
  auto message = [&](const std::string& text) {
    form.Dialogs().message(QStringLiteral("Zantrovel"), QString::fromStdString(text));
  };
  // The check runs only when either emulation value is set. When both are zero it is skipped.
  if (start.request.otherIndex != 0 || start.request.otherMhz != 0) {
    if (auto problem = CheckEmulationValues(start.request.otherIndex, start.request.otherMhz)) {
      message(*problem);
      return kLoadFileError;
    }
  }
  // Held while the files are read, so that a profiled program waits with its next run.
  const CrossProcessLock resultsLock(kLoadLockTimeoutMs, LockUse::Reading);
  if (resultsLock.Busy()) {
    message(StillStoringMessage());
    return kLoadHeaderLocked;
  }
  const std::filesystem::path resultFile = std::filesystem::absolute(start.resultFile);
  // A file gone since it was chosen is a file error, not a run still being written.
  std::error_code ec;
  // Passing ec keeps is_regular_file from throwing. A filesystem error then counts as a missing
  // file.
  if (!std::filesystem::is_regular_file(resultFile, ec)) {
    message(LoadFailureMessage(kLoadFileError));
    form.hide();
    return kLoadFileError;
  }
  RunModel& m = form.Session().model;
  m.settings.FDateiPfad = resultFile.string();
  // The history path is made absolute only when one is given. Comparing needs both a file and the
  // flag.
  m.settings.FHistoryPfad =
      start.historyFile.empty() ? std::string() : std::filesystem::absolute(start.historyFile).string();
  m.settings.FHistoryBearb = !start.historyFile.empty() && start.compareHistory;
  m.fmt.options = start.display;
  m.fmt.number = NumberFormat::FromEnvironment();
  // The percent separator follows the environment's decimal separator.
  m.fmt.percentSeparator = m.fmt.number.decimal;
  form.historyBase = QString::fromStdString(resultFile.parent_path().string());
  form.exportDefault = WithEnding(resultFile, "csv");
  form.historyDefault = WithEnding(resultFile, "hst");

  form.ApplyPlacement();
  form.show();
  // Lets the shown window paint before the load runs.
  QApplication::processEvents();
  int code = kLoadFileError;
  // An exception from the load is shown together with the result file's path, the form is hidden,
  // and the file error code is returned.
  try {
    code = form.LadeDetails(start.request);
  } catch (const std::exception& e) {
    form.Dialogs().message(
        QStringLiteral("Zantrovel - Exception in viewer"),
        QStringLiteral("The viewer failed on this run (%1).\nPlease send the result file and its "
                       ".tx2 and .tx3 companions to the Korvantis developers for analysis:\n%2")
            .arg(QString::fromUtf8(e.what()), QString::fromStdString(m.settings.FDateiPfad)));
    form.hide();
    return kLoadFileError;
  }
  // Codes below zero are failures; any other code is returned unchanged.
  if (code < 0) {
    message(LoadFailureMessage(code));
    form.hide();
  }
  return code;
}

TViewForm* OpenViewer(const std::string& resultFile, SettingsStore* store) {
  auto* form = new TViewForm();
  // Qt deletes the form when it is closed, so the returned pointer must not be deleted by the
  // caller. The form is returned even when the load failed and it was hidden.
  form->setAttribute(Qt::WA_DeleteOnClose);
  if (store) form->UseSettings(*store);
  ViewerStart start;
  start.resultFile = resultFile;
  OpenViewer(*form, start);
  return form;
}

}  // namespace kv::ui
