/*
 * Drives the window on Free Pascal projects. These are an .lpi example whose program gains a
 * routine only the Release build mode compiles, a bare program file, and fpc replaced by shell
 * scripts placed first in PATH. The tests check that the chosen build mode reaches the settings,
 * the instrumenting run and the store, and that a command-line configuration selects the mode.
 * They also check that controls meant for .dpr projects are hidden or disabled and return for the
 * demo, that fpc is queried once per compiler file, and that a hanging fpc does not block the
 * window.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <filesystem>
#include <map>

#include "platform/child_process.h"
#include "project/free_pascal_symbols.h"
#include "shell/command_line.h"
#include "shell/log_model.h"
#include "shell/log_window.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;

namespace {

namespace fs = std::filesystem;

// A copy of examples/lazarus whose program has a routine only the Release
// build mode compiles; its .lpi.
std::string CopyLazarus(test::Scratch& scratch) {
  const fs::path dir = fs::path(scratch.Dir()) / "lazarus";
  fs::copy(KV_LAZARUS_DIR, dir, fs::copy_options::recursive);
  std::string program = test::ReadFile((dir / "inventory.lpr").string());
  const std::string marker = "var\n  Shelf: TItemBag;";
  // Inserting with length 0 places the routine before the var block. If the marker is missing,
  // find returns npos and replace throws std::out_of_range.
  program.replace(program.find(marker), 0,
                  "{$IFDEF RELEASE_BUILD}\nprocedure ReleaseOnly;\nbegin\n  WriteLn('release');\nend;\n{$ENDIF}\n\n");
  test::WriteFile((dir / "inventory.lpr").string(), program);
  return (dir / "inventory.lpi").string();
}

QComboBox* BuildModes(TZantrovel& window) { return window.findChild<QComboBox*>("BuildMode"); }

void ChooseMode(TZantrovel& window, const QString& mode) {
  QComboBox* box = BuildModes(window);
  const int index = box->findText(mode);
  QVERIFY(index >= 0);
  box->setCurrentIndex(index);
  // activated is emitted by hand, since setCurrentIndex does not emit it.
  emit box->activated(index);
}

QStringList Modes(TZantrovel& window) {
  QStringList modes;
  for (int i = 0; i < BuildModes(window)->count(); ++i) modes << BuildModes(window)->itemText(i);
  return modes;
}

// The Delphi-only controls and their Free Pascal stand-ins: shown, enabled.
std::map<QString, std::pair<bool, bool>> ControlStates(TZantrovel& window) {
  // Each name maps to a pair: shown (not hidden) first, enabled second.
  std::map<QString, std::pair<bool, bool>> states;
  for (const char* name : {"LabVersion", "SelectVersion", "LabCompiler", "FpcVersion", "ConfigDebug", "ConfigRelease",
                           "ConfigUser", "UserEdit", "PlatBut", "RTLBut", "PackBut", "LabBuildMode", "BuildMode",
                           "NoDof1", "UnknownLab", "DelphiDirs1", "DelphiDirs2", "DelphiDirs3"}) {
    auto* w = window.findChild<QWidget*>(name);
    // qFatal ends the run at once if a control is missing, instead of comparing an absent entry.
    if (w == nullptr) qFatal("no control %s", name);
    states[name] = {!w->isHidden(), w->isEnabled()};
  }
  return states;
}

// Puts a directory with its own `fpc` first in PATH for the test's life.
class FakeCompiler {
 public:
  // The old PATH is kept so the destructor can put it back.
  FakeCompiler(const std::string& dir, const std::string& body) : path_(qgetenv("PATH")) {
    fs::create_directories(dir);
    file_ = dir + "/fpc";
    test::WriteFile(file_, "#!/bin/sh\n" + body);
    // owner_all includes execute permission, which the shell needs to run the script as fpc.
    fs::permissions(file_, fs::perms::owner_all);
    // Prepending the directory makes this script the first fpc found.
    qputenv("PATH", QByteArray::fromStdString(dir) + ":" + path_);
  }
  // Declared before a window in the tests, the fake is destroyed after it, since locals are
  // destroyed in reverse order.
  ~FakeCompiler() { qputenv("PATH", path_); }
  const std::string& File() const { return file_; }

 private:
  QByteArray path_;
  std::string file_;
};

}  // namespace

void FreePascalWindowTest::buildModeChoiceReachesReadAndRun() {
  KV_REQUIRE_FPC();
  test::Scratch scratch;
  const std::string lpi = CopyLazarus(scratch);
  const fs::path dir = fs::path(lpi).parent_path();
  auto window = scratch.Window(lpi);
  // The modes of the .lpi, the active one chosen (no session file: the default).
  QCOMPARE(Modes(*window), QStringList({"Default", "Release"}));
  QCOMPARE(BuildModes(*window)->currentText(), QString("Default"));
  const FreePascalBuild& b = window->Project().settings.freePascal;
  QCOMPARE(b.buildMode, std::string("Default"));
  // In Default mode the unit output directory ends in -linux and RELEASE_BUILD is not defined.
  QVERIFY(b.unitOutputDir.ends_with("-linux"));
  QVERIFY(window->Project().settings.defines.find("RELEASE_BUILD") == std::string::npos);

  // Instrumented in the default mode, the release-only routine stays as it is.
  window->ClickOption(Option::Thread);  // the program has a thread
  // If the run fails, the log lines are printed as the failure message.
  QVERIFY2(test::RunAndWait(*window, &TZantrovel::Instrument) == 0, qPrintable(window->LogForm().Model().Lines().join("\n")));
  QVERIFY(!test::ReadFile((dir / "bin" / "proflst.asc").string()).empty());
  // Default mode does not compile ReleaseOnly, so the procedure list must not contain it.
  QVERIFY(test::ReadFile((dir / "bin" / "proflst.asc").string()).find("ReleaseOnly") == std::string::npos);
  window->Tabs()->setCurrentIndex(kTabClean);
  // Cleaning undoes the instrumentation before the mode is changed.
  QCOMPARE(test::RunAndWait(*window, &TZantrovel::Clean), 0);
  window->Tabs()->setCurrentIndex(kTabProfiling);

  ChooseMode(*window, "Release");
  QCOMPARE(window->Project().settings.freePascal.buildMode, std::string("Release"));
  QVERIFY(window->Project().settings.freePascal.unitOutputDir.ends_with("-linux-release"));
  // The search includes a trailing blank, so a longer symbol merely starting with RELEASE_BUILD
  // would not match.
  QVERIFY(window->Project().settings.defines.find("RELEASE_BUILD ") != std::string::npos);
  // The defines line edit shows the same symbol.
  QCOMPARE(window->findChild<QLineEdit*>("AlleDefinitionen")->text().contains("RELEASE_BUILD"), true);
  // Re-reads keep the choice; the run instruments what Release compiles.
  window->Tabs()->setCurrentIndex(kTabView);
  window->Tabs()->setCurrentIndex(kTabProfiling);
  QCOMPARE(BuildModes(*window)->currentText(), QString("Release"));
  QVERIFY2(test::RunAndWait(*window, &TZantrovel::Instrument) == 0, qPrintable(window->LogForm().Model().Lines().join("\n")));
  // Under Release the list includes ReleaseOnly, and the program file gains {$IFDEF PROFILE} lines
  // that cleaning removes again.
  QVERIFY(test::ReadFile((dir / "bin" / "proflst.asc").string()).find("ReleaseOnly") != std::string::npos);
  QVERIFY(test::ReadFile((dir / "inventory.lpr").string()).find("{$IFDEF PROFILE}") != std::string::npos);
  window->Tabs()->setCurrentIndex(kTabClean);
  QCOMPARE(test::RunAndWait(*window, &TZantrovel::Clean), 0);
  QVERIFY(test::ReadFile((dir / "inventory.lpr").string()).find("{$IFDEF PROFILE}") == std::string::npos);

  // The choice is remembered for this project, not for another one.
  QCOMPARE(scratch.Store().Read(setting::kBuildMode), std::string("Release"));
  // The store keeps the mode together with the .lpi it belongs to.
  QCOMPARE(scratch.Store().Read(setting::kBuildModeProject), lpi);
  // The first window is destroyed before a new one reads the stored choice.
  window.reset();
  auto again = scratch.Window(lpi);
  QCOMPARE(BuildModes(*again)->currentText(), QString("Release"));
  QCOMPARE(again->Project().settings.freePascal.buildMode, std::string("Release"));
  again.reset();
  test::Scratch other;
  const std::string otherLpi = CopyLazarus(other);
  other.Store().Write(setting::kBuildMode, "Release");
  other.Store().Write(setting::kBuildModeProject, lpi);
  // A second scratch area stores Release under the first .lpi's path. Its own copy still opens in
  // Default, because the stored project is not this one.
  QCOMPARE(other.Window(otherLpi)->Project().settings.freePascal.buildMode, std::string("Default"));
}

void FreePascalWindowTest::commandLineChoosesTheBuildMode() {
  test::Scratch scratch;
  const std::string lpi = CopyLazarus(scratch);
  // Written in any case, as the add-in passes it; before a remembered choice.
  scratch.Store().Write(setting::kBuildMode, "Default");
  scratch.Store().Write(setting::kBuildModeProject, lpi);
  // /C=release on the line overrides the stored Default.
  auto window = scratch.Window(lpi, ReadCommandLine({lpi, "/D28", "/PROFILE", "/C=release"}));
  QCOMPARE(BuildModes(*window)->currentText(), QString("Release"));
  QCOMPARE(window->Project().settings.freePascal.buildMode, std::string("Release"));
  QVERIFY(window->Project().settings.defines.find("RELEASE_BUILD ") != std::string::npos);

  // A mode the project lacks: its active one is read, and the status line says so.
  auto unknown = scratch.Window(lpi, ReadCommandLine({lpi, "/D28", "/PROFILE", "/C=Profiling"}));
  QVERIFY(unknown->HasProject());
  // An unknown mode is no error, and the project is still read.
  QCOMPARE(unknown->Project().error, std::string());
  QCOMPARE(unknown->Project().settings.freePascal.buildMode, std::string("Default"));
  QCOMPARE(BuildModes(*unknown)->currentText(), QString("Default"));
  QVERIFY2(unknown->StatusText().contains("Profiling") && unknown->StatusText().contains("no such build mode"),
           qPrintable(unknown->StatusText()));
}

void FreePascalWindowTest::delphiOnlyControlsStepAside() {
  KV_REQUIRE_FPC();
  test::Scratch scratch;
  const std::string demo = scratch.CopyDemo();
  const std::string lpi = CopyLazarus(scratch);
  const std::string program = scratch.Dir() + "/hello/hello.pp";
  fs::create_directories(fs::path(program).parent_path());
  test::WriteFile(program, "program hello;\nbegin\n  WriteLn('hello');\nend.\n");

  // The Delphi demo as it always was: Delphi's choices, none of Free Pascal's.
  const auto delphi = ControlStates(*scratch.Window(demo));
  // Each entry is {shown, enabled} as ControlStates gathers them for the .dpr demo.
  const std::map<QString, std::pair<bool, bool>> expected = {
      {"LabVersion", {true, true}},   {"SelectVersion", {true, false}}, {"LabCompiler", {false, true}},
      {"FpcVersion", {false, true}},  {"ConfigDebug", {true, false}},   {"ConfigRelease", {true, false}},
      {"ConfigUser", {true, false}},  {"UserEdit", {true, false}},      {"PlatBut", {true, false}},
      {"RTLBut", {true, false}},      {"PackBut", {true, true}},        {"LabBuildMode", {false, true}},
      {"BuildMode", {false, true}},   {"NoDof1", {true, false}},         {"UnknownLab", {true, false}},
      {"DelphiDirs1", {true, true}},  {"DelphiDirs2", {true, true}},    {"DelphiDirs3", {true, true}}};
  for (const auto& [name, state] : expected)
    QVERIFY2(delphi.at(name) == state, qPrintable(name + QString(": shown %1, enabled %2")
                                                             .arg(delphi.at(name).first)
                                                             .arg(delphi.at(name).second)));

  // The .lpi and the bare program must match, except for the build-mode box.
  for (const std::string& project : {lpi, program}) {
    auto window = scratch.Window(project);
    QVERIFY(window->HasProject());
    const auto states = ControlStates(*window);
    for (const char* name : {"LabVersion", "SelectVersion", "ConfigDebug", "ConfigRelease", "ConfigUser", "UserEdit",
                             "PlatBut", "RTLBut", "NoDof1", "UnknownLab", "DelphiDirs1", "DelphiDirs2", "DelphiDirs3"})
      QVERIFY2(!states.at(name).first, name);
    QVERIFY(states.at("LabCompiler").first && states.at("FpcVersion").first);
    // The compiler label reports the version fpc gave, with a non-empty tooltip.
    QVERIFY(window->findChild<QLabel*>("FpcVersion")->text().startsWith("Free Pascal 3."));
    QVERIFY(!window->findChild<QLabel*>("FpcVersion")->toolTip().isEmpty());
    // Packages are Delphi's: off, and the hint says why.
    QVERIFY(!states.at("PackBut").second);
    QVERIFY(window->Copy(Option::Pack)->toolTip().contains("Delphi projects only"));
    // Only an .lpi has build modes.
    QCOMPARE(states.at("BuildMode").first, project == lpi);
    // No text in sight claims anything of Delphi.
    QStringList claims;
    // Only widgets visible within the window count. A button, label or combo box contributes its
    // shown text.
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(window.get())) continue;
      QString text;
      if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
      if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
      if (auto* c = qobject_cast<QComboBox*>(w)) text = c->currentText();
      for (const char* word : {"Delphi", "DOF", "dproj", "Win32", "Win64", "VCL", "FMX"})
        if (text.contains(word)) claims << w->objectName() + ": " + text;
    }
    QVERIFY2(claims.isEmpty(), qPrintable(claims.join("; ")));

    // Back to a Delphi project in the same window: everything as it was.
    window->OpenProject(demo);
    // Reopening the demo in the same window must give exactly the states first recorded.
    QVERIFY(ControlStates(*window) == delphi);
  }
}

void FreePascalWindowTest::fpcAskedOncePerCompiler() {
  KV_REQUIRE_FPC();
  test::Scratch scratch;
  const std::string lpi = CopyLazarus(scratch);
  // The real fpc is looked up before the fake goes first in PATH, so the script can forward to it.
  const std::string real = FindProgram("fpc");
  const std::string log = scratch.Dir() + "/fpc.log";
  // The script appends its arguments to fpc.log, one line per call, and then runs the real
  // compiler with them.
  FakeCompiler fake(scratch.Dir() + "/bin", "echo \"$@\" >> '" + log + "'\nexec '" + real + "' \"$@\"\n");
  auto asked = [&] { return QString::fromStdString(test::ReadFile(log)).split('\n', Qt::SkipEmptyParts); };

  auto window = scratch.Window(lpi);
  // Several re-reads: tab changes, build modes, another project of the same compiler.
  for (int i = 0; i < 3; ++i) {
    window->Tabs()->setCurrentIndex(kTabClean);
    window->Tabs()->setCurrentIndex(kTabProfiling);
  }
  ChooseMode(*window, "Release");
  window->OpenProject(fs::path(lpi).replace_extension(".lpr").string());
  // Six re-reads and a second project with the same compiler yield a single set of queries: -iV,
  // -iTP and -iTO.
  QCOMPARE(asked(), QStringList({"-iV", "-iTP", "-iTO"}));
  QVERIFY(window->Project().settings.defines.find("FPC_FULLVERSION=") != std::string::npos);
  QVERIFY(window->findChild<QLabel*>("FpcVersion")->text().startsWith("Free Pascal 3."));

  // Another compiler binary (here: the same file changed) is asked again, once.
  fs::last_write_time(fake.File(), fs::last_write_time(fake.File()) + std::chrono::seconds(5));
  for (int i = 0; i < 2; ++i) {
    window->Tabs()->setCurrentIndex(kTabClean);
    window->Tabs()->setCurrentIndex(kTabProfiling);
  }
  // The files now hold three more queries, six lines in all, despite two further re-reads.
  QCOMPARE(asked().size(), 6);
}

void FreePascalWindowTest::hangingFpcDoesNotHoldTheWindow() {
  test::Scratch scratch;
  const std::string lpi = CopyLazarus(scratch);
  // This fpc never answers within the test; it sleeps 60 seconds.
  FakeCompiler fake(scratch.Dir() + "/bin", "exec sleep 60\n");
  QElapsedTimer clock;
  clock.start();
  auto window = scratch.Window(lpi);
  // The window is there long before the compiler's time-out; it reads the
  // project without fpc's answer meanwhile, and says it is waiting.
  QVERIFY2(clock.elapsed() < kCompilerAnswerMs, qPrintable(QString::number(clock.elapsed())));
  QVERIFY(window->HasProject());
  // Without fpc's answer, the project is still read in its Default mode.
  QCOMPARE(window->Project().settings.freePascal.buildMode, std::string("Default"));
  QVERIFY2(window->StatusText().contains("Asking fpc"), qPrintable(window->StatusText()));
  QVERIFY(window->findChild<QLabel*>("FpcVersion")->text().contains("Asking fpc"));
  // After the time-out the project is read again, without version symbols.
  QVERIFY(test::WaitFor([&] { return window->findChild<QLabel*>("FpcVersion")->text().contains("not answering"); },
                        4 * kCompilerAnswerMs));
  // Without an answer no FPC_FULLVERSION is defined, while LINUX is still among the defines.
  QVERIFY(window->Project().settings.defines.find("FPC_FULLVERSION") == std::string::npos);
  QVERIFY(window->Project().settings.defines.find("LINUX") != std::string::npos);
}
