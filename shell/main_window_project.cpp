// The main window's project: choosing it, reading it for the chosen IDE
// version, showing its facts and warnings, and the tab types.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>
#include <utility>

#include "common/message_box.h"
#include "common/run_texts.h"
#include "platform/settings_store.h"
#include "project/installed_ide_context.h"
#include "project/project_file_reading.h"
#include "shell/excl_form.h"
#include "shell/main_window.h"
#include "shell/startup_settings.h"
#include "shell/true_label.h"

namespace kv::shell {
namespace {

namespace fs = std::filesystem;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// No project can be chosen during a run; the dialog starts in the current project's directory.
void TZantrovel::SelectProject() {
  if (Running()) return;
  const QString start = HasProject() ? Q(read_.settings.projectDir) : QString();
  const QString file = QFileDialog::getOpenFileName(this, T("SelButton"), start,
                                                    T("ProjectDia") +
                                                        " (*.dpr *.DPR *.lpi *.lpr *.pp *.p *.pas)");
  if (!file.isEmpty()) OpenProject(file.toStdString());
}

void TZantrovel::SelectResults() {
  const QString file = QFileDialog::getOpenFileName(this, T("SelButton2"),
                                                    Q(read_.settings.outputDir),
                                                    T("ResultDia") + " (*.txt)");
  if (file.isEmpty()) return;
  resultsFile_ = file.toStdString();
  // The results file is shown in the project field, which the View results tab uses for it.
  Field("LabProject")->setText(file);
  Button("ViewIt")->setEnabled(true);
}

// The path is made absolute and normalised before anything is stored, e.g. "src/../app.dpr" from
// /work becomes "/work/app.dpr". A path that is not a file, or not a project, only shows an error
// and leaves the current project as it was. configKeys_ belong to the old project, so they are
// reset, and the first read lets the new file decide its configuration.
void TZantrovel::OpenProject(const std::string& projectFile) {
  std::error_code ec;
  const fs::path path = fs::absolute(projectFile, ec).lexically_normal();
  if (!fs::is_regular_file(path, ec) || !IsProjectFile(path.string(), path.string())) {
    ShowMessageBox("Zantrovel: File does not exist", path.string(), kButtonsOk, kIconError);
    return;
  }
  projectFile_ = path.string();
  store_.Write(setting::kPath, path.parent_path().string());
  store_.Write(setting::kProject, RememberedProjectName(path.string()));
  configKeys_ = DprojConfigKeys{};
  ReadProject(true);
}

// Reads the project with the widgets' choices, then brings every dependent widget, field, option
// and warning up to date. compilerWaitMs limits how long a Free Pascal read waits for fpc.
void TZantrovel::ReadProject(bool firstRead, int compilerWaitMs) {
  const int code = VersionCode();
  QString undefined;
  std::string missingMode;
  if (HasProject()) {
    const bool freePascal = ReadsAsFreePascal(projectFile_, false);
    FreePascalProjectRequest fpc;
    fpc.projectFile = projectFile_;
    std::optional<FreePascalTarget> target;
    if (freePascal) {
      fpc.buildMode = BuildModeToRead(firstRead);
      target = CompilerTarget(compilerWaitMs);
    }
    ProjectRequest request = ProjectRequestFor(ide_, code, projectFile_);
    request.firstRead = firstRead;
    // checkedId is -1 while no button is checked; that is read as 0.
    request.configuration = std::max(0, configGroup_->checkedId());
    request.userConfigName = userEdit_->text().toStdString();
    request.platform64 = platBut_->currentIndex() == 1;
    request.classLibrary = rtlBut_->currentIndex();
    if (firstRead) request.commandLineConfig = commandLine_.configuration;
    // Only the last line reported for an undefined macro is kept, each one replacing the one
    // before.
    const MacroEnvironment env = MacroEnvironmentFor(ide_, code, [&undefined](std::string_view line) {
      undefined = QString::fromUtf8(line.data(), qsizetype(line.size()));
    });
    read_ = ReadProjectFile(freePascal, fpc, request, configKeys_, env, target);
    // Reading again without a mode makes the reader take the project's active one. Only if that
    // second read succeeds does it replace the failed one, and the asked-for name goes to the
    // status line.
    if (freePascal && !read_.error.empty() && !fpc.buildMode.empty()) {
      // A mode the project does not have (any more): its active one, and the user is told.
      const std::string asked = std::exchange(fpc.buildMode, std::string());
      ProjectReadResult active = ReadProjectFile(freePascal, fpc, request, configKeys_, env, target);
      if (active.error.empty()) {
        missingMode = asked;
        read_ = std::move(active);
      }
    }
    // This also takes on the fallback mode, so later reads keep using it.
    if (freePascal) buildMode_ = read_.settings.freePascal.buildMode;
    MarkRunOptionsFile(read_.settings);
  } else {
    read_ = ProjectReadResult{};
    read_.settings.versionCode = code;
    read_.warnings.noSelect = true;
  }
  const ProjectSettings& s = read_.settings;
  // The file decides configuration, platform and class library when it is there.
  if (HasProject() && firstRead) {
    if (QAbstractButton* b = configGroup_->button(s.configuration)) b->setChecked(true);
    if (s.configuration == kConfigUser) userEdit_->setText(Q(s.userConfigName));
    platBut_->setCurrentIndex(s.platform64 ? 1 : 0);
    rtlBut_->setCurrentIndex(s.classLibrary == 1 ? 1 : 0);
  }
  // Configurations are shown from version code 9 on, and the user configuration from 10 on.
  for (QAbstractButton* b : configGroup_->buttons()) b->setVisible(code >= 9);
  configGroup_->button(kConfigUser)->setVisible(code >= 10);
  userEdit_->setVisible(code >= 10);
  // These choices can be changed only when the project has no options file of its own.
  for (QAbstractButton* b : configGroup_->buttons()) b->setEnabled(read_.warnings.noOptionsFile);
  userEdit_->setEnabled(read_.warnings.noOptionsFile && configGroup_->checkedId() == kConfigUser);
  platBut_->setEnabled(HasPlatformChoice(code) && read_.warnings.noOptionsFile);
  const std::string_view second = SecondClassLibraryName(code);
  rtlBut_->setItemText(1, HasClassLibraryChoice(code) ? Q(std::string(second)) : "- - -");
  rtlBut_->setEnabled(HasClassLibraryChoice(code) && read_.warnings.noOptionsFile);
  if (!HasClassLibraryChoice(code)) rtlBut_->setCurrentIndex(0);
  Copy(Option::Pack)->setEnabled(HasPackagesOption(code));
  // Order matters: LoadProjectOptions needs the runOptionsFile just read, and UpdateWarnings ends
  // with ShowFreePascalChoices, which hides what was just made visible for Delphi.
  ShowProjectFields();
  LoadProjectOptions();
  UpdateWarnings();
  // Only one status is shown, in this order: read error, missing build mode, undefined macro, fpc
  // still asking.
  if (!read_.error.empty()) status_->setText(" " + Q(read_.error));
  else if (!missingMode.empty()) status_->setText(" " + T("BuildModeMissing") + " " + Q(missingMode));
  else if (!undefined.isEmpty()) status_->setText(" " + undefined);
  else if (FreePascalProject() && targetPending_) status_->setText(" " + T("FpcAsking"));
}

void TZantrovel::ShowProjectFields() {
  const ProjectSettings& s = read_.settings;
  auto set = [this](const char* name, const std::string& text) { findChild<QLineEdit*>(name)->setText(Q(text)); };
  if (tabType_ == 3) {
    Field("LabProject")->setText(Q(resultsFile_));
    return;
  }
  Field("LabProject")->setText(HasProject() ? Q(s.projectFile) : T("NoSelect"));
  set("AlleDefinitionen", tabType_ == 1 ? s.defines : "");
  set("AlleOptionen", tabType_ == 1 ? s.switchText : "");
  set("Suchpfad", s.searchPath);
  set("ExeAusgabe", tabType_ == 1 ? s.shownOutputDir : "");
  set("LibPfad", s.userLibraryPath);
  // While a project is open, each call replaces resultsFile_ with the project's own. A file picked
  // on the View results tab survives because the early return above keeps it.
  if (resultsFile_.empty() || HasProject()) resultsFile_ = s.resultsFile;
}

void TZantrovel::UpdateWarnings() {
  const ProjectWarnings& w = read_.warnings;
  const bool view = tabType_ == 3;
  const bool project = HasProject();
  auto label = [this](const char* name) { return findChild<TTrueLabel*>(name); };
  label("NoDof1")->setText(Q(MissingOptionsFileText(read_.settings.versionCode)));
  // A Lazarus user defines the symbol in the build mode, not in Delphi's options.
  const bool lazarus = !read_.settings.freePascal.lpiFile.empty();
  label("NoPro1")->setText(lazarus ? T("NoPro1Fpc") : Q(Localised(run_text::kNoProfileSymbol)));
  label("NoPro3")->setText(lazarus ? T("NoPro3Fpc") : Q(Localised(run_text::kNoProfileSymbol2)));
  const std::pair<const char*, bool> states[] = {
      {"NoSelect", w.noSelect || !project}, {"NoDof1", w.noOptionsFile},
      {"NoPro1", w.noProfileSymbol},        {"NoPro3", w.noProfileSymbol},
      {"NoExeDir", w.noExeDir},             {"UnknownLab", w.unknownUserConfig},
      {"UseRelease", w.useRelease}};
  for (const auto& [name, on] : states) label(name)->setEnabled(on && !view);
  // "any" is true when a warning is active or there is no project, and never on the View results
  // tab.
  const bool any = !view && (w.Any() || !project);
  label("WarnLab")->setEnabled(any);
  // With no warning and useRelease set, WarnLab is hidden and RecommLab takes its place.
  label("WarnLab")->setVisible(any || view || !w.useRelease);
  label("RecommLab")->setVisible(!any && !view && w.useRelease);
  for (const char* name : {"PreparePro", "PreparePomo", "InVaccinate"}) Button(name)->setEnabled(project);
  ShowFreePascalChoices();
}

void TZantrovel::TabChanged(int index) {
  // Tab index to type: View 3, Clean 2, Info keeps the current type, any other 1. The same type
  // returns early only once the window is created, so the first call always sets everything up.
  const int type = index == kTabView ? 3 : index == kTabClean ? 2 : index == kTabInfo ? tabType_ : 1;
  if (type == tabType_ && created_) return;
  tabType_ = type;
  const bool fields = type == 1;
  for (const char* name : {"AlleDefinitionen", "AlleOptionen", "ExeAusgabe", "LabDefines", "LabSwitches", "LabOutput"})
    findChild<QWidget*>(name)->setEnabled(fields);
  for (const char* name : {"Suchpfad", "LabSearch", "ExPfad", "LabExclude"})
    findChild<QWidget*>(name)->setEnabled(type != 3);
  findChild<QWidget*>("LibPfad")->setEnabled(type != 3 && On(Option::Lib));
  findChild<QWidget*>("LabLibrary")->setEnabled(type != 3);
  selectVersion_->setEnabled(type != 3 && versions_.Enabled());
  ApplyTabTexts();
  if (type == 3) {
    for (const char* name : {"AlleDefinitionen", "AlleOptionen", "Suchpfad", "ExeAusgabe", "LibPfad", "ExPfad"})
      findChild<QWidget*>(name)->setEnabled(false);
    ShowProjectFields();
    std::error_code ec;
    Button("ViewIt")->setEnabled(!resultsFile_.empty() && fs::is_regular_file(resultsFile_, ec));
  } else {
    // Reads are not made while the window is being created; only the fields are filled from what
    // was read.
    if (created_) ReadProject(false);
    else ShowProjectFields();
  }
  UpdateWarnings();
  status_->setText(" " + T("StatusBar"));
}

void TZantrovel::ApplyTabTexts() {
  Field("LabPfad")->setText(T(tabType_ == 3 ? "LabPath2" : "LabPath"));
  Button("SelButton")->setText(T(tabType_ == 3 ? "SelButton2" : "SelButton"));
}

// A different IDE version reads the project as if newly opened.
void TZantrovel::VersionChosen(int) {
  configKeys_ = DprojConfigKeys{};
  ReadProject(true);
}

void TZantrovel::OpenExclusions() {
  if (!HasProject() || Running() || tabType_ == 3) return;
  QLineEdit* exPfad = findChild<QLineEdit*>("ExPfad");
  ExclusionChoice choice = exclForm_->Choose(read_.settings.projectDir, read_.settings.searchPath,
                                             exPfad->text().toStdString());
  if (!choice.saved) return;
  // pendingExclusions_ is taken over by RunDone after the cleaning run ends, which writes it to
  // the field and the run options file.
  if (choice.cleanFirst) {
    // The sources are cleaned with the old exclusions; the new ones are
    // stored once that run is over.
    pendingExclusions_ = choice.excluded;
    Clean();
    return;
  }
  exPfad->setText(Q(choice.excluded));
  WriteRunOption("EXCLUDE", choice.excluded, false);
}

}  // namespace kv::shell
