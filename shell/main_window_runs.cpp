// The main window's runs: Instrument, Instrument for post mortem and Clean
// run the core's project run on a worker thread and report to the log window.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "common/ini_file.h"
#include "common/message_box.h"
#include "common/run_texts.h"
#include "common/translate.h"
#include "instrumenter/run_exit_status.h"
#include "instrumenter/run_setup.h"
#include "platform/settings_store.h"
#include "project/installed_ide_context.h"
#include "project/project_file_reading.h"
#include "shell/act_form.h"
#include "shell/log_window.h"
#include "shell/main_window.h"
#include "shell/warning_windows.h"
#include "shell/window_run_log.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/view_form.h"
#include "viewer/viewer_session.h"

namespace kv::shell {
namespace {

namespace fs = std::filesystem;

}  // namespace

void TZantrovel::Instrument() { StartRun(RunMode::Profiling); }
void TZantrovel::InstrumentPostMortem() { StartRun(RunMode::PostMortem); }
void TZantrovel::Clean() { StartRun(RunMode::Cleaning); }

// Yes continues at once; No asks again whether to continue without a backup; any other answer
// cancels.
bool TZantrovel::AskBackupQuestion() {
  const int answer = warnings_->AskBackup();
  if (answer == kAnswerYes) return true;
  if (answer != kAnswerNo) return false;
  return ShowMessageBox(Localised(run_text::kReallyContinue), kButtonsYesNo, kIconWarning) == kAnswerYes;
}

void TZantrovel::StartRun(RunMode mode) {
  if (Running()) return;
  if (!HasProject()) {
    ShowMessageBox(T("MsgBox11").toStdString(), kButtonsOk, kIconNone);
    return;
  }
  // The IDE may have saved the project since it was read. The sources are
  // read as fpc sees them: its answer is waited for (within its time-out).
  ReadProject(false, 3 * kCompilerAnswerMs);
  // For Free Pascal, a missing output directory is created inside the project where possible, and
  // the new read recomputes noExeDir.
  if (mode != RunMode::Cleaning && read_.warnings.noExeDir && ReadsAsFreePascal(projectFile_, false) &&
      CreateOutputDirInsideProject(read_.settings)) {
    ReadProject(false);
  }
  // The worker gets its own copy, so reads of read_ on the window's thread cannot change what it
  // uses.
  const ProjectSettings settings = read_.settings;
  // A run started by HandleMessage skips the backup question.
  const bool fromIde = pendingMessage_ != 0;
  if (read_.warnings.noExeDir && mode == RunMode::Profiling) {
    // The runtime and the procedure list go into the output directory: it must be there.
    ShowMessageBox(Localised(run_text::kNoExeDir) + "\n" + Localised(run_text::kCreatedByCompilation), kButtonsOk,
                   kIconWarning);
    return;
  }
  if (mode != RunMode::Cleaning && !fromIde && !AskBackupQuestion()) return;

  ProjectRunOptions options;
  options.supportDir = env_.supportDir;
  InstrumentOptions& instrument = options.instrument;
  TakeProjectSettings(settings, instrument);
  instrument.keepFileDates = On(Option::KeepTime);
  instrument.processWriteProtected = On(Option::Protect);
  instrument.localProcedures = On(Option::Local);
  instrument.initializationFinalization = On(Option::Ini);
  instrument.assembler = On(Option::Assembler);
  instrument.permitOptimisation = On(Option::PermOpt);
  instrument.traceLines = mode == RunMode::PostMortem && On(Option::Trace);
  options.showLog = On(Option::ShowLog);
  // Packages never apply to Free Pascal, or to a version code without that option.
  options.packages = On(Option::Pack) && HasPackagesOption(settings.versionCode) && !settings.freePascal.used;
  options.multipleProjects = On(Option::AllDpr);
  options.profileLibraryPath = On(Option::Lib);
  options.countInherited = On(Option::Inh);
  options.threads = On(Option::Thread);
  options.unhandledOnly = mode == RunMode::PostMortem && On(Option::Unhandled);
  options.mainThreadOnly = On(Option::MainThread);
  options.minMax = On(Option::MinMax);
  options.deactivate = On(Option::Deact);
  options.onTop = On(Option::OnTop);
  options.noOnlineWindow = On(Option::NoOnOp);
  options.backup = On(Option::BackUp);
  options.callGraph = On(Option::Generate);
  // Same coding as AUTOSTART in the run options file: API 0, automatic 1, events 2.
  options.autostart = apiBut_->isChecked() ? 0 : eventBut_->isChecked() ? 2 : 1;
  options.deleteResults = On(Option::DelRes);
  options.deleteHistory = On(Option::DelHst);
  options.deleteSystemFiles = On(Option::DelSys);

  const RunDirectoryRequest directories =
      RunDirectoriesFor(ide_, settings, options, findChild<QLineEdit*>("ExPfad")->text().toStdString(),
                        store_.Read(setting::kGlobalExclusions));

  logForm_->StartRun();
  WindowRunLog* log = &logForm_->RunLog();
  status_->setText(" " + T(mode == RunMode::Cleaning ? "StatusBar2" : "StatusBar1"));
  gauge_->setRange(0, 1);
  gauge_->setValue(0);
  // The outcome is shared: the worker writes it, and the finished handler reads it once the thread
  // has ended.
  auto outcome = std::make_shared<ProjectRunOutcome>();
  const int code = settings.versionCode;
  worker_ = QThread::create([this, mode, settings, directories, options, log, outcome, code] {
    // The macro environment is built on the worker thread, and its undefined-macro lines go into
    // the run log.
    const MacroEnvironment env = MacroEnvironmentFor(ide_, code, [log](std::string_view line) { log->AddLine(line); });
    *outcome = RunProject(mode, settings, directories, env, options, *log);
  });
  worker_->setObjectName("ProjectRun");
  // With this as context, the handler runs on the window's thread. worker_ is cleared before
  // RunDone, and the thread object is deleted later by Qt.
  connect(worker_, &QThread::finished, this, [this, mode, outcome] {
    worker_->deleteLater();
    worker_ = nullptr;
    RunDone(mode, *outcome);
  });
  worker_->start();
}

void TZantrovel::RunDone(RunMode mode, const ProjectRunOutcome& outcome) {
  // The run is over: the bar goes back to its start.
  gauge_->setRange(0, 1);
  gauge_->setValue(0);
  const WindowRunLog& log = logForm_->RunLog();
  if (!outcome.status.empty()) status_->setText(" " + QString::fromStdString(outcome.status));
  // Read again so the window shows what the run changed on disk.
  ReadProject(false);
  if (mode == RunMode::Cleaning && pendingExclusions_) {
    findChild<QLineEdit*>("ExPfad")->setText(QString::fromStdString(*pendingExclusions_));
    WriteRunOption("EXCLUDE", *pendingExclusions_, false);
    pendingExclusions_.reset();
  }
  if (outcome.busy) {
    // Nothing was done: the user waits for the other run, or ends it, before trying again.
    ShowMessageBox(Localised(run_text::kProjectBusy) + "\n" + outcome.holder, kButtonsOk, kIconWarning);
  }
  // An error ending or any failure is reported together with the log's counts.
  emit RunEnded(RunExitStatus(log, outcome.endedOnError || !outcome.success));
  // A run started by the IDE ends the program: code 1 at once when the log has warnings, otherwise
  // 0 after the window is closed.
  if (pendingMessage_ == 1058 || pendingMessage_ == 1059) {
    pendingMessage_ = 0;
    // A heading warning ends the program at once, without storing settings.
    if (log.WarningCount() > 0) {
      emit EndProgram(1);
      return;
    }
    close();
    emit EndProgram(0);
    return;
  }
  if (mode == RunMode::Profiling && log.ErrorCount() == 0 && outcome.success) warnings_->ShowStartHint();
  // The new list carries the marks over from the old one; the user checks or
  // changes them now. A start by the IDE add-in leaves the choice for later.
  if (mode == RunMode::Profiling && outcome.success && eventBut_->isChecked() &&
      commandLineMode_ == CommandLineMode::None) {
    OpenActivatingMethods();
  }
}

std::string TZantrovel::ProcedureListPath() const {
  // An empty output directory gives an empty path, which callers treat as no list.
  return read_.settings.outputDir.empty() ? std::string() : read_.settings.outputDir + "/proflst.asc";
}

void TZantrovel::OpenActivatingMethods() {
  if (Running()) return;
  const std::string list = ProcedureListPath();
  std::error_code ec;
  if (list.empty() || !fs::is_regular_file(list, ec)) return;
  actForm_->Open(list, this);
}

// 1058 instruments, 1059 cleans, 1060 views results. pendingMessage_ is set before the run starts,
// so StartRun skips the backup question and RunDone ends the program.
void TZantrovel::HandleMessage(int message) {
  switch (message) {
    case 1058:
      pendingMessage_ = message;
      tabs_->setCurrentIndex(kTabProfiling);
      Instrument();
      break;
    case 1059:
      pendingMessage_ = message;
      tabs_->setCurrentIndex(kTabClean);
      Clean();
      break;
    case 1060:
      tabs_->setCurrentIndex(kTabView);
      ViewResults();
      break;
    default:
      break;
  }
  // A command that could not start leaves nothing pending.
  if (!Running() && (message == 1058 || message == 1059) && pendingMessage_ != 0) {
    pendingMessage_ = 0;
    emit EndProgram(2);
  }
}

void TZantrovel::OpenGuide() {
  const bool german = ProgramTranslator().GermanGuide();
  const bool wide = platBut_->currentIndex() == 1;
  // For example, 64-bit with a German guide gives "GuideZV64DE.pdf" in the program directory.
  const std::string name = std::string("GuideZV") + (wide ? "64" : "") + (german ? "DE" : "") + ".pdf";
  const fs::path guide = fs::path(env_.programDir) / name;
  std::error_code ec;
  if (!fs::is_regular_file(guide, ec)) {
    ShowMessageBox(T("MsgBox12").toStdString() + " " + guide.string(), kButtonsOk,
                   kIconWarning);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(guide.string())));
}

void TZantrovel::ViewResults() {
  if (resultsFile_.empty()) {
    status_->setText(" " + T("StatusBar4"));
    return;
  }
  QPushButton* view = Button("ViewIt");
  view->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ui::ViewerStart start;
  start.resultFile = resultsFile_;
  start.historyFile = labHistory_->text().trimmed().toStdString();
  start.compareHistory = doHist_->isChecked();
  const bool cycles = vCycleBut_->isChecked();
  start.display.cycleMode = cycles;
  start.display.unitMode =
      fTimeBut_->isChecked() ? static_cast<TimeUnitMode>(resUnits_->currentIndex() + 1) : TimeUnitMode::Automatic;
  start.display.decimals = decimals_->currentIndex();
  start.request.cycleMode = cycles;
  // The other machine's index and speed are sent only while the choice is both checked and
  // enabled.
  if (emuCheck_->isChecked() && emuCheck_->isEnabled()) {
    start.request.otherIndex = emuIndex_->value();
    start.request.otherMhz = emuSpeed_->value();
    start.request.localIndex = store_.Read(setting::kLocalIndex);
  }
  if (checkExclude_->isChecked()) {
    constexpr double kThresholds[] = {1, 10, 100, 1000};
    // The index is clamped to 0 to 3, e.g. index 2 gives a threshold of 100 microseconds.
    start.request.thresholdMicros = kThresholds[std::clamp(excludeChoice_->currentIndex(), 0, 3)];
  }
  const int code = ui::OpenViewer(Viewer(), start);
  QApplication::restoreOverrideCursor();
  view->setEnabled(true);
  // A negative code means the viewer could not load, and its message goes to the status line.
  if (code < 0) status_->setText(" " + QString::fromStdString(LoadFailureMessage(code)));
}

}  // namespace kv::shell
