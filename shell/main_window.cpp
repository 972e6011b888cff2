// The main window's construction: its fields, tabs, menus and the settings
// read at creation and written at close.
#include "shell/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include "common/run_texts.h"
#include "common/translate.h"
#include "platform/settings_store.h"
#include "shell/act_form.h"
#include "shell/excl_form.h"
#include "shell/log_window.h"
#include "shell/true_label.h"
#include "shell/warning_windows.h"
#include "viewer/ui/view_form.h"
#include "shell/window_run_log.h"
#include "common/message_box.h"

namespace kv::shell {
namespace {

// A click on the read-only excluded-directories field opens its dialog.
class ClickFilter : public QObject {
 public:
  // Parented to the watched field, so the filter is deleted together with it.
  ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the button release opens the dialog, and it is consumed there; every other event goes
    // on to the field.
    if (event->type() == QEvent::MouseButtonRelease) {
      onClick_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
};

// The fields only show values read from the project; the user cannot type into them.
QLineEdit* ReadOnlyField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  return field;
}

}  // namespace

TZantrovel::TZantrovel(ShellEnvironment environment, SettingsStore& store, const StartupProject& project,
                       const CommandLine& commandLine, QWidget* parent)
    : QMainWindow(parent), env_(std::move(environment)), store_(store), commandLine_(commandLine) {
  setObjectName("Zantrovel");
  setWindowTitle("Zantrovel6432 - V43.1");
  commandLineMode_ = project.mode;
  ide_ = IdeInstallation::FromWinePrefix(env_.winePrefix, env_.programDir);
  logForm_ = std::make_unique<TLogForm>(this);
  warnings_ = std::make_unique<WarningWindows>(this, store_);
  // The dialogs get this window as parent; the activation window below gets none.
  exclForm_ = std::make_unique<TExclForm>(this);
  // A window of its own: this window hides while it is shown.
  actForm_ = std::make_unique<TActForm>();
  actForm_->UseSettings(&store_);
  // Without this, closing that parentless window while the main window is hidden would end the
  // application.
  actForm_->setAttribute(Qt::WA_QuitOnClose, false);

  // Declared before any control is built, so every key of the text table is registered first.
  DeclareTexts();
  BuildMenus();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(BuildSharedFields());
  tabs_ = new QTabWidget(central);
  tabs_->setObjectName("PageControl1");
  // The tabs get empty titles; the bindings below set them by index, so kTabs must keep the order
  // of these addTab calls.
  tabs_->addTab(BuildProfilingTab(), {});
  tabs_->addTab(BuildPostMortemTab(), {});
  tabs_->addTab(BuildCleanTab(), {});
  tabs_->addTab(BuildViewTab(), {});
  tabs_->addTab(BuildInfoTab(), {});
  static constexpr std::array<std::pair<const char*, const char*>, 5> kTabs = {{
      {"TabSheet1", "Profiling"}, {"TabSheet2", "PM Review / Trace"}, {"TabSheet3", "Clean sources"},
      {"TabSheet4", "View results"}, {"TabSheet5", "Info"}}};
  for (int i = 0; i < 5; ++i)
    texts_.Bind(kTabs[i].first, kTabs[i].second, [this, i](const QString& t) { tabs_->setTabText(i, t); });
  layout->addWidget(tabs_, 1);
  setCentralWidget(central);

  status_ = new QLabel(this);
  status_->setObjectName("StatusBar1");
  // The status starts with a leading space, as the label shows it beside the bar.
  status_->setText(" Waiting");
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName("Gauge1");
  gauge_->setMaximumWidth(fontMetrics().averageCharWidth() * 30);
  // Range 0 to 1 at value 0 shows an empty bar until the first progress report.
  gauge_->setRange(0, 1);
  gauge_->setValue(0);
  gauge_->setTextVisible(false);
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(gauge_);
  connect(logForm_.get(), &TLogForm::Progressed, gauge_, [this](int done, int total) {
    // The range is at least 0 to 1, because a range of 0 to 0 would turn the bar into a busy
    // indicator; done 3 of total 10 shows 30 percent.
    gauge_->setRange(0, std::max(total, 1));
    gauge_->setValue(done);
  });

  // Creation, in the order the program always had: version list, tab fields,
  // options from the settings, speed index, project.
  BuildVersionList();
  // TabChanged is called here for the first tab because the currentChanged signal is connected
  // only after the options are loaded.
  TabChanged(tabs_->currentIndex());
  LoadRegistryOptions();
  connect(tabs_, &QTabWidget::currentChanged, this, &TZantrovel::TabChanged);
  // Without a speed index there is nothing to emulate another computer by.
  if (!warnings_->MeasureSpeedIndex(env_.programDir)) emuCheck_->setEnabled(false);
  // A project given at start is opened; otherwise ReadProject runs with true.
  if (project.Selected()) OpenProject(project.ProjectFile());
  else ReadProject(true);
  // From here on changeEvent may re-read the project on reactivation.
  created_ = true;

  const int line = fontMetrics().height();
  // Sized in font lines, but never below what the layout needs.
  resize(QSize(line * 56, line * 50).expandedTo(minimumSizeHint()));
}

TZantrovel::~TZantrovel() {
  // A running worker is asked to stop and then waited for, so it does not outlive the members it
  // uses.
  if (worker_ != nullptr) {
    logForm_->RunLog().Abort();
    worker_->wait();
  }
}

// An option can appear on several tabs, each time as its own check box; copy selects which one.
// The box is stored in copies_ so that Copy and On find it later, and its click reports the option
// and its new state to OptionClicked.
QCheckBox* TZantrovel::MakeCopy(Option option, int copy) {
  const OptionCopy& c = EntryOf(option).copies[copy];
  auto* box = new QCheckBox;
  box->setObjectName(QString::fromUtf8(c.component.data(), qsizetype(c.component.size())));
  copies_[std::size_t(option)][copy] = box;
  texts_.Text(box, std::string(c.component), std::string(c.english));
  connect(box, &QCheckBox::clicked, this, [this, option](bool on) { OptionClicked(option, on); });
  return box;
}

QCheckBox* TZantrovel::Copy(Option option, int copy) const { return copies_[std::size_t(option)][copy]; }

bool TZantrovel::On(Option option) const { return Copy(option)->isChecked(); }

// Both look controls up by object name among the window's descendants and give null when none
// matches.
QPushButton* TZantrovel::Button(const char* name) const { return findChild<QPushButton*>(name); }
QLabel* TZantrovel::Field(const char* name) const { return findChild<QLabel*>(name); }
QString TZantrovel::StatusText() const { return status_->text(); }

void TZantrovel::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QString());
  texts_.Bind("MenuFile", "&File", [file](const QString& t) { file->setTitle(t); });
  QAction* select = file->addAction({}, this, &TZantrovel::SelectProject);
  select->setShortcut(QKeySequence::Open);
  texts_.Bind("SelButton", "Select project", [select](const QString& t) { select->setText(t + "..."); });
  // Starts an independent process of the same executable, which keeps running when this one ends.
  QAction* instance = file->addAction({}, this, [this] {
    // "New Instance": another program beside this one.
    QProcess::startDetached(QApplication::applicationFilePath(), {"--new-instance"});
  });
  texts_.Bind("NewInstance", "New Instance", [instance](const QString& t) { instance->setText(t); });
  file->addSeparator();
  QAction* quit = file->addAction({}, this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);
  texts_.Bind("MenuQuit", "&Quit", [quit](const QString& t) { quit->setText(t); });

  QMenu* language = menuBar()->addMenu(QString());
  texts_.Bind("MenuLanguage", "&Language", [language](const QString& t) { language->setTitle(t); });
  auto* group = new QActionGroup(this);
  // Stored and offered names are both upper-cased, so the check ignores case.
  const QString current = QString::fromStdString(store_.Read(setting::kLanguage)).toUpper();
  // The language names stay as they are in every language.
  for (const char* name : {"Deutsch", "English", "Nederlands", "Francais", "Italiano"}) {
    // The captured pointer is to a string literal, so it stays valid for the action's lifetime.
    QAction* a = language->addAction(name, this, [this, name] { ChangeLanguage(name); });
    a->setCheckable(true);
    a->setChecked(current == QString(name).toUpper());
    // The action group keeps at most one language checked.
    group->addAction(a);
  }

  QMenu* help = menuBar()->addMenu(QString());
  texts_.Bind("MenuHelp", "&Help", [help](const QString& t) { help->setTitle(t); });
  QAction* steps = help->addAction({}, this, [this] { warnings_->ShowFirstSteps(); });
  steps->setShortcut(QKeySequence::HelpContents);
  texts_.Bind("HelpBut", "First Steps", [steps](const QString& t) { steps->setText(t); });
  QAction* guide = help->addAction({}, this, &TZantrovel::OpenGuide);
  texts_.Bind("GuideBut1", "User Guide", [guide](const QString& t) { guide->setText(t); });
}

QWidget* TZantrovel::BuildSharedFields() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);

  auto* labPfad = new QLabel(box);
  labPfad->setObjectName("LabPfad");
  auto* labProject = new QLabel(box);
  labProject->setObjectName("LabProject");
  labProject->setTextInteractionFlags(Qt::TextSelectableByMouse);
  labProject->setFrameShape(QFrame::StyledPanel);
  auto* selButton = new QPushButton(box);
  selButton->setObjectName("SelButton");
  connect(selButton, &QPushButton::clicked, this,
          [this] { tabType_ == 3 ? SelectResults() : SelectProject(); });
  grid->addWidget(labPfad, 0, 0);
  grid->addWidget(labProject, 0, 1, 1, 3);
  grid->addWidget(selButton, 0, 4);

  auto* versionLabel = new QLabel(box);
  versionLabel->setObjectName("LabVersion");
  texts_.Text(versionLabel, "LabVersion", "IDE version:");
  selectVersion_ = new QComboBox(box);
  selectVersion_->setObjectName("SelectVersion");
  // activated fires only for the user's choice, not for setCurrentIndex, so building the list does
  // not call VersionChosen.
  connect(selectVersion_, &QComboBox::activated, this, &TZantrovel::VersionChosen);
  grid->addWidget(versionLabel, 1, 0);
  grid->addWidget(selectVersion_, 1, 1);

  auto* configBox = new QWidget(box);
  auto* configRow = new QHBoxLayout(configBox);
  configRow->setContentsMargins(0, 0, 0, 0);
  configGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    static constexpr const char* kNames[] = {"ConfigDebug", "ConfigRelease", "ConfigUser"};
    static constexpr const char* kCaptions[] = {"Debug", "Release", "User"};
    auto* radio = new QRadioButton(configBox);
    radio->setObjectName(kNames[i]);
    texts_.Text(radio, kNames[i], kCaptions[i]);
    configGroup_->addButton(radio, i);
    configRow->addWidget(radio);
  }
  userEdit_ = new QLineEdit(configBox);
  userEdit_->setObjectName("UserEdit");
  configRow->addWidget(userEdit_);
  // A click on a configuration and leaving the user field both go to ConfigurationChanged.
  connect(configGroup_, &QButtonGroup::idClicked, this, &TZantrovel::ConfigurationChanged);
  connect(userEdit_, &QLineEdit::editingFinished, this, &TZantrovel::ConfigurationChanged);
  BuildFreePascalFields(grid, configRow);
  grid->addWidget(configBox, 1, 2);

  platBut_ = new QComboBox(box);
  platBut_->setObjectName("PlatBut");
  platBut_->addItems({"Win32", "Win64"});
  // Changing the platform re-reads the project with false.
  connect(platBut_, &QComboBox::activated, this, [this] { ReadProject(false); });
  grid->addWidget(platBut_, 1, 3);
  rtlBut_ = new QComboBox(box);
  rtlBut_->setObjectName("RTLBut");
  rtlBut_->addItems({"VCL", "FMX"});
  texts_.Hint(rtlBut_, "RTLBut", "_Class Library_");
  connect(rtlBut_, &QComboBox::activated, this, [this](int index) {
    // The chosen class library is written as the run option RTLIB before the project is re-read.
    WriteRunOption("RTLIB", std::to_string(index), false);
    ReadProject(false);
  });
  grid->addWidget(rtlBut_, 1, 4);

  struct FieldRow {
    const char* label;
    const char* labelKey;
    const char* english;
    const char* field;
  };
  static constexpr FieldRow kRows[] = {
      {"LabDefines", "LabDefines", "Defines:", "AlleDefinitionen"},
      {"LabSwitches", "LabSwitches", "Switches:", "AlleOptionen"},
      {"LabSearch", "LabSearch", "Search path:", "Suchpfad"},
      {"LabOutput", "LabOutput", "Output directory:", "ExeAusgabe"},
      {"LabLibrary", "LabLibrary", "Library path:", "LibPfad"},
      {"LabExclude", "LabExclude", "Excluded directories:", "ExPfad"},
  };
  // The field rows start below the version row: rows 2 to 7, so row is 8 afterwards and the
  // warnings go there.
  int row = 2;
  for (const FieldRow& r : kRows) {
    auto* label = new QLabel(box);
    label->setObjectName(r.label);
    texts_.Text(label, r.labelKey, r.english);
    QLineEdit* field = ReadOnlyField(box, r.field);
    // The buddy lets the label's mnemonic move focus to its field.
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, 1, 4);
    ++row;
  }
  // Found by the object name given in kRows, so that name must stay in the table.
  QLineEdit* exPfad = box->findChild<QLineEdit*>("ExPfad");
  exPfad->setCursor(Qt::PointingHandCursor);
  exPfad->installEventFilter(new ClickFilter(exPfad, [this] { OpenExclusions(); }));
  hints_.Hint(exPfad, "ExPfad", "Click to exclude directories from profiling");

  // Warning labels: on = enabled, off = grey.
  auto* warnBox = new QWidget(box);
  auto* warnGrid = new QGridLayout(warnBox);
  warnGrid->setContentsMargins(0, 0, 0, 0);
  struct WarnLabel {
    const char* name;
    const char* english;
    int row, column;
  };
  // Entries with a null English text get their text elsewhere. WarnLab and RecommLab share cell
  // 0,0.
  static constexpr WarnLabel kLabels[] = {
      {"WarnLab", "Warnings:", 0, 0},
      {"RecommLab", "Recommendation:", 0, 0},
      {"NoSelect", "No project selected ! !", 0, 1},
      {"NoDof1", nullptr, 1, 1},  // texts that follow the project: UpdateWarnings
      {"NoPro1", nullptr, 0, 2},
      {"NoPro3", nullptr, 1, 2},
      {"NoExeDir", "Exe output directory does not exist !!!", 2, 1},
      {"UnknownLab", "Unknown user configuration !", 2, 2},
      {"UseRelease", "Use release build for measuring RT !", 3, 1},
  };
  for (const WarnLabel& w : kLabels) {
    auto* label = new TTrueLabel(warnBox);
    label->setObjectName(w.name);
    if (w.english != nullptr) texts_.Text(label, w.name, w.english);
    warnGrid->addWidget(label, w.row, w.column);
    // warningLabels_ keeps the order of this table.
    warningLabels_.push_back(label);
  }
  // One sentence in three pieces, under the warnings.
  auto* delphiDirs = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    static constexpr const char* kLines[] = {"Files in Delphi directories (except",
                                             "samples) and in the Windows directory",
                                             "will not be processed !!!"};
    auto* label = new QLabel(warnBox);
    // Keys DelphiDirs1 to DelphiDirs3, one per piece of the sentence.
    const std::string key = "DelphiDirs" + std::to_string(i + 1);
    label->setObjectName(QString::fromStdString(key));
    texts_.Text(label, key, kLines[i]);
    delphiDirs->addWidget(label);
  }
  delphiDirs->addStretch();
  warnGrid->addLayout(delphiDirs, 4, 0, 1, 3);
  warnGrid->setColumnStretch(1, 1);
  warnGrid->setColumnStretch(2, 1);
  // Placed in row 8, right under the six field rows, across all five columns.
  grid->addWidget(warnBox, row, 0, 1, 5);
  grid->setColumnStretch(1, 1);
  return box;
}

QWidget* TZantrovel::BuildProfilingTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // Both columns hold ten options, so row is 10 after either loop; the activation box goes there,
  // the buttons in row 11 and the stretch in row 12.
  const Option left[] = {Option::Ini, Option::Local, Option::AllDpr, Option::Lib, Option::Protect,
                         Option::Assembler, Option::Pack, Option::PermOpt, Option::KeepTime, Option::ShowLog};
  const Option right[] = {Option::Generate, Option::Inh, Option::Deact, Option::DeactDel, Option::MinMax,
                          Option::Thread, Option::MainThread, Option::OnTop, Option::NoOnOp, Option::BackUp};
  int row = 0;
  for (Option o : left) grid->addWidget(MakeCopy(o, 0), row++, 0);
  row = 0;
  for (Option o : right) grid->addWidget(MakeCopy(o, 0), row++, 1);
  Copy(Option::DeactDel)->setEnabled(false);  // only ever cleared
  // Indented by three character widths so these boxes read as sub-options of the ones above.
  Copy(Option::DeactDel)->setContentsMargins(fontMetrics().averageCharWidth() * 3, 0, 0, 0);
  Copy(Option::MainThread)->setContentsMargins(fontMetrics().averageCharWidth() * 3, 0, 0, 0);

  auto* activation = new QGroupBox(page);
  activation->setObjectName("Activation");
  texts_.Text(activation, "Activation", "Activation of measurement");
  auto* radios = new QVBoxLayout(activation);
  autoBut_ = new QRadioButton(activation);
  autoBut_->setObjectName("AutoBut");
  apiBut_ = new QRadioButton(activation);
  apiBut_->setObjectName("APIBut");
  eventBut_ = new QRadioButton(activation);
  eventBut_->setObjectName("EventBut");
  texts_.Text(eventBut_, "EventBut", "By invoking selected methods");
  for (QRadioButton* r : {autoBut_, apiBut_, eventBut_}) {
    radios->addWidget(r);
    // All three radios report to ActivationClicked.
    connect(r, &QRadioButton::clicked, this, &TZantrovel::ActivationClicked);
  }
  auto* events = new QPushButton(activation);
  events->setObjectName("Events");
  texts_.Text(events, "Events", "Select activating methods only");
  connect(events, &QPushButton::clicked, this, &TZantrovel::OpenActivatingMethods);
  radios->addWidget(events);
  grid->addWidget(activation, row, 0, 1, 2);

  auto* buttons = new QHBoxLayout;
  auto* prepare = new QPushButton(page);
  prepare->setObjectName("PreparePro");
  // The default button: Enter in the window starts Instrument.
  prepare->setDefault(true);
  connect(prepare, &QPushButton::clicked, this, &TZantrovel::Instrument);
  auto* help = new QPushButton(page);
  help->setObjectName("HelpBut");
  texts_.Text(help, "HelpBut", "First Steps");
  connect(help, &QPushButton::clicked, this, [this] { warnings_->ShowFirstSteps(); });
  auto* guide = new QPushButton(page);
  guide->setObjectName("GuideBut1");
  texts_.Text(guide, "GuideBut1", "User Guide");
  connect(guide, &QPushButton::clicked, this, &TZantrovel::OpenGuide);
  buttons->addWidget(prepare);
  buttons->addStretch();
  buttons->addWidget(help);
  buttons->addWidget(guide);
  grid->addLayout(buttons, row + 1, 0, 1, 2);
  grid->setRowStretch(row + 2, 1);
  return page;
}

QWidget* TZantrovel::BuildPostMortemTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // Copy 1 of each option: the post-mortem tab has its own check boxes for options it shares with
  // the profiling tab.
  for (Option o : {Option::Local, Option::AllDpr, Option::Lib, Option::Protect, Option::Thread})
    layout->addWidget(MakeCopy(o, 1));
  layout->addWidget(MakeCopy(Option::Trace, 0));
  layout->addWidget(MakeCopy(Option::Unhandled, 0));
  layout->addWidget(MakeCopy(Option::ShowLog, 1));
  auto* buttons = new QHBoxLayout;
  auto* prepare = new QPushButton(page);
  prepare->setObjectName("PreparePomo");
  texts_.Text(prepare, "PreparePomo", "Instrument");
  connect(prepare, &QPushButton::clicked, this, &TZantrovel::InstrumentPostMortem);
  auto* guide = new QPushButton(page);
  guide->setObjectName("GuideBut2");
  texts_.Text(guide, "GuideBut2", "User Guide");
  connect(guide, &QPushButton::clicked, this, &TZantrovel::OpenGuide);
  buttons->addWidget(prepare);
  buttons->addStretch();
  buttons->addWidget(guide);
  layout->addLayout(buttons);
  layout->addStretch();
  return page;
}

QWidget* TZantrovel::BuildCleanTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // Copy 2: the clean tab's own boxes for the shared options.
  for (Option o : {Option::AllDpr, Option::Lib, Option::Protect}) layout->addWidget(MakeCopy(o, 2));
  for (Option o : {Option::DelRes, Option::DelHst, Option::DelSys}) layout->addWidget(MakeCopy(o, 0));
  layout->addWidget(MakeCopy(Option::ShowLog, 2));
  auto* buttons = new QHBoxLayout;
  auto* clean = new QPushButton(page);
  clean->setObjectName("InVaccinate");
  texts_.Text(clean, "InVaccinate", "Clean");
  connect(clean, &QPushButton::clicked, this, &TZantrovel::Clean);
  auto* guide = new QPushButton(page);
  guide->setObjectName("GuideBut3");
  texts_.Text(guide, "GuideBut3", "User Guide");
  connect(guide, &QPushButton::clicked, this, &TZantrovel::OpenGuide);
  buttons->addWidget(clean);
  buttons->addStretch();
  buttons->addWidget(guide);
  layout->addLayout(buttons);
  layout->addStretch();
  return page;
}

QWidget* TZantrovel::BuildViewTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // Stores the new box in the given member through the reference and returns it for addWidget.
  auto check = [&](QCheckBox*& box, const char* name, const char* english) {
    box = new QCheckBox(page);
    box->setObjectName(name);
    texts_.Text(box, name, english);
    return box;
  };
  auto combo = [&](QComboBox*& box, const char* name, QStringList items) {
    box = new QComboBox(page);
    box->setObjectName(name);
    box->addItems(items);
    return box;
  };
  grid->addWidget(check(vTimeBut_, "VTimeBut", "View results in µs, ms, s, ..."), 0, 0, 1, 2);
  grid->addWidget(check(vCycleBut_, "VCycleBut", "View results in cycles"), 1, 0, 1, 2);
  grid->addWidget(check(fTimeBut_, "FTimeBut", "View results in fixed units"), 2, 0);
  grid->addWidget(combo(resUnits_, "ResUnits", {"µs", "ms", "sec"}), 2, 1);
  auto* decimalsLabel = new QLabel(page);
  texts_.Text(decimalsLabel, "Decimals", "Decimal places");
  grid->addWidget(decimalsLabel, 3, 0);
  grid->addWidget(combo(decimals_, "Decimals", {"0", "1", "2", "3"}), 3, 1);
  // Index 3 selects "3" decimal places.
  decimals_->setCurrentIndex(3);
  // The three view boxes report as 0, 1 and 2.
  connect(vTimeBut_, &QCheckBox::clicked, this, [this] { ViewTimeClicked(0); });
  connect(vCycleBut_, &QCheckBox::clicked, this, [this] { ViewTimeClicked(1); });
  connect(fTimeBut_, &QCheckBox::clicked, this, [this] { ViewTimeClicked(2); });

  grid->addWidget(check(emuCheck_, "EmuCheck", "Emulate another computer"), 4, 0, 1, 2);
  auto* indexLabel = new QLabel(page);
  indexLabel->setObjectName("EmuIndexLab");
  texts_.Text(indexLabel, "EmuIndexLab", "Its speed index:");
  emuIndex_ = new QSpinBox(page);
  emuIndex_->setObjectName("EmuIndex");
  // Both spin boxes start at 1, so zero cannot be entered.
  emuIndex_->setRange(1, 1000000);
  auto* speedLabel = new QLabel(page);
  speedLabel->setObjectName("EmuSpeedLab");
  texts_.Text(speedLabel, "EmuSpeedLab", "Its Speed (MHz):");
  emuSpeed_ = new QSpinBox(page);
  emuSpeed_->setObjectName("EmuSpeed");
  emuSpeed_->setRange(1, 100000);
  grid->addWidget(indexLabel, 5, 0);
  grid->addWidget(emuIndex_, 5, 1);
  grid->addWidget(speedLabel, 6, 0);
  grid->addWidget(emuSpeed_, 6, 1);
  // Turning emulation on clears "Compare with history", and checking that box clears emulation
  // below, so at most one of the two is on.
  auto emulation = [=, this](bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{indexLabel, emuIndex_, speedLabel, emuSpeed_}) w->setEnabled(on);
    if (on) doHist_->setChecked(false);
  };
  connect(emuCheck_, &QCheckBox::toggled, this, emulation);

  grid->addWidget(check(doHist_, "DoHist", "Compare with history"), 7, 0);
  labHistory_ = new QLineEdit(page);
  labHistory_->setObjectName("LabHistory");
  grid->addWidget(labHistory_, 7, 1);
  auto* selHist = new QPushButton(page);
  selHist->setObjectName("SelHistBut");
  texts_.Text(selHist, "SelHistBut", "History file");
  grid->addWidget(selHist, 7, 2);
  connect(doHist_, &QCheckBox::clicked, this, [this](bool on) {
    // setChecked(false) emits toggled, which disables the emulation fields through the lambda
    // above.
    if (on) emuCheck_->setChecked(false);
    WriteRunOption("EVALHIST", on ? "1" : "0", false);
  });
  connect(labHistory_, &QLineEdit::textEdited, this, &TZantrovel::HistoryTextEdited);
  connect(selHist, &QPushButton::clicked, this, [this] {
    // The dialog starts in the output directory of the project read last.
    const QString file = QFileDialog::getOpenFileName(
        this, T("SelHistTitle"), QString::fromStdString(read_.settings.outputDir),
        T("HistFilter") + " (*.hst)");
    // A cancelled dialog returns an empty name and changes nothing.
    if (file.isEmpty()) return;
    labHistory_->setText(file);
    doHist_->setEnabled(true);
    doHist_->setChecked(true);
    // Both the path and the switch are written, so the next run compares with this file.
    WriteRunOption("HISTPATH", file.toStdString(), false);
    WriteRunOption("EVALHIST", "1", false);
  });

  grid->addWidget(check(checkExclude_, "CheckExclude", "Exclude methods with runtimes less than"), 8, 0);
  grid->addWidget(combo(excludeChoice_, "ExcludeChoice", {"1 µs", "10 µs", "100µs", "1 ms"}), 8, 1);
  grid->addWidget(check(filterBut_, "FilterBut", "Only show methods with name containing:"), 9, 0);
  filterLab_ = new QLineEdit(page);
  filterLab_->setObjectName("FilterLab");
  hints_.Hint(filterLab_, "FilterLab", "e.g.: *TestProc");
  grid->addWidget(filterLab_, 9, 1);
  connect(filterLab_, &QLineEdit::textEdited, this, &TZantrovel::HistoryTextEdited);

  auto* view = new QPushButton(page);
  view->setObjectName("ViewIt");
  texts_.Text(view, "ViewIt", "Load and View");
  connect(view, &QPushButton::clicked, this, &TZantrovel::ViewResults);
  grid->addWidget(view, 10, 0);
  // The empty row 11 takes the spare height, keeping the controls at the top.
  grid->setRowStretch(11, 1);
  grid->setColumnStretch(1, 1);
  return page;
}

QWidget* TZantrovel::BuildInfoTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* info = new QLabel(page);
  info->setObjectName("InfoText");
  info->setWordWrap(true);
  texts_.Text(info, "InfoText",
              "Korvantis (Zantrovel6432 - V43.1): an instrumenting profiler for Object Pascal programs built "
              "with Delphi or Free Pascal.\n\nIt inserts probe lines guarded by {$IFDEF PROFILE} into the "
              "project's sources; build the program with the symbol PROFILE defined and run it, then load its "
              "results. \"Clean\" removes every inserted line again.");
  layout->addWidget(info);
  layout->addStretch();
  return page;
}

void TZantrovel::BuildVersionList() {
  versions_ = kv::BuildVersionList(ide_);
  selectVersion_->clear();
  // The lone entry with code 1 and the no-version caption is what the list holds when no IDE is
  // installed.
  if (versions_.codes.size() == 1 && versions_.codes[0] == 1 && versions_.captions[0] == kNoVersionCaption) {
    // No Delphi installed: the installed Free Pascal reads the project as the
    // newest project format does.
    const QString version = QString::fromStdString(CompilerTarget(kCompilerWaitMs).version);
    if (!version.isEmpty()) {
      versions_.codes = {26};
      versions_.captions = {"Free Pascal"};
      selectVersion_->addItem("Free Pascal " + version);
    }
  }
  // Filled from the captions when the compiler branch added nothing.
  if (selectVersion_->count() == 0)
    for (std::string_view caption : versions_.captions)
      selectVersion_->addItem(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
  std::optional<int> commandLineVersion;
  // A version from the command line counts only when its level is above 1.
  if (commandLine_.level > 1) commandLineVersion = commandLine_.VersionNumber();
  const std::size_t start = StartVersionIndex(versions_, store_.Read(setting::kVersion), commandLineVersion);
  selectVersion_->setCurrentIndex(int(start));
}

int TZantrovel::VersionCode() const {
  const int index = selectVersion_->currentIndex();
  // An index of -1 (empty list) or beyond the codes gives 1.
  return index >= 0 && std::size_t(index) < versions_.codes.size() ? versions_.codes[index] : 1;
}

void TZantrovel::LoadRegistryOptions() {
  // Only a stored value of exactly 1 turns an option on.
  auto flag = [&](const NumberSetting& s) { return store_.Read(s) == 1; };
  SetOption(Option::Thread, flag(setting::kThreads));
  SetOption(Option::MainThread, flag(setting::kMainThreadOnly));
  SetOption(Option::MinMax, flag(setting::kMinimax));
  SetOption(Option::AllDpr, flag(setting::kMultiDll));
  SetOption(Option::Lib, flag(setting::kLibPath));
  SetOption(Option::Ini, flag(setting::kInitialization));
  SetOption(Option::Local, flag(setting::kLocal));
  SetOption(Option::PermOpt, flag(setting::kOptimize));
  SetOption(Option::KeepTime, flag(setting::kKeepTime));
  SetOption(Option::OnTop, flag(setting::kOnTop));
  SetOption(Option::NoOnOp, flag(setting::kNoOnlineWindow));
  SetOption(Option::Protect, flag(setting::kWriteProtected));
  const bool callGraph = flag(setting::kCallGraph);
  SetOption(Option::Generate, callGraph);
  // With the call graph on, Deact and Inh are forced off whatever is stored.
  SetOption(Option::Deact, !callGraph && flag(setting::kDeactivate));
  SetOption(Option::Inh, !callGraph && flag(setting::kInherited));
  SetOption(Option::DeactDel, false);
  SetOption(Option::ShowLog, true);
  rememberedMultiDll_ = On(Option::AllDpr);
  rememberedLibPath_ = On(Option::Lib);
  const int autostart = store_.Read(setting::kAuto);
  (autostart == 0 ? apiBut_ : autostart == 2 ? eventBut_ : autoBut_)->setChecked(true);
  const int code = VersionCode();
  const int rtlib = store_.Read(setting::kRtLib);
  // Index 1 is chosen only for codes 4, 5 or at least 13 with a stored 1; otherwise index 0.
  rtlBut_->setCurrentIndex((code == 4 || code == 5 || code >= 13) && rtlib == 1 ? 1 : 0);
  const int config = store_.Read(setting::kBuildConfig);
  // The stored configuration 0 to 2 is used only for codes from 10 on; anything else checks button
  // 0.
  configGroup_->button(code >= 10 && config >= 0 && config <= 2 ? config : 0)->setChecked(true);
  const bool viewTime = flag(setting::kViewTime);
  vTimeBut_->setChecked(viewTime);
  vCycleBut_->setChecked(!viewTime);
  ViewTimeClicked(viewTime ? 0 : 1);
  emuCheck_->setChecked(false);
  // Emitted by hand because setChecked(false) on a box that is already unchecked emits nothing;
  // this makes the emulation fields start disabled.
  emuCheck_->toggled(false);
  ApplyNoOnlineWindowCaptions();
  RefreshInstrumentButton();
}

void TZantrovel::SaveRegistryOptions() {
  auto flag = [&](const NumberSetting& s, bool on) { store_.WriteFlag(s, on); };
  // Stored as the code plus 2; the viewer's ideVersion below uses the same offset.
  store_.Write(setting::kVersion, VersionCode() + 2);
  // The reverse of the mapping in LoadRegistryOptions: 0 API, 2 event, 1 automatic.
  store_.Write(setting::kAuto, apiBut_->isChecked() ? 0 : eventBut_->isChecked() ? 2 : 1);
  flag(setting::kKeepTime, On(Option::KeepTime));
  flag(setting::kThreads, On(Option::Thread));
  flag(setting::kMainThreadOnly, On(Option::MainThread));
  flag(setting::kDeactivate, On(Option::Deact));
  flag(setting::kDeactivateAndDelete, On(Option::DeactDel));
  flag(setting::kInherited, On(Option::Inh));
  flag(setting::kLibPath, On(Option::Lib));
  flag(setting::kMultiDll, On(Option::AllDpr));
  flag(setting::kMinimax, On(Option::MinMax));
  flag(setting::kInitialization, On(Option::Ini));
  flag(setting::kLocal, On(Option::Local));
  flag(setting::kOnTop, On(Option::OnTop));
  flag(setting::kNoOnlineWindow, On(Option::NoOnOp));
  flag(setting::kCallGraph, On(Option::Generate));
  flag(setting::kWriteProtected, On(Option::Protect));
  store_.Write(setting::kRtLib, rtlBut_->currentIndex());
  // checkedId gives -1 when no button is checked, stored as 0.
  store_.Write(setting::kBuildConfig, std::max(0, configGroup_->checkedId()));
  flag(setting::kShowLog, On(Option::ShowLog));
  // These two are rewritten with their own values as flags: any stored value but 1 becomes off.
  flag(setting::kCacheWarning, store_.Read(setting::kCacheWarning) == 1);
  flag(setting::kViewTime, vTimeBut_->isChecked());
  flag(setting::kHints, store_.Read(setting::kHints) == 1);
  // The viewer's placement keeps its place among the keys here; the viewer
  // window writes its own values when it closes and as the program ends.
  for (const char* name : {"VIEWLEFT", "VIEWTOP"}) store_.WriteInteger(name, store_.ReadInteger(name, 0));
  store_.Write(setting::kViewWidth, store_.Read(setting::kViewWidth));
  store_.Write(setting::kViewHeight, store_.Read(setting::kViewHeight));
}

void TZantrovel::closeEvent(QCloseEvent* event) {
  if (Running()) {
    // The sources must not be left between two states: the run stops first.
    ShowMessageBox(T("MsgBoxRunning").toStdString(),
                   kButtonsOk, kIconWarning);
    event->ignore();
    return;
  }
  SaveRegistryOptions();
  // The window's place and size are written after the options.
  store_.WriteInteger("MAINLEFT", x());
  store_.WriteInteger("MAINTOP", y());
  store_.WriteInteger("MAINWIDTH", width());
  store_.WriteInteger("MAINHEIGHT", height());
  // The log window is hidden with the main window.
  logForm_->hide();
  event->accept();
}

void TZantrovel::changeEvent(QEvent* event) {
  // Every reactivation re-reads the project: the IDE may have saved it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && created_ && !Running() && tabType_ != 3)
    ReadProject(false);
  QMainWindow::changeEvent(event);
}

// Plain texts are set first, then the captions that depend on the current state, the tab titles,
// the project fields and the warnings.
void TZantrovel::SprachenEinstellen() {
  texts_.Retext();
  hints_.Retext();
  ApplyNoOnlineWindowCaptions();
  RefreshInstrumentButton();
  ApplyTabTexts();
  if (tabType_ != 3) ShowProjectFields();
  UpdateWarnings();
}

void TZantrovel::ChangeLanguage(const QString& language) {
  if (Running()) return;  // the run reads texts on its thread
  store_.Write(setting::kLanguage, language.toStdString());
  // The translator is switched before any window re-reads its texts.
  ProgramTranslator().SetLanguage(language.toStdString(), env_.programDir);
  SprachenEinstellen();
  // A viewer made later takes the language when it is made.
  if (viewForm_) viewForm_->SprachenEinstellen();
  logForm_->SprachenEinstellen();
  warnings_->SprachenEinstellen();
  exclForm_->SprachenEinstellen();
  actForm_->SprachenEinstellen();
}

ui::TViewForm& TZantrovel::Viewer() const {
  if (!viewForm_) {
    // The viewer is made only on first use.
    viewForm_ = std::make_unique<ui::TViewForm>();
    viewForm_->UseSettings(store_);
    viewForm_->ideVersion = [this] { return VersionCode() + 2; };
    // An open viewer does not keep the program alive; when the program ends
    // the viewer's placement and switches are stored.
    viewForm_->setAttribute(Qt::WA_QuitOnClose, false);
    // Connected once, when the viewer is made, so its settings are saved a single time as the
    // application quits.
    connect(qApp, &QCoreApplication::aboutToQuit, viewForm_.get(), &ui::TViewForm::SaveSettingsAtEnd);
  }
  return *viewForm_;
}

// Gathers the text keys of every window; calling it makes the viewer if it does not exist yet.
std::vector<ui::TextKey> TZantrovel::TextKeys() const {
  std::vector<ui::TextKey> keys = texts_.Keys();
  for (const auto& k : hints_.Keys()) keys.push_back(k);
  for (const auto& k : logForm_->Texts().Keys()) keys.push_back(k);
  for (const auto& k : warnings_->TextKeys()) keys.push_back(k);
  for (const auto& k : exclForm_->Texts().Keys()) keys.push_back(k);
  for (const auto& k : actForm_->Texts().Keys()) keys.push_back(k);
  for (const auto& k : Viewer().TextKeys()) keys.push_back(k);
  return keys;
}

std::vector<QWidget*> TZantrovel::Windows() const {
  // const_cast because this const method returns a non-const pointer to the window itself; like
  // TextKeys, it makes the viewer when needed.
  std::vector<QWidget*> windows{const_cast<TZantrovel*>(this), logForm_.get(), exclForm_.get(), actForm_.get()};
  for (QWidget* w : warnings_->All()) windows.push_back(w);
  for (QWidget* w : Viewer().Windows()) windows.push_back(w);
  return windows;
}

}  // namespace kv::shell
