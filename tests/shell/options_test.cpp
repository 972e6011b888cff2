/*
 * Tests the option check boxes of the main window TZantrovel and where their state is stored.
 * Options come from OptionTable, and one option can have up to three check box copies on different
 * tabs, which must stay in agreement. ClickOption writes the option's keys to the project's run
 * options file at once, while the user settings store is written only when the window closes.
 * Before a click the tests reset the run options file to kMarked, so the expected file is kMarked
 * plus exactly what the click wrote, as built by Written. Other tests cover options that clear
 * each other, settings read when the window is created, fields that depend on the tab, and the
 * modal explanations that some options bring up.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <set>

#include "common/ini_file.h"
#include "shell/log_model.h"
#include "shell/log_window.h"
#include "shell/option_table.h"
#include "shell/warning_windows.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;
using test::ReadFile;
using test::WriteFile;

namespace {

// The content of a freshly marked project's run options file, with CR LF line ends; the demo copy
// must start out with exactly this.
constexpr const char* kMarked = "[PROFILER]\r\nTEST=TEST\r\n";

// The run options file as it is after a click on a freshly marked file.
std::string Written(std::initializer_list<std::pair<const char*, const char*>> keys) {
  // Keys are appended in the order given, so the expected text also fixes the order of the writes:
  // Written({{"AUTOSTART", "2"}}) gives "[PROFILER]\r\nTEST=TEST\r\nAUTOSTART=2\r\n".
  std::string text = kMarked;
  for (const auto& [key, value] : keys) text += std::string(key) + "=" + value + "\r\n";
  return text;
}

}  // namespace

void OptionsTest::eachClickWritesExactlyItsKeys() {
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  // The demo project's run options file, the one the clicks write to.
  const std::string ini = window->Project().settings.runOptionsFile;
  QCOMPARE(ReadFile(ini), std::string(kMarked));
  // A snapshot of the settings file, compared at the end to show that clicks leave it alone.
  const std::string settingsBefore = ReadFile(scratch.Store().Path());
  // Options that only change the window.
  const std::set<Option> keyless = {Option::ShowLog, Option::Trace, Option::DelRes, Option::DelHst, Option::DelSys,
                                    Option::DeactDel};
  for (const OptionEntry& entry : OptionTable()) {
    // Keyless options write nothing to the file, and a disabled copy cannot be clicked by a user,
    // so both are skipped.
    if (keyless.count(entry.id) || !window->Copy(entry.id)->isEnabled()) continue;
    for (bool on : {true, false}) {
      // Start from the opposite state, so that the click turns it to `on`.
      window->Copy(entry.id)->setChecked(!on);
      WriteFile(ini, kMarked);
      window->ClickOption(entry.id);
      QVERIFY2(window->On(entry.id) == on, entry.copies[0].component.data());
      const std::string key(entry.key);
      const char* v = on ? "1" : "0";
      std::string expected = Written({{key.c_str(), v}});
      // Turning inherited calls or deactivation on also switches call graphs off, so CALLGRAPH=0
      // follows the option's own key.
      if (on && (entry.id == Option::Inh || entry.id == Option::Deact)) expected = Written({{key.c_str(), "1"}, {"CALLGRAPH", "0"}});
      // Turning call graph generation on writes CALLGRAPH=1 first, then the three options it
      // excludes as off, in this order.
      if (on && entry.id == Option::Generate)
        expected = Written({{"CALLGRAPH", "1"}, {"DEACTIVATE", "0"}, {"DEACTANDDEL", "0"}, {"INHERITED", "0"}});
      QCOMPARE(ReadFile(ini), expected);
    }
  }
  // The activation radio group writes AUTOSTART.
  for (const auto& [name, value] : {std::pair{"APIBut", "0"}, std::pair{"EventBut", "2"}, std::pair{"AutoBut", "1"}}) {
    // Each radio button writes its own AUTOSTART value: APIBut 0, AutoBut 1, EventBut 2.
    WriteFile(ini, kMarked);
    window->findChild<QRadioButton*>(name)->click();
    QCOMPARE(ReadFile(ini), Written({{"AUTOSTART", value}}));
  }
  QCOMPARE(window->Button("PreparePro")->text(), QString("Instrument"));
  window->findChild<QRadioButton*>("EventBut")->click();
  // With event activation chosen, the instrument button's caption changes to mention the
  // activation method.
  QCOMPARE(window->Button("PreparePro")->text(), QString("Instrument and select activ. meth."));
  // Clicks never touch the settings: those are written on close.
  QCOMPARE(ReadFile(scratch.Store().Path()), settingsBefore);
  // The window's modal explanations came up on the way (multiple projects, library).
  QCOMPARE(window->Warnings().ModalShownCount(), 2);
}

void OptionsTest::copiesFollowEachOther() {
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  for (Option option : {Option::AllDpr, Option::Lib, Option::Protect, Option::ShowLog, Option::Local, Option::Thread}) {
    for (int copy = 0; copy < 3; ++copy) {
      // Some options have fewer than three copies; a missing copy is null and is skipped.
      if (window->Copy(option, copy) == nullptr) continue;
      // The new state is taken before the click flips it, and after each click every existing copy
      // must show it.
      const bool on = !window->On(option);
      window->ClickOption(option, copy);
      for (int other = 0; other < 3; ++other)
        if (QCheckBox* box = window->Copy(option, other)) QCOMPARE(box->isChecked(), on);
    }
  }
  // "Testee contains threads" enables "Main thread only"; the library option its field.
  if (window->On(Option::Thread)) window->ClickOption(Option::Thread, 1);
  // If threads were on, the click above has turned them off, which disables Main thread only; the
  // next click on copy 1 turns threads on and enables it again.
  QVERIFY(!window->Copy(Option::MainThread)->isEnabled());
  window->ClickOption(Option::Thread, 1);
  QVERIFY(window->Copy(Option::MainThread)->isEnabled());
}

void OptionsTest::generateClearsTheOptionsItExcludes() {
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  window->ClickOption(Option::Inh);
  window->ClickOption(Option::Deact);
  QVERIFY(!window->On(Option::Generate));
  // DeactDel is checked directly rather than clicked, so only Generate's clearing can turn it off.
  window->Copy(Option::DeactDel)->setChecked(true);
  window->ClickOption(Option::Generate);
  QVERIFY(window->On(Option::Generate));
  QVERIFY(!window->On(Option::Inh));
  QVERIFY(!window->On(Option::Deact));
  QVERIFY(!window->On(Option::DeactDel));
  // Turning deactivation off clears "and do not instrument in future".
  window->ClickOption(Option::Deact);
  window->Copy(Option::DeactDel)->setChecked(true);
  window->ClickOption(Option::Deact);
  QVERIFY(!window->On(Option::DeactDel));
  const IniFile ini(window->Project().settings.runOptionsFile);
  // Trace: Generate on wrote CALLGRAPH=1, Deact on then wrote CALLGRAPH=0 and DEACTIVATE=1, and
  // Deact off wrote DEACTIVATE=0.
  QCOMPARE(ini.ReadString("PROFILER", "CALLGRAPH", "?"), std::string("0"));
  QCOMPARE(ini.ReadString("PROFILER", "DEACTIVATE", "?"), std::string("0"));
}

void OptionsTest::settingsWrittenOnCloseInOrder() {
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  window->ClickOption(Option::Thread);
  window->ClickOption(Option::MinMax);
  window->close();
  const IniFile settings(scratch.Store().Path());
  // The expected list gives the keys in the order the section holds them, so the comparison checks
  // the order of the writes on close as well as which keys are written.
  std::vector<std::string> keys = settings.ReadSection("Zantrovel64");
  const std::vector<std::string> expected = {
      "LOCALINDEX", "PATH", "PROJECT", "VERSION", "AUTO", "KEEPTIME", "THREADS", "MAINTHREADONLY", "DEACTIVATE",
      "DEACTANDDEL", "INHERITED", "LIBPATH", "MULTIDLL", "MINIMAX", "INITIALIZATION", "LOCAL", "ONTOP", "NOONOPWIN",
      "CALLGRAPH", "WRPROTECT", "RTLIB", "BCONFIG", "SHOWLOG", "CACHEWARNING", "VIEWTIME", "HINTS", "VIEWLEFT",
      "VIEWTOP", "VIEWWIDTH", "VIEWHEIGHT", "MAINLEFT", "MAINTOP", "MAINWIDTH", "MAINHEIGHT"};
  QCOMPARE(keys, expected);
  QCOMPARE(scratch.Store().Read(setting::kVersion), 28);  // Free Pascal reads as code 26
  QCOMPARE(scratch.Store().Read(setting::kThreads), 1);
  QCOMPARE(scratch.Store().Read(setting::kMinimax), 1);
  // Neither INITIALIZATION nor SHOWLOG was clicked here, so these values come from the window's
  // state at creation.
  QCOMPARE(scratch.Store().ReadString("INITIALIZATION", ""), std::string("1"));
  QCOMPARE(scratch.Store().ReadString("SHOWLOG", ""), std::string("1"));
}

void OptionsTest::settingsReadAtCreation() {
  test::Scratch scratch;
  SettingsStore& store = scratch.Store();
  store.WriteString("THREADS", "1");
  store.WriteString("MAINTHREADONLY", "1");
  store.WriteString("MULTIDLL", "1");
  store.WriteString("NOONOPWIN", "1");
  store.WriteString("INITIALIZATION", "0");
  store.WriteString("AUTO", "2");
  // With call graphs on, deactivation and inherited calls are not read.
  store.WriteString("CALLGRAPH", "1");
  store.WriteString("DEACTIVATE", "1");
  store.WriteString("INHERITED", "1");
  store.WriteString("VIEWTIME", "0");
  // An empty project path leaves the stored settings as the only source of the options.
  auto window = scratch.Window("");
  QVERIFY(window->On(Option::Thread));
  QVERIFY(window->Copy(Option::Thread, 1)->isChecked());
  QVERIFY(window->On(Option::MainThread));
  // MULTIDLL is shown by the AllDpr copies; copy 2 is the one on the Clean sources tab.
  QVERIFY(window->Copy(Option::AllDpr, 2)->isChecked());
  QVERIFY(!window->On(Option::Ini));
  QVERIFY(window->On(Option::Generate));
  QVERIFY(!window->On(Option::Deact));
  QVERIFY(!window->On(Option::Inh));
  // AUTO=2 selects EventBut, the same value that EventBut writes as AUTOSTART.
  QVERIFY(window->findChild<QRadioButton*>("EventBut")->isChecked());
  // NOONOPWIN=1 disables the on-top option, just as clicking NoOnOp does.
  QVERIFY(!window->Copy(Option::OnTop)->isEnabled());
  QVERIFY(window->findChild<QCheckBox*>("VCycleBut")->isChecked());
  // VIEWTIME=0 clears VTimeBut, while VCycleBut is checked without being set.
  QVERIFY(!window->findChild<QCheckBox*>("VTimeBut")->isChecked());
  // No project: the fields say so and nothing can be run.
  QCOMPARE(window->Field("LabProject")->text(), QString("No project selected ! !"));
  QVERIFY(window->findChild<QLabel*>("NoSelect")->isEnabled());
  QVERIFY(!window->Button("PreparePro")->isEnabled());
}

void OptionsTest::tabTypesSwitchTheFields() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  auto window = scratch.Window(project);
  auto field = [&](const char* name) { return window->findChild<QLineEdit*>(name); };
  // The Profiling tab opens with type 1, which fills the define field from the project.
  QCOMPARE(window->TabType(), 1);
  QVERIFY(field("AlleDefinitionen")->text().contains("PROFILE"));
  QVERIFY(field("AlleDefinitionen")->isEnabled());
  window->Tabs()->setCurrentIndex(kTabClean);
  QCOMPARE(window->TabType(), 2);
  QVERIFY(!field("AlleDefinitionen")->isEnabled());
  QVERIFY(field("AlleDefinitionen")->text().isEmpty());
  QVERIFY(field("Suchpfad")->isEnabled());
  window->Tabs()->setCurrentIndex(kTabInfo);
  QCOMPARE(window->TabType(), 2);  // Info keeps the type before
  window->Tabs()->setCurrentIndex(kTabView);
  QCOMPARE(window->TabType(), 3);
  QCOMPARE(window->Field("LabPfad")->text(), QString("Results:"));
  QCOMPARE(window->Button("SelButton")->text(), QString("Select results"));
  QCOMPARE(window->Field("LabProject")->text(), QString::fromStdString(window->Project().settings.resultsFile));
  QVERIFY(!window->Button("ViewIt")->isEnabled());  // no results yet
  QVERIFY(!window->findChild<QLabel*>("UseRelease")->isEnabled());
  // The project changed meanwhile: back on Profiling it is read again.
  std::string dproj = ReadFile(window->Project().settings.optionsFile);
  const std::string from = "<DCC_Define>DEBUG;";
  // The demo's options file must contain this define; if it does not, find returns npos and
  // replace throws std::out_of_range.
  dproj.replace(dproj.find(from), from.size(), "<DCC_Define>DEBUG;EXTRA;");
  WriteFile(window->Project().settings.optionsFile, dproj);
  window->Tabs()->setCurrentIndex(kTabProfiling);
  QCOMPARE(window->Field("LabPfad")->text(), QString("Project:"));
  QVERIFY(field("AlleDefinitionen")->text().contains("EXTRA"));
  // The status text starts with a space.
  QCOMPARE(window->StatusText(), QString(" Waiting"));
}

void OptionsTest::multipleProjectsWindowShownOnceOnChangeToOn() {
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  window->ClickOption(Option::AllDpr, 2);  // on the Clean sources tab
  QCOMPARE(window->Warnings().ModalShownCount(), 1);
  QVERIFY(window->Copy(Option::AllDpr, 0)->isChecked());
  QVERIFY(window->Copy(Option::AllDpr, 1)->isChecked());
  window->ClickOption(Option::AllDpr, 0);  // off
  QCOMPARE(window->Warnings().ModalShownCount(), 1);
  window->ClickOption(Option::AllDpr, 1);  // on again: shown again
  QCOMPARE(window->Warnings().ModalShownCount(), 2);
  // Turning the library option on raises the third modal explanation and enables its path field.
  window->ClickOption(Option::Lib, 1);
  QCOMPARE(window->Warnings().ModalShownCount(), 3);
  QVERIFY(window->findChild<QLineEdit*>("LibPfad")->isEnabled());
}

void OptionsTest::noOnlineWindowChangesTheActivationCaptions() {
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  auto* autoBut = window->findChild<QRadioButton*>("AutoBut");
  auto* apiBut = window->findChild<QRadioButton*>("APIBut");
  QCOMPARE(autoBut->text(), QString("At program start + by online operation window"));
  window->ClickOption(Option::NoOnOp);
  QCOMPARE(autoBut->text(), QString("At program start"));
  QCOMPARE(apiBut->text(), QString("By API-call"));
  QVERIFY(!window->Copy(Option::OnTop)->isEnabled());
  window->ClickOption(Option::NoOnOp);
  QCOMPARE(apiBut->text(), QString("By API-call and / or online operation window"));
  QVERIFY(window->Copy(Option::OnTop)->isEnabled());
}

void OptionsTest::unhandledOnlyReachesThePostMortemRun() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  std::string ini;
  {
    auto window = scratch.Window(project);
    ini = window->Project().settings.runOptionsFile;
    window->Tabs()->setCurrentIndex(kTabPostMortem);
    QCheckBox* box = window->findChild<QCheckBox*>("UnhandledBut");
    // isVisibleTo checks that the box would be shown on the Post Mortem tab, even while the window
    // itself is hidden.
    QVERIFY(box != nullptr && box->isVisibleTo(window.get()) && !box->isChecked());
    QCOMPARE(box->text(), QString("Only exceptions that are not handled"));
    box->click();
    // The click writes PMRUNHANDLED to the run options file at once.
    QCOMPARE(IniFile(ini).ReadString("PROFILER", "PMRUNHANDLED", ""), std::string("1"));
    window->ClickOption(Option::Thread, 1);  // the demo has threads
    // The run writes the run options from what it was given.
    int status = -1;
    QObject::connect(window.get(), &TZantrovel::RunEnded, [&](int s) { status = s; });
    // The run ends through RunEnded with a status, where 0 is success; on failure the log lines
    // are printed as the message.
    window->InstrumentPostMortem();
    QVERIFY(test::WaitFor([&] { return status >= 0; }));
    QVERIFY2(status == 0, qPrintable(window->LogForm().Model().Lines().join("\n")));
    const IniFile written(ini);
    // The run adds PMR=1 and keeps the PMRUNHANDLED value written by the click.
    QCOMPARE(written.ReadString("PROFILER", "PMR", ""), std::string("1"));
    QCOMPARE(written.ReadString("PROFILER", "PMRUNHANDLED", ""), std::string("1"));
    QVERIFY(box->isChecked());
    box->click();
    QCOMPARE(IniFile(ini).ReadString("PROFILER", "PMRUNHANDLED", ""), std::string("0"));
    // Clicking again turns the box back on, so the file holds 1 when the window is destroyed at
    // the end of the scope.
    box->click();
  }
  // The project's run options bring it back.
  auto again = scratch.Window(project);
  // A new window on the same project reads the box's state from the project's run options file.
  QVERIFY(again->findChild<QCheckBox*>("UnhandledBut")->isChecked());
}
