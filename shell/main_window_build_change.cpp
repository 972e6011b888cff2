// The main window after the Delphi configuration or the Lazarus build mode
// changed: the directories change with it, and a program instrumented and
// built for the old ones now measures wrongly or not at all.
#include <QButtonGroup>
#include <QLineEdit>
#include <array>
#include <filesystem>

#include "common/message_box.h"
#include "shell/main_window.h"

namespace kv::shell {

void TZantrovel::ConfigurationChanged() {
  // The View results tab shows results, not the project's directories.
  if (tabType_ == 3) return;
  if (configGroup_->checkedId() == kConfigUser && userEdit_->text().isEmpty()) {
    // Nothing to read until the user configuration is named.
    userEdit_->setEnabled(read_.warnings.noOptionsFile);
    return;
  }
  ReadAfterBuildChange();
}

void TZantrovel::ReadAfterBuildChange() {
  // Output directory, library path, search path, excluded directories.
  auto directories = [this] {
    const ProjectSettings& s = read_.settings;
    return std::array<std::string, 4>{s.outputDir, s.userLibraryPath, s.searchPath,
                                      findChild<QLineEdit*>("ExPfad")->text().toStdString()};
  };
  auto listed = [this] {
    std::error_code ec;
    return HasProject() && std::filesystem::is_regular_file(ProcedureListPath(), ec);
  };
  const std::array<std::string, 4> before = directories();
  const bool listedBefore = listed();
  ReadProject(false);
  const std::array<std::string, 4> now = directories();
  // Only an instrumented program (its procedure list in the old output
  // directory) can be wrong now: its list left behind, or its sources taken
  // from other directories than the build now uses.
  const bool listLeftBehind = before[0] != now[0] && listedBefore && !listed();
  const bool otherSources = listedBefore && !std::equal(before.begin() + 1, before.end(), now.begin() + 1);
  if (buildChangeWarned_ || !(listLeftBehind || otherSources)) return;
  buildChangeWarned_ = true;
  ShowMessageBox((T("MsgBox17") + "\n" + T("MsgBox18") + "\n" + T("MsgBox19") + "\n" + T("MsgBox20") + "\n\n" +
                  T("MsgBox21"))
                     .toStdString(),
                 kButtonsOk, kIconWarning);
}

}  // namespace kv::shell
