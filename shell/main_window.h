#pragma once
// The main window: project and IDE version, the options of each tab, the
// commands that instrument, clean and view, the project's facts and warnings.
// It adapts the core's project model and run; a run works on a thread of its
// own and reports to the log window.
#include <QMainWindow>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "instrumenter/project_run.h"
#include "project/dproj_options.h"
#include "project/free_pascal_symbols.h"
#include "project/ide_lookup.h"
#include "project/project_settings.h"
#include "shell/option_table.h"
#include "shell/startup_settings.h"
#include "viewer/ui/window_texts.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QThread;

namespace kv {
class SettingsStore;
}

namespace kv::ui {
class TViewForm;
}

namespace kv::shell {

class FreePascalCompiler;
class TActForm;
class TLogForm;
class TTrueLabel;
class TExclForm;
class WarningWindows;

// Where the program finds its files and keeps its settings; tests point
// these at scratch directories.
struct ShellEnvironment {
  std::string programDir;  // language files, runtime files, guides, tessaval
  std::string winePrefix;  // the IDE installations
  std::string supportDir;  // runtime libraries and interface units for a run
};

class TZantrovel : public QMainWindow {
  Q_OBJECT
 public:
  TZantrovel(ShellEnvironment environment, SettingsStore& store, const StartupProject& project,
             const CommandLine& commandLine, QWidget* parent = nullptr);
  ~TZantrovel() override;

  // --- what tests and the single-instance server drive -------------------
  QCheckBox* Copy(Option option, int copy = 0) const;
  bool On(Option option) const;
  // A user's click on a copy of the option.
  void ClickOption(Option option, int copy = 0);
  QTabWidget* Tabs() const { return tabs_; }
  int TabType() const { return tabType_; }
  TLogForm& LogForm() { return *logForm_; }
  const ProjectReadResult& Project() const { return read_; }
  bool HasProject() const { return !projectFile_.empty(); }
  // Opens a project file as "Select project" does.
  void OpenProject(const std::string& projectFile);
  // The commands; each returns at once, the run goes on on its thread.
  void Instrument();
  void InstrumentPostMortem();
  void Clean();
  bool Running() const { return worker_ != nullptr; }
  // The IDE add-in's messages 1058, 1059, 1060. After 1058 and 1059 the
  // program ends once the run is over (`ended` gets the exit code).
  void HandleMessage(int message);
  // The language entries of the menu.
  void ChangeLanguage(const QString& language);
  // Every text key of this window and the windows it owns.
  std::vector<ui::TextKey> TextKeys() const;
  // The open windows the program re-texts on a change of language.
  std::vector<QWidget*> Windows() const;
  WarningWindows& Warnings() { return *warnings_; }
  TExclForm& ExclForm() { return *exclForm_; }
  TActForm& ActForm() { return *actForm_; }
  QPushButton* Button(const char* name) const;
  // The viewer window of the last "Load and View", or none.
  kv::ui::TViewForm* ViewForm() const { return viewForm_.get(); }
  kv::ui::TViewForm& Viewer() const;
  QLabel* Field(const char* name) const;
  QString StatusText() const;

 signals:
  // A run is over (its exit status as korvantis-cli gives it).
  void RunEnded(int exitStatus);
  // After 1058/1059: the program should end with this code.
  void EndProgram(int exitCode);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // A text of the window that follows its state (see main_texts.cpp).
  QString T(const char* key) const;
  // Makes those texts known to the key list before they are first shown.
  void DeclareTexts() const;

  // Construction.
  void BuildMenus();
  QWidget* BuildSharedFields();
  QWidget* BuildProfilingTab();
  QWidget* BuildPostMortemTab();
  QWidget* BuildCleanTab();
  QWidget* BuildViewTab();
  QWidget* BuildInfoTab();
  QCheckBox* MakeCopy(Option option, int copy);
  void BuildVersionList();
  void LoadRegistryOptions();
  void SaveRegistryOptions();
  void SprachenEinstellen();

  // Options.
  void OptionClicked(Option option, bool on);
  void SetOption(Option option, bool on);
  void WriteRunOption(std::string_view key, std::string_view value, bool afterCreationOnly);
  void ActivationClicked();
  void RefreshInstrumentButton();
  void ApplyNoOnlineWindowCaptions();
  void LoadProjectOptions();
  void ViewTimeClicked(int which);
  void HistoryTextEdited();

  // Project. A read waits `compilerWaitMs` at most for fpc's first answer.
  void SelectProject();
  void SelectResults();
  void ReadProject(bool firstRead, int compilerWaitMs = kCompilerWaitMs);
  void ShowProjectFields();
  void UpdateWarnings();
  void TabChanged(int index);
  // "Project:"/"Select project" or "Results:"/"Select results".
  void ApplyTabTexts();
  void VersionChosen(int index);
  // A click on a Delphi configuration or the user configuration's name.
  void ConfigurationChanged();
  // Reads the project again after its configuration or build mode changed,
  // and warns (once) when the program instrumented before no longer fits.
  void ReadAfterBuildChange();
  int VersionCode() const;
  void OpenExclusions();
  // "Select activating methods only": the editor on the output directory's
  // procedure list, this window hidden meanwhile.
  void OpenActivatingMethods();
  std::string ProcedureListPath() const;

  // Free Pascal and Lazarus projects (main_window_free_pascal.cpp): the
  // compiler in place of the IDE version, the .lpi's build modes in place of
  // the Delphi configurations; Delphi's own choices hidden.
  static constexpr int kCompilerWaitMs = 1000;
  void BuildFreePascalFields(QGridLayout* grid, QHBoxLayout* configRow);
  bool FreePascalProject() const;
  // The installed fpc's answer for a read; until it comes, what is known without it.
  FreePascalTarget CompilerTarget(int waitMs);
  // The build mode a read asks for: on a first read the command line's, else
  // the one remembered for this project; later the one chosen.
  std::string BuildModeToRead(bool firstRead) const;
  void BuildModeChosen(int index);
  void ShowFreePascalChoices();

  // Runs.
  void StartRun(RunMode mode);
  bool AskBackupQuestion();
  void RunDone(RunMode mode, const ProjectRunOutcome& outcome);
  void OpenGuide();
  // "Load and View": the viewer window on the result file of the View results tab.
  void ViewResults();

  ShellEnvironment env_;
  SettingsStore& store_;
  CommandLine commandLine_;
  CommandLineMode commandLineMode_ = CommandLineMode::None;
  ui::WindowTexts texts_{"MainForm"};
  ui::WindowTexts hints_{"MainHints"};

  IdeInstallation ide_;
  VersionList versions_;
  std::string projectFile_;
  DprojConfigKeys configKeys_;
  ProjectReadResult read_;
  std::string resultsFile_;
  bool created_ = false;
  int tabType_ = 0;
  bool rememberedMultiDll_ = false;
  bool rememberedLibPath_ = false;
  bool viewGuard_ = false;
  bool buildChangeWarned_ = false;  // once per program run
  int pendingMessage_ = 0;
  // Exclusions stored once the cleaning run asked for by the dialog is over.
  std::optional<std::string> pendingExclusions_;

  std::array<std::array<QCheckBox*, 3>, std::size_t(Option::Count)> copies_{};
  QTabWidget* tabs_ = nullptr;
  QComboBox* selectVersion_ = nullptr;
  QButtonGroup* configGroup_ = nullptr;
  QLineEdit* userEdit_ = nullptr;
  QComboBox* platBut_ = nullptr;
  QComboBox* rtlBut_ = nullptr;
  FreePascalCompiler* compiler_ = nullptr;
  FreePascalTarget target_;      // the last answer a read used
  bool targetPending_ = false;  // fpc has not answered yet
  std::string buildMode_;       // the .lpi build mode read; empty: the project's active one
  QComboBox* buildModeBox_ = nullptr;
  std::vector<TTrueLabel*> warningLabels_;
  QRadioButton* autoBut_ = nullptr;
  QRadioButton* eventBut_ = nullptr;
  QRadioButton* apiBut_ = nullptr;
  QCheckBox* vTimeBut_ = nullptr;
  QCheckBox* vCycleBut_ = nullptr;
  QCheckBox* fTimeBut_ = nullptr;
  QComboBox* resUnits_ = nullptr;
  QComboBox* decimals_ = nullptr;
  QCheckBox* emuCheck_ = nullptr;
  QSpinBox* emuIndex_ = nullptr;
  QSpinBox* emuSpeed_ = nullptr;
  QCheckBox* doHist_ = nullptr;
  QLineEdit* labHistory_ = nullptr;
  QCheckBox* checkExclude_ = nullptr;
  QComboBox* excludeChoice_ = nullptr;
  QCheckBox* filterBut_ = nullptr;
  QLineEdit* filterLab_ = nullptr;
  QLabel* status_ = nullptr;
  // Made when first needed: "Load and View", or a list of every window or text.
  mutable std::unique_ptr<kv::ui::TViewForm> viewForm_;
  QProgressBar* gauge_ = nullptr;

  std::unique_ptr<TLogForm> logForm_;
  std::unique_ptr<WarningWindows> warnings_;
  std::unique_ptr<TExclForm> exclForm_;
  std::unique_ptr<TActForm> actForm_;
  QThread* worker_ = nullptr;
};

}  // namespace kv::shell
