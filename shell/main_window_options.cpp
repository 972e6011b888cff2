// The main window's options: copies that follow each other, the options one
// excludes, the run-options keys a click writes, and the project's options
// read back from its run options file.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <filesystem>

#include "common/ini_file.h"
#include "shell/main_window.h"
#include "shell/warning_windows.h"

namespace kv::shell {
namespace {

// Section of the run options file that holds every key written and read in this file.
constexpr std::string_view kSection = "PROFILER";

// An empty path, or a failed filesystem query (its error ends up in ec), counts as no file.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// One option may have several check boxes (copies_), and each one is set here; null entries are
// skipped. Signals are blocked per box while it is set.
void TZantrovel::SetOption(Option option, bool on) {
  for (QCheckBox* box : copies_[std::size_t(option)]) {
    if (box == nullptr) continue;
    const QSignalBlocker quiet(box);
    box->setChecked(on);
  }
  // States that follow an option wherever it is set from.
  if (option == Option::Thread) Copy(Option::MainThread)->setEnabled(on);
  if (option == Option::Lib) findChild<QLineEdit*>("LibPfad")->setEnabled(on);
  if (option == Option::NoOnOp) ApplyNoOnlineWindowCaptions();
}

// Clicking one copy goes through the same signal path as a click by the user.
void TZantrovel::ClickOption(Option option, int copy) { Copy(option, copy)->click(); }

// Entries marked afterCreation are not written while the window is still being built (created_
// false).
void TZantrovel::WriteRunOption(std::string_view key, std::string_view value, bool afterCreationOnly) {
  if (afterCreationOnly && !created_) return;
  // Only an existing run options file is written; a run creates it.
  if (!HasProject() || !FileExists(read_.settings.runOptionsFile)) return;
  IniFile(read_.settings.runOptionsFile).WriteString(kSection, key, value);
}

// The warning windows compare against the remembered state, so they appear only when MULTIDLL or
// LIBPATH goes from off to on. Then every copy is set and the key written as "1" or "0". After
// that the exclusions apply: a call graph (Generate) turns off Inh, Deact and DeactDel, either of
// Inh and Deact turns Generate off, and Deact off also clears DeactDel, which has its own file key
// written only via Generate.
void TZantrovel::OptionClicked(Option option, bool on) {
  // The modal windows come first, when the state changes to on.
  if (option == Option::AllDpr && on && !rememberedMultiDll_) warnings_->ShowMultipleProjects();
  if (option == Option::Lib && on && !rememberedLibPath_) warnings_->ShowLibraryWarning();
  if (option == Option::AllDpr) rememberedMultiDll_ = on;
  if (option == Option::Lib) rememberedLibPath_ = on;
  SetOption(option, on);
  const OptionEntry& entry = EntryOf(option);
  if (!entry.key.empty()) WriteRunOption(entry.key, on ? "1" : "0", entry.afterCreation);
  switch (option) {
    case Option::Pack:
      if (on && VersionCode() == 8) warnings_->ShowImportantHint();
      break;
    case Option::Inh:
      if (on) {
        SetOption(Option::Generate, false);
        WriteRunOption("CALLGRAPH", "0", false);
      }
      break;
    case Option::Deact:
      if (on) {
        SetOption(Option::Generate, false);
        WriteRunOption("CALLGRAPH", "0", false);
      } else {
        SetOption(Option::DeactDel, false);
      }
      break;
    case Option::Generate:
      if (on) {
        SetOption(Option::Inh, false);
        SetOption(Option::Deact, false);
        SetOption(Option::DeactDel, false);
        WriteRunOption("DEACTIVATE", "0", false);
        WriteRunOption("DEACTANDDEL", "0", false);
        WriteRunOption("INHERITED", "0", false);
      }
      break;
    default:
      break;
  }
}

// With no online window, OnTop cannot be chosen, and the automatic and API activation buttons show
// their second captions.
void TZantrovel::ApplyNoOnlineWindowCaptions() {
  const bool noWindow = On(Option::NoOnOp);
  Copy(Option::OnTop)->setEnabled(!noWindow);
  if (noWindow) {
    autoBut_->setText(T("AutoBut2"));
    apiBut_->setText(T("APIBut2"));
  } else {
    autoBut_->setText(T("AutoBut"));
    apiBut_->setText(T("APIBut"));
  }
}

void TZantrovel::ActivationClicked() {
  // AUTOSTART coding: 1 automatic, 2 by events, otherwise 0. LoadProjectOptions reads it back with
  // the same coding.
  WriteRunOption("AUTOSTART", autoBut_->isChecked() ? "1" : eventBut_->isChecked() ? "2" : "0", false);
  RefreshInstrumentButton();
}

void TZantrovel::RefreshInstrumentButton() {
  Button("PreparePro")->setText(T(eventBut_->isChecked() ? "PreparePro2" : "PreparePro"));
  // Events needs a procedure list in the output directory, which only an instrumenting run leaves
  // there.
  Button("Events")->setEnabled(HasProject() && eventBut_->isChecked() && FileExists(ProcedureListPath()));
}

// Without a project or a run options file, only the exclusions and the history fields are cleared,
// and the option boxes keep their state. Otherwise the default for each key is the box's current
// state, so a missing key changes nothing, except PermOpt and BackUp, which default to off. Any
// value above 0 counts as on.
void TZantrovel::LoadProjectOptions() {
  const ProjectSettings& s = read_.settings;
  QLineEdit* exPfad = findChild<QLineEdit*>("ExPfad");
  if (!HasProject() || !FileExists(s.runOptionsFile)) {
    exPfad->clear();
    labHistory_->clear();
    doHist_->setEnabled(false);
    doHist_->setChecked(false);
    return;
  }
  const IniFile ini(s.runOptionsFile);
  auto read = [&](Option option, std::string_view key, bool def) {
    const bool on = ini.ReadInteger(kSection, key, def ? 1 : 0) > 0;
    SetOption(option, on);
    return on;
  };
  read(Option::Thread, "THREADS", On(Option::Thread));
  read(Option::MainThread, "MAINTHREADONLY", On(Option::MainThread));
  read(Option::MinMax, "MINIMAX", On(Option::MinMax));
  // Remembering the file's state keeps OptionClicked from warning about an option that was already
  // on.
  rememberedMultiDll_ = read(Option::AllDpr, "MULTIDLL", On(Option::AllDpr));
  read(Option::Ini, "INITIALIZATION", On(Option::Ini));
  read(Option::Protect, "WRPROTECT", On(Option::Protect));
  read(Option::Local, "LOCAL", On(Option::Local));
  read(Option::Unhandled, "PMRUNHANDLED", On(Option::Unhandled));
  rememberedLibPath_ = read(Option::Lib, "LIBPATH", On(Option::Lib));
  read(Option::PermOpt, "OPTIMIZE", false);
  read(Option::KeepTime, "KEEPTIME", On(Option::KeepTime));
  read(Option::OnTop, "ONTOP", On(Option::OnTop));
  read(Option::NoOnOp, "NOONOPWIN", On(Option::NoOnOp));
  read(Option::BackUp, "BACKUP", false);
  // A call graph overrules the three options it excludes, and their keys are not read, the same
  // rule OptionClicked keeps.
  if (read(Option::Generate, "CALLGRAPH", On(Option::Generate))) {
    SetOption(Option::Deact, false);
    SetOption(Option::DeactDel, false);
    SetOption(Option::Inh, false);
  } else {
    read(Option::Deact, "DEACTIVATE", On(Option::Deact));
    read(Option::Inh, "INHERITED", On(Option::Inh));
  }
  // 3 means no button is checked and falls to default below, so nothing changes. Example: no
  // AUTOSTART key while apiBut_ is checked gives current 0, and apiBut_ stays checked.
  const int current = autoBut_->isChecked() ? 1 : apiBut_->isChecked() ? 0 : eventBut_->isChecked() ? 2 : 3;
  switch (ini.ReadInteger(kSection, "AUTOSTART", current)) {
    case 0: apiBut_->setChecked(true); break;
    case 1: autoBut_->setChecked(true); break;
    case 2: eventBut_->setChecked(true); break;
    default: break;
  }
  exPfad->setText(QString::fromStdString(ini.ReadString(kSection, "EXCLUDE", "")));
  const std::string history = ini.ReadString(kSection, "HISTPATH", "");
  labHistory_->setText(QString::fromStdString(history));
  // Comparing with the history is possible only when its file exists; EVALHIST then defaults to
  // on.
  if (FileExists(history)) {
    doHist_->setEnabled(true);
    doHist_->setChecked(ini.ReadInteger(kSection, "EVALHIST", 1) > 0);
  } else {
    doHist_->setEnabled(false);
    doHist_->setChecked(false);
  }
  // RTLIB is read only for version codes below 13; a value of 1 selects the second entry only if
  // the box has one.
  if (s.versionCode < 13) {
    const long long rtlib = ini.ReadInteger(kSection, "RTLIB", rtlBut_->currentIndex());
    rtlBut_->setCurrentIndex(rtlib == 1 && rtlBut_->count() > 1 ? 1 : 0);
  }
  SetOption(Option::Pack, ini.ReadInteger(kSection, "PACKAGES", On(Option::Pack) ? 1 : 0) > 0);
  RefreshInstrumentButton();
}

// viewGuard_ stops the re-entry caused when setChecked on the boxes calls this handler again.
// which is 0 for µs/ms/s, 1 for cycles and 2 for a fixed unit, and exactly one box ends up
// checked.
void TZantrovel::ViewTimeClicked(int which) {
  if (viewGuard_) return;
  viewGuard_ = true;
  QCheckBox* boxes[] = {vTimeBut_, vCycleBut_, fTimeBut_};
  for (int i = 0; i < 3; ++i) boxes[i]->setChecked(i == which);
  // µs/ms/s: automatic unit; cycles: neither; fixed: both choices.
  resUnits_->setEnabled(which == 2);
  decimals_->setEnabled(which != 1);
  viewGuard_ = false;
}

// An empty or missing path also turns history evaluation off in the file; a valid path keeps the
// user's EVALHIST choice.
void TZantrovel::HistoryTextEdited() {
  const std::string history = labHistory_->text().toStdString();
  if (history.empty() || !FileExists(history)) {
    doHist_->setEnabled(false);
    doHist_->setChecked(false);
    WriteRunOption("HISTPATH", "", false);
    WriteRunOption("EVALHIST", "0", false);
  } else {
    doHist_->setEnabled(true);
    WriteRunOption("HISTPATH", history, false);
  }
}

}  // namespace kv::shell
