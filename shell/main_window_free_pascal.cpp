// The main window's Free Pascal and Lazarus projects: the installed fpc in
// place of the IDE version, the build modes of the .lpi in place of the
// Delphi configurations, and Delphi's own choices out of the way.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "platform/settings_store.h"
#include "project/free_pascal_project.h"
#include "project/ide_version_table.h"
#include "project/project_file_reading.h"
#include "shell/free_pascal_compiler.h"
#include "shell/main_window.h"

namespace kv::shell {

// Builds the Free Pascal widgets, all hidden at first. ShowFreePascalChoices later shows them in
// place of the IDE version and the configuration buttons, and it finds them by the object names
// set here, so those names must match its findChild calls. The compiler object is also created
// here, once, and its Answered signal is what starts a second read when fpc answers late.
void TZantrovel::BuildFreePascalFields(QGridLayout* grid, QHBoxLayout* configRow) {
  QWidget* box = grid->parentWidget();
  auto* labCompiler = new QLabel(box);
  labCompiler->setObjectName("LabCompiler");
  texts_.Text(labCompiler, "LabCompiler", "Compiler:");
  auto* compiler = new QLabel(box);
  compiler->setObjectName("FpcVersion");
  hints_.Hint(compiler, "FpcVersion",
              "Free Pascal and Lazarus projects are read as the installed fpc sees them: Delphi's IDE version, "
              "platform, class library and configurations do not apply");
  // In the cells of the IDE version, shown instead of it.
  grid->addWidget(labCompiler, 1, 0);
  // Row 1, columns 0 and 1 are the IDE version's cells, so these labels only make sense while the
  // version widgets are hidden.
  grid->addWidget(compiler, 1, 1);

  auto* labBuildMode = new QLabel(box);
  labBuildMode->setObjectName("LabBuildMode");
  texts_.Text(labBuildMode, "LabBuildMode", "Build mode:");
  buildModeBox_ = new QComboBox(box);
  buildModeBox_->setObjectName("BuildMode");
  hints_.Hint(buildModeBox_, "BuildMode",
              "The build mode of the Lazarus project: its options are read, and the program is to be built in it");
  labBuildMode->setBuddy(buildModeBox_);
  configRow->addWidget(labBuildMode);
  configRow->addWidget(buildModeBox_);
  connect(buildModeBox_, &QComboBox::activated, this, &TZantrovel::BuildModeChosen);
  // Visibility is decided after each read by ShowFreePascalChoices, not here.
  for (QWidget* w : std::initializer_list<QWidget*>{labCompiler, compiler, labBuildMode, buildModeBox_}) w->hide();

  compiler_ = new FreePascalCompiler(this);
  // A slow fpc answered after the read went on without it: read again with its answer.
  connect(compiler_, &FreePascalCompiler::Answered, this, [this] {
    // The read is skipped while a run is going, for a project that no longer reads as Free Pascal,
    // and on the View results tab (type 3), whose fields show results rather than the project.
    if (FreePascalProject() && !Running() && tabType_ != 3) ReadProject(false);
  });
}

bool TZantrovel::FreePascalProject() const { return HasProject() && ReadsAsFreePascal(projectFile_, false); }

// Waits up to waitMs for fpc. Without an answer, targetPending_ is set, which
// ShowFreePascalChoices and ReadProject's status line show as FpcAsking, and target_ still gets a
// value (UnansweredFreePascalTarget), so it is never left from an earlier answer.
FreePascalTarget TZantrovel::CompilerTarget(int waitMs) {
  const std::optional<FreePascalTarget> answer = compiler_->Target(waitMs);
  targetPending_ = !answer;
  target_ = answer ? *answer : UnansweredFreePascalTarget();
  return target_;
}

// Later reads repeat buildMode_, which ReadProject takes from each read result. A first read takes
// the command line's name, then the stored mode, but only if it was stored for this same .lpi.
// Otherwise the result is empty, which lets the reader use the project's own mode.
std::string TZantrovel::BuildModeToRead(bool firstRead) const {
  if (!firstRead) return buildMode_;
  // As a Delphi configuration: the command line's name first, then the user's last choice.
  if (!commandLine_.configuration.empty()) return commandLine_.configuration;
  const std::string lpi = LazarusProjectFileFor(projectFile_);
  if (!lpi.empty() && store_.Read(setting::kBuildModeProject) == lpi) return store_.Read(setting::kBuildMode);
  return {};
}

// The mode is stored together with its .lpi, so BuildModeToRead restores it only for that project.
// ReadAfterBuildChange then reads again and warns, once per window, if an instrumented program's
// directories moved.
void TZantrovel::BuildModeChosen(int index) {
  if (index < 0 || !FreePascalProject()) return;
  buildMode_ = buildModeBox_->itemText(index).toStdString();
  store_.Write(setting::kBuildMode, buildMode_);
  store_.Write(setting::kBuildModeProject, read_.settings.freePascal.lpiFile);
  ReadAfterBuildChange();
}

void TZantrovel::ShowFreePascalChoices() {
  const bool freePascal = FreePascalProject();
  findChild<QLabel*>("LabVersion")->setVisible(!freePascal);
  selectVersion_->setVisible(!freePascal);
  findChild<QLabel*>("LabCompiler")->setVisible(freePascal);
  auto* compiler = findChild<QLabel*>("FpcVersion");
  compiler->setVisible(freePascal);
  if (freePascal) {
    // Three cases: still asking; no version, shown as FpcNone; or, for example, version 3.2.2 on
    // x86_64 and linux, shown as "Free Pascal 3.2.2 (x86_64-linux)".
    compiler->setText(targetPending_            ? T("FpcAsking")
                      : target_.version.empty() ? T("FpcNone")
                                                : QString::fromStdString("Free Pascal " + target_.version + " (" +
                                                                         target_.cpu + "-" + target_.os + ")"));
    // ReadProject sets these by IDE version just before it calls UpdateWarnings, which ends here,
    // so hiding them must come after that step.
    for (QAbstractButton* b : configGroup_->buttons()) b->setVisible(false);
    userEdit_->setVisible(false);
    // A build mode's own symbols come first in a long list: show its start.
    for (const char* name : {"AlleDefinitionen", "Suchpfad"}) findChild<QLineEdit*>(name)->setCursorPosition(0);
  }
  platBut_->setVisible(!freePascal);
  rtlBut_->setVisible(!freePascal);
  QCheckBox* pack = Copy(Option::Pack);
  // The packages option is disabled for Free Pascal, and its tooltip says why.
  pack->setEnabled(!freePascal && HasPackagesOption(VersionCode()));
  pack->setToolTip(freePascal ? T("PackFpc") : QString());
  for (const char* name : {"NoDof1", "UnknownLab", "DelphiDirs1", "DelphiDirs2", "DelphiDirs3"})
    findChild<QWidget*>(name)->setVisible(!freePascal);

  const FreePascalBuild& b = read_.settings.freePascal;
  const bool modes = freePascal && !b.buildModes.empty();
  findChild<QLabel*>("LabBuildMode")->setVisible(modes);
  buildModeBox_->setVisible(modes);
  // The box's signals are blocked while it is cleared and refilled, for the whole rest of this
  // method.
  const QSignalBlocker quiet(buildModeBox_);
  buildModeBox_->clear();
  // With no build modes the box stays empty and hidden.
  if (!modes) return;
  for (const std::string& mode : b.buildModes) buildModeBox_->addItem(QString::fromStdString(mode));
  buildModeBox_->setCurrentText(QString::fromStdString(b.buildMode));
}

}  // namespace kv::shell
