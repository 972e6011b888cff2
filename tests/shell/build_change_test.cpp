/*
 * Checks when the shell warns that a change of configuration, build mode or PROFILE definition
 * needs re-instrumenting. Helpers copy either a demo with two configurations or the .lpi example
 * into the scratch area. They plant a procedure list, proflst.asc, in chosen output directories,
 * and click configurations or build modes the way the window receives them. Warnings counts the
 * boxes holding kReinstrument. The rows expect a warning when the output directory being left
 * holds a procedure list and the directory settings change, and each test compares the window's
 * output directory and warning count with that.
 */
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>

#include "shell/true_label.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;

namespace {

namespace fs = std::filesystem;

// Every re-instrument warning box contains this text, and Warnings searches for it.
constexpr const char* kReinstrument = "Please re-instrument and re-build it !!!";

// The demo whose Debug and Release configurations write the program to
// directories of their own ("debug", "release"); Release also reads units
// from "lib". Every directory is there.
std::string CopyTwoConfigurations(test::Scratch& scratch) {
  // Starts from the plain demo and overwrites its .dproj with the two-configuration one.
  const std::string project = scratch.CopyDemo();
  const fs::path dir = fs::path(project).parent_path();
  fs::copy_file(fs::path(KV_SHELL_DATA_DIR) / "TwoConfigurations.dproj", dir / "Demo.dproj",
                fs::copy_options::overwrite_existing);
  // All three directories are created so that each configuration's directories exist when it is
  // read.
  for (const char* sub : {"debug", "release", "lib"}) fs::create_directories(dir / sub);
  return project;
}

// What an instrumenting run leaves in the output directory.
void PutProcedureList(const fs::path& dir) {
  // A one-line list is enough here, since these tests only place the file in chosen directories.
  test::WriteFile((dir / "proflst.asc").string(), "1 0 Mevlor-TMevlor.Loop\r\n");
}

// The configuration clicked; the buttons are disabled while the .dproj
// decides, so the click is the button group's.
void ChooseConfiguration(TZantrovel& window, int id) {
  // Indexed by button-group id: 0 is Debug, 1 is Release and 2 is User.
  static constexpr const char* kNames[] = {"ConfigDebug", "ConfigRelease", "ConfigUser"};
  auto* radio = window.findChild<QRadioButton*>(kNames[id]);
  radio->setChecked(true);
  // Emitting idClicked directly runs the group's handler even though the disabled button cannot be
  // clicked.
  emit radio->group()->idClicked(id);
}

void ChooseMode(TZantrovel& window, const QString& mode) {
  auto* box = window.findChild<QComboBox*>("BuildMode");
  // findText returns -1 for a mode the box lacks, which fails the test here instead of selecting
  // nothing.
  const int index = box->findText(mode);
  QVERIFY(index >= 0);
  box->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so it is
  // emitted by hand.
  emit box->activated(index);
}

int Warnings(const test::Scratch& scratch) {
  // filter keeps every box whose text contains kReinstrument, so two such boxes count as 2.
  return int(scratch.boxes.filter(kReinstrument).size());
}

// A copy of examples/lazarus with `from` replaced by `to` in its .lpi (when
// given); the .lpi.
std::string CopyLazarus(test::Scratch& scratch, const std::string& from = {}, const std::string& to = {}) {
  const fs::path dir = fs::path(scratch.Dir()) / "lazarus";
  fs::copy(KV_LAZARUS_DIR, dir, fs::copy_options::recursive);
  const std::string lpi = (dir / "inventory.lpi").string();
  if (!from.empty()) {
    std::string text = test::ReadFile(lpi);
    // Only the first occurrence is replaced. qFatal stops the whole run if the text is missing,
    // rather than testing an unchanged .lpi.
    const std::size_t at = text.find(from);
    if (at == std::string::npos) qFatal("%s not in the .lpi", from.c_str());
    test::WriteFile(lpi, text.replace(at, from.size(), to));
  }
  return lpi;
}

}  // namespace

void BuildChangeTest::configurationChangeWarns_data() {
  QTest::addColumn<QStringList>("listedIn");
  QTest::addColumn<int>("chosen");
  QTest::addColumn<QString>("outputNow");
  QTest::addColumn<bool>("warned");
  // Debug is read first (the .dproj's own configuration).
  QTest::newRow("list left behind in the old directory") << QStringList{"debug"} << 1 << "release" << true;
  // The list in debug still causes the warning, even though release has one too.
  QTest::newRow("list in both, other search path") << QStringList{"debug", "release"} << 1 << "release" << true;
  // With no list anywhere, nothing was instrumented and nothing is warned.
  QTest::newRow("never instrumented") << QStringList{} << 1 << "release" << false;
  // The directory being left, debug, holds no list, so no warning.
  QTest::newRow("list only in the new directory") << QStringList{"release"} << 1 << "release" << false;
  // Choosing Debug again changes no directory.
  QTest::newRow("nothing changed") << QStringList{"debug"} << 0 << "debug" << false;
}

void BuildChangeTest::configurationChangeWarns() {
  QFETCH(QStringList, listedIn);
  QFETCH(int, chosen);
  QFETCH(QString, outputNow);
  QFETCH(bool, warned);
  test::Scratch scratch;
  const std::string project = CopyTwoConfigurations(scratch);
  const fs::path dir = fs::path(project).parent_path();
  for (const QString& sub : listedIn) PutProcedureList(dir / sub.toStdString());
  auto window = scratch.Window(project);
  // Before any click, the .dproj's own configuration decides the output directory.
  QCOMPARE(window->Project().settings.outputDir, (dir / "debug").string());
  QCOMPARE(Warnings(scratch), 0);

  ChooseConfiguration(*window, chosen);
  QCOMPARE(window->Project().settings.outputDir, (dir / outputNow.toStdString()).string());
  QCOMPARE(Warnings(scratch), warned ? 1 : 0);
  if (warned) {
    // The full box is the explanation followed by kReinstrument.
    QCOMPARE(scratch.boxes.last(), QString("Zantrovel: The change of this parameter resulted in \n"
                                           "change of directory settings. Executing\n"
                                           "your application now might produce wrong\n"
                                           "measurement results (or even no results).\n\n") +
                                       kReinstrument);
  }
}

void BuildChangeTest::warnedOnceAndNeverOnTheViewTab() {
  test::Scratch scratch;
  const std::string project = CopyTwoConfigurations(scratch);
  const fs::path dir = fs::path(project).parent_path();
  PutProcedureList(dir / "debug");
  PutProcedureList(dir / "release");
  auto window = scratch.Window(project);

  // User without a name: nothing is read until one is typed.
  ChooseConfiguration(*window, 2);
  // The output directory stays at debug because a User configuration without a name is not read.
  QCOMPARE(window->Project().settings.outputDir, (dir / "debug").string());
  QCOMPARE(Warnings(scratch), 0);

  // On the View results tab a click is not even read.
  window->Tabs()->setCurrentIndex(kTabView);
  ChooseConfiguration(*window, 1);
  // Release was clicked, yet the directory is unchanged.
  QCOMPARE(window->Project().settings.outputDir, (dir / "debug").string());
  // Debug is clicked back so the radio buttons match the directory before the tab is left.
  ChooseConfiguration(*window, 0);
  window->Tabs()->setCurrentIndex(kTabProfiling);
  QCOMPARE(Warnings(scratch), 0);

  // On the Profiling tab a click on Release is read, and since debug holds a list, it warns.
  ChooseConfiguration(*window, 1);
  QCOMPARE(window->Project().settings.outputDir, (dir / "release").string());
  QCOMPARE(Warnings(scratch), 1);
  // Once per program run: changes back and forth are read, not told again.
  ChooseConfiguration(*window, 0);
  QCOMPARE(window->Project().settings.outputDir, (dir / "debug").string());
  ChooseConfiguration(*window, 1);
  // The second switch to Release is read again but shows no second box.
  QCOMPARE(Warnings(scratch), 1);
}

void BuildChangeTest::buildModeChangeWarns_data() {
  QTest::addColumn<bool>("releaseElsewhere");
  QTest::addColumn<bool>("listed");
  QTest::addColumn<bool>("warned");
  // The example's modes write the program to bin/ both and read the same units.
  QTest::newRow("same directories") << false << true << false;
  // Release's target moves to bin-release while the list stays in bin, giving one warning.
  QTest::newRow("program moved, list left behind") << true << true << true;
  // The program moves, but no list exists, so no warning.
  QTest::newRow("program moved, never instrumented") << true << false << false;
}

void BuildChangeTest::buildModeChangeWarns() {
  QFETCH(bool, releaseElsewhere);
  QFETCH(bool, listed);
  QFETCH(bool, warned);
  test::Scratch scratch;
  // The Release mode's Target comes first in the file.
  const std::string lpi = releaseElsewhere ? CopyLazarus(scratch, "bin/inventory", "bin-release/inventory")
                                           : CopyLazarus(scratch);
  const fs::path dir = fs::path(lpi).parent_path();
  // Both candidate directories exist in every row, so only the .lpi decides which is used.
  for (const char* sub : {"bin", "bin-release"}) fs::create_directories(dir / sub);
  if (listed) PutProcedureList(dir / "bin");
  auto window = scratch.Window(lpi);
  // The mode the project opens with writes to bin.
  QCOMPARE(window->Project().settings.outputDir, (dir / "bin").string());

  ChooseMode(*window, "Release");
  QCOMPARE(window->Project().settings.freePascal.buildMode, std::string("Release"));
  QCOMPARE(window->Project().settings.outputDir, (dir / (releaseElsewhere ? "bin-release" : "bin")).string());
  QCOMPARE(Warnings(scratch), warned ? 1 : 0);
}

void BuildChangeTest::profileSymbolOfTheBuildMode_data() {
  QTest::addColumn<QString>("defaultOptions");
  QTest::addColumn<QString>("mode");
  QTest::addColumn<bool>("withLpi");
  QTest::addColumn<bool>("warned");
  // Only UseCThreads is defined, so the PROFILE warning shows.
  QTest::newRow("not defined") << "-dUseCThreads" << "Default" << true << true;
  // -dprofile in lower case counts as defining PROFILE.
  QTest::newRow("defined") << "-dUseCThreads -dprofile" << "Default" << true << false;
  // The later -uPROFILE undoes the earlier -dPROFILE.
  QTest::newRow("undefined again") << "-dPROFILE -dUseCThreads -uPROFILE" << "Default" << true << true;
  // The rewritten options define PROFILE, but the chosen Release mode does not.
  QTest::newRow("defined in another mode only") << "-dUseCThreads -dPROFILE" << "Release" << true << true;
  // The .lpi is removed and the .lpr opened. Without build modes, no warning is expected.
  QTest::newRow("program without .lpi") << "-dUseCThreads" << "" << false << false;
}

void BuildChangeTest::profileSymbolOfTheBuildMode() {
  QFETCH(QString, defaultOptions);
  QFETCH(QString, mode);
  QFETCH(bool, withLpi);
  QFETCH(bool, warned);
  test::Scratch scratch;
  // Rewrites the first CustomOptions entry, which the rows treat as the Default mode's options.
  const std::string lpi = CopyLazarus(scratch, "<CustomOptions Value=\"-dUseCThreads\"/>",
                                      "<CustomOptions Value=\"" + defaultOptions.toStdString() + "\"/>");
  const fs::path dir = fs::path(lpi).parent_path();
  if (!withLpi) fs::remove(lpi);
  auto window = scratch.Window(withLpi ? lpi : (dir / "inventory.lpr").string());
  QVERIFY(window->HasProject());
  // An empty mode keeps the mode the project opens with.
  if (!mode.isEmpty()) ChooseMode(*window, mode);
  auto label = [&](const char* name) { return window->findChild<TTrueLabel*>(name); };
  // The project's flag and the enabled state of both hint labels must all match the row.
  QCOMPARE(window->Project().warnings.noProfileSymbol, warned);
  QCOMPARE(label("NoPro1")->isEnabled(), warned);
  QCOMPARE(label("NoPro3")->isEnabled(), warned);
  if (warned) QVERIFY(label("WarnLab")->isEnabled());
  // Told where a Lazarus user defines it.
  if (withLpi) {
    QCOMPARE(label("NoPro1")->text(), QString("Please define the symbol PROFILE (-dPROFILE) !"));
    QCOMPARE(label("NoPro3")->text(), QString("in the build mode's custom options, then save and compile!"));
  }
}
