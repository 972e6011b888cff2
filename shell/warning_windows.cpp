/*
 * Builds the main window's fixed dialogs once. Each is a LinesWindow with translatable label lines
 * and a button row, kept in windows_ and found again by object name. The backup question answers
 * Yes, No or Cancel. The library and multiple-projects warnings run modally through RunModal; the
 * hints and first steps are shown without blocking. WarningWindows also writes the
 * do-not-show-again flag, measures the speed index with an external tool, and reapplies or lists
 * every text key.
 */
#include "shell/warning_windows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <filesystem>

#include "common/message_box.h"
#include "common/run_texts.h"
#include "platform/settings_store.h"

namespace kv::shell {
namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kTeal(0x00, 0x80, 0x80);

// The object name equals the text key. Buttons follow the row's leading stretch, so they sit at
// the right.
QPushButton* AddButton(LinesWindow* window, const char* key, const char* english) {
  auto* button = new QPushButton(window);
  button->setObjectName(key);
  window->Texts().Text(button, key, english);
  window->ButtonRow()->addWidget(button);
  return button;
}

}  // namespace

LinesWindow::LinesWindow(QWidget* parent, const char* section, const char* objectName, const char* titleKey,
                         const char* titleEnglish, std::vector<Line> lines, QColor colour)
    : QDialog(parent), texts_(section) {
  setObjectName(objectName);
  auto* layout = new QVBoxLayout(this);
  // An invalid colour, as for the first-steps window, keeps the default palette and its text
  // colour.
  if (colour.isValid()) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
  }
  // One label per line, in order. Plain text keeps characters such as "&" and "<" literal.
  for (const Line& line : lines) {
    auto* label = new QLabel(this);
    label->setObjectName(line.key);
    label->setTextFormat(Qt::PlainText);
    texts_.Text(label, line.key, line.english);
    layout->addWidget(label);
  }
  auto* row = new QHBoxLayout;
  row->addStretch();
  // Half a text line of space separates the last label from the buttons.
  layout->addSpacing(fontMetrics().height() / 2);
  layout->addLayout(row);
  // The row is kept so AddButton and the start hint's check box can append to it later.
  buttons_ = row;
  texts_.Title(this, titleKey, titleEnglish);
}

// Every dialog has owner as its Qt parent; windows_ only holds pointers.
WarningWindows::WarningWindows(QWidget* owner, SettingsStore& store) : owner_(owner), store_(store) {
  auto* save = new LinesWindow(owner, "SaveForm", "SaveForm", "Form", "Warning",
                               {{"Lab1", "Zantrovel will now insert statements for"},
                                {"Lab2", "runtime measurement into the source"},
                                {"Lab3", "code (project directory and search path)."},
                                {"Lab4", "It is strongly recommended to back up"},
                                {"Lab5", "the source code before profiling."},
                                {"Lab6", "Did you back up the source code ?"}},
                               kNavy);
  // No border icons, and the title bar cannot close it: one of the three answers it.
  save->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Each button ends exec with its answer code, so AskBackup gets kAnswerYes, kAnswerNo or
  // kAnswerCancel directly.
  for (auto [key, english, answer] : {std::tuple{"YesBut", "Yes, I did !", kAnswerYes},
                                      std::tuple{"NoBut", "No, I did not", kAnswerNo},
                                      std::tuple{"CancelBut", "Cancel", kAnswerCancel}}) {
    QPushButton* b = AddButton(save, key, english);
    QObject::connect(b, &QPushButton::clicked, save, [save, answer] { save->done(answer); });
  }
  windows_.push_back(save);

  auto* lib = new LinesWindow(owner, "LibForm", "LibForm", "Form", "Warning",
                              {{"Lab1", "Caution !!!"},
                               {"Lab2", "If you activate this function, profiler statements are inserted"},
                               {"Lab3", "into user libraries. This might effect other projects too !!!"},
                               {"Lab4", "Before changing to an unprofiled project, you should"},
                               {"Lab5", "CLEAN THE SOURCES !"},
                               {"Lab6", "This option needs to be activated in all projects or in none !!!"},
                               {"Lab7", "If directories of the library path are excluded, they need to"},
                               {"Lab8", "be excluded in all projects !!!"},
                               {"Lab9", "(See also user guide chapter A6.1)"},
                               {"Lab10", "Before changing the Delphi library path and before disabling"},
                               {"Lab11", "this option, the sources also need to be cleaned."}},
                              kMaroon);
  // accept ends exec with 1, which ShowLibraryWarning ignores.
  QObject::connect(AddButton(lib, "OKBut", "OK"), &QPushButton::clicked, lib, &QDialog::accept);
  windows_.push_back(lib);

  auto* warn = new LinesWindow(owner, "WarnForm", "WarnForm", "Form", "Important Hint",
                               {{"Lab1", "Attention:"},
                                {"Lab2", "If after instrumentation you get an error message when compiling:"},
                                {"Lab3", "File MevlorPack.drf not found"},
                                {"Lab4", "Ignore this message and use the Build command once more"},
                                {"Lab5", "and the message disappears."}},
                               kNavy);
  // hide rather than accept: this hint is shown without exec, so there is no modal loop to end.
  QObject::connect(AddButton(warn, "OKBut", "Okay"), &QPushButton::clicked, warn, &QDialog::hide);
  windows_.push_back(warn);

  auto* start = new LinesWindow(owner, "AppStForm", "AppStForm", "Form", "Hint",
                                {{"Lab1", "Attention !!!"},
                                 {"Lab2", "Now the application has to be fully recompiled (Build)."},
                                 {"Lab3", "If the profiled application is started by the IDE, the measured"},
                                 {"Lab4", "times are not as precise as they are when the application is"},
                                 {"Lab5", "started from outside the IDE (e.g. by double click with the"},
                                 {"Lab6", "explorer)."}},
                                kTeal);
  start->setWindowFlag(Qt::WindowStaysOnTopHint);
  nixWarnung_ = new QCheckBox(start);
  nixWarnung_->setObjectName("NixWarnung");
  start->Texts().Text(nixWarnung_, "NixWarnung", "Dont show this message anymore");
  start->ButtonRow()->addWidget(nixWarnung_);
  // Ticking writes the flag at once. Unticking writes nothing, so a set flag is never cleared
  // here.
  QObject::connect(nixWarnung_, &QCheckBox::toggled, start, [this](bool on) {
    if (on) store_.WriteFlag(setting::kIdeWarn, true);
  });
  QObject::connect(AddButton(start, "OKBut", "OK"), &QPushButton::clicked, start, &QDialog::hide);
  windows_.push_back(start);

  auto* steps = new LinesWindow(
      owner, "StepForm", "StepForm", "Form", "First Steps",
      {{"Lab1", "1. Build your project once, so that its options file exists."},
       {"Lab2", "2. Turn optimisation off in the project options (or tick \"Permit optim.\")."},
       {"Lab3", "3. Start Zantrovel from the IDE's tool menu, or start korvantis with the project."},
       {"Lab4", "4. Select the project and press \"Instrument\" on the Profiling tab."},
       {"Lab5", "5. Define the symbol PROFILE in the project options (fpc: -dPROFILE)."},
       {"Lab6", "6. Build the project, run the program and end it normally."},
       {"Lab7", "7. Press \"Load and View\" on the View results tab to see the times."},
       {"Lab8", "8. Optionally store the results as history and compare later runs with them."},
       {"Lab9", "9. Press \"Clean\" on the Clean sources tab to remove every inserted line."},
       {"Lab10", "This is only a very short description, it doesn't replace the documentation."}},
      QColor());
  QObject::connect(AddButton(steps, "OKBut", "OK"), &QPushButton::clicked, steps, &QDialog::hide);
  windows_.push_back(steps);

  auto* multi = new LinesWindow(
      owner, "MultiForm", "MultiForm", "Form", "Mutliple projects",
      {{"Lab1", "Checking this button means:"},
       {"Lab2", "a) If you selected a program as project, you will"},
       {"Lab3", "profile the program + all DLLs whose DPR-"},
       {"Lab4", "files are in the directory of the selected project !"},
       {"Lab5", "b) If you selected a DLL as project, you will"},
       {"Lab6", "profile the DLL + all DLLs whose DPR-files"},
       {"Lab7", "are in the directory of the selected project !"},
       {"Lab8", "In both cases the units search path of the selected project"},
       {"Lab9", "needs to contain the search path of the other implicitely"},
       {"Lab10", "selected projects. If not so, the results are not complete."},
       {"Lab11", "Also the output directories of all executables (EXE + DLL)"},
       {"Lab12", "need to be identical !!!"},
       {"Lab13", "To measure these projects simultaneously, they all need"},
       {"Lab14", "to be built with the defined symbol PROFILE."},
       {"Lab15", "To exclude one of these projects, it has to be built without"},
       {"Lab16", "the defined symbol PROFILE."}},
      kTeal);
  QObject::connect(AddButton(multi, "OKBut", "OK"), &QPushButton::clicked, multi, &QDialog::accept);
  windows_.push_back(multi);
}

WarningWindows::~WarningWindows() = default;

// Linear search by object name that returns null for an unknown name. Callers here use the result
// directly, so each name they pass must be one built above.
LinesWindow* WarningWindows::Window(const char* objectName) const {
  for (LinesWindow* w : windows_)
    if (w->objectName() == objectName) return w;
  return nullptr;
}

int WarningWindows::RunModal(QDialog* window) {
  ++modalShown_;
  // In show-only mode the dialog is shown and hidden at once without blocking, and the result is
  // 0; the counter above still counts it.
  if (modalShownOnly_) {
    window->show();
    window->hide();
    return 0;
  }
  return window->exec();
}

int WarningWindows::AskBackup() {
  // A preset non-zero answer skips the dialog entirely.
  if (backupAnswer_ != 0) return backupAnswer_;
  // Calls exec directly, not RunModal, so show-only mode and the counter do not apply.
  const int answer = Window("SaveForm")->exec();
  // 0 comes from closing the dialog another way, such as Escape, and counts as Cancel.
  return answer == 0 ? kAnswerCancel : answer;
}

void WarningWindows::ShowLibraryWarning() { RunModal(Window("LibForm")); }
void WarningWindows::ShowMultipleProjects() { RunModal(Window("MultiForm")); }
void WarningWindows::ShowImportantHint() { Window("WarnForm")->show(); }
void WarningWindows::ShowFirstSteps() { Window("StepForm")->show(); }

void WarningWindows::ShowStartHint() {
  // A stored kIdeWarn of 1, written when the check box was ticked, suppresses the hint.
  if (store_.Read(setting::kIdeWarn) == 1) return;
  Window("AppStForm")->show();
}

bool WarningWindows::MeasureSpeedIndex(const std::string& programDir) {
  // Resets the index first so a value left from an earlier measurement is not taken as the new
  // one.
  store_.Write(setting::kLocalIndex, 0);
  const std::string tool = (std::filesystem::path(programDir) / "tessaval").string();
  bool measured = false;
  // The detached tool gets AUTO and reports by writing the index into the store. This loop polls
  // every 50 ms for at most 5000 ms and processes no events meanwhile.
  if (QProcess::startDetached(QString::fromStdString(tool), {"AUTO"})) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
      if (store_.Read(setting::kLocalIndex) != 0) {
        measured = true;
        break;
      }
      QThread::msleep(50);
    }
  }
  // A failed start and a timeout both show the same warning and return false.
  if (!measured) {
    ShowMessageBox(Translate("MainForm", "MsgBox14", "Problems with program Tessaval") + "\n" +
                       Translate("MainForm", "MsgBox15", "Emulation not possible"),
                   kButtonsOk, kIconWarning);
  }
  return measured;
}

void WarningWindows::SprachenEinstellen() {
  for (LinesWindow* w : windows_) w->Texts().Retext();
}

std::vector<ui::TextKey> WarningWindows::TextKeys() const {
  std::vector<ui::TextKey> keys;
  for (LinesWindow* w : windows_)
    for (const ui::TextKey& k : w->Texts().Keys()) keys.push_back(k);
  // These two keys belong to MeasureSpeedIndex's message box, which no dialog binds, so they are
  // added by hand.
  keys.push_back({"MainForm", "MsgBox14", "Problems with program Tessaval"});
  keys.push_back({"MainForm", "MsgBox15", "Emulation not possible"});
  return keys;
}

// The dialogs as plain widgets, in creation order.
std::vector<QWidget*> WarningWindows::All() const { return {windows_.begin(), windows_.end()}; }

}  // namespace kv::shell
