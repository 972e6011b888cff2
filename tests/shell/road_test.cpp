/*
 * End-to-end tests that drive the main window through a whole profiling round on scratch copies of
 * the example projects. Each test snapshots the project's sources first, then instruments them
 * with RunAndWait, which blocks until RunEnded. It then checks the window's log against
 * korvantis-cli run on a second copy, and finally cleans and requires every original file back
 * byte for byte. wholeRoadThroughTheWindow also builds and runs the profiled demo with fpc and
 * opens the viewer. The order matters there: viewing needs the instrumentation's proflst.asc and
 * the run's Demo.txt, and Clean removes both, so it comes last.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <map>

#include "shell/log_model.h"
#include "shell/log_window.h"
#include "viewer/ui/string_grid_plus.h"
#include "viewer/ui/view_form.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;
using test::ReadFile;
using test::Run;
namespace fs = std::filesystem;

namespace {

// Maps each file name (not its path) to its full bytes, for .pas, .dpr and .inc files directly in
// `dir`; subdirectories and other extensions are ignored. Comparing two snapshots with ==
// therefore catches any changed byte, any added source and any missing one.
std::map<std::string, std::string> Sources(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".pas" || ext == ".dpr" || ext == ".inc") files[e.path().filename().string()] = ReadFile(e.path().string());
  }
  return files;
}

}  // namespace

void RoadTest::wholeRoadThroughTheWindow() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  const fs::path dir = fs::path(project).parent_path();
  // The reference is read from the untouched demo directory, whose contents CopyDemo copied into
  // the scratch copy.
  const auto original = Sources(KV_DEMO_DIR);
  auto window = scratch.Window(project);
  // Matches the --threads switch of the command-line run below.
  window->ClickOption(Option::Thread);
  // The spy exists before the run starts, so every Progressed signal is recorded. The checks read
  // argument 0 as the count done and argument 1 as the total; the run must start at 0 and end with
  // the two equal, over at least 5 files.
  QSignalSpy progress(&window->LogForm(), &TLogForm::Progressed);
  QCOMPARE(test::RunAndWait(*window, &TZantrovel::Instrument), 0);
  const QStringList lines = window->LogForm().Model().Lines();
  // The progress bar went through the directory's files to the last.
  QVERIFY(progress.size() >= 2);
  QCOMPARE(progress.first().at(0).toInt(), 0);
  QCOMPARE(progress.last().at(0).toInt(), progress.last().at(1).toInt());
  QVERIFY(progress.last().at(1).toInt() >= 5);
  // At least one source changed, so instrumentation really wrote to the copy.
  QVERIFY(Sources(dir) != original);
  QVERIFY(fs::exists(dir / "proflst.asc"));

  // The same run through korvantis-cli on a second copy logs the same lines.
  const std::string cliProject = scratch.CopyDemo("cli");
  const QString cliDir = QString::fromStdString(fs::path(cliProject).parent_path().string());
  // `merged` is false, so only standard output is compared with the log. A failing exit would add
  // "[exit n]" and break the comparison.
  QString cli = Run(KV_CLI_PATH, {"profile", "--yes", "--threads", "--local-procedures", "--init-final", "Demo.dpr"}, cliDir, false);
  // The CLI worked in its own copy; its directory is replaced by the window's, so paths printed in
  // the lines match.
  cli.replace(cliDir, QString::fromStdString(dir.string()));
  QStringList cliLines = cli.split('\n');
  while (!cliLines.isEmpty() && cliLines.last().isEmpty()) cliLines.removeLast();
  // On a mismatch both logs are printed, separated by "----".
  QVERIFY2(lines == cliLines, qPrintable(lines.join("\n") + "\n----\n" + cliLines.join("\n")));

  // Build and run the profiled program; its results make "Load and View" possible.
  KV_REQUIRE_FPC();
  fs::create_directories(dir / "units");
  const QString qdir = QString::fromStdString(dir.string());
  // PROFILE is defined for the build, and compiled units go to the units directory created above.
  const QString build = Run("fpc", {"-Mdelphi", "-dPROFILE", "-FUunits", "-Fu.", "Demo.dpr"}, qdir);
  // Run appends "[exit n]" when the compiler fails, so this check fails with the full compiler
  // output as its message.
  QVERIFY2(!build.contains("[exit"), qPrintable(build));
  const QString ran = Run(qdir + "/Demo", {}, qdir);
  QVERIFY2(!ran.contains("[exit"), qPrintable(ran));
  // Running the profiled program leaves its results in Demo.txt, which is what enables the
  // "ViewIt" button.
  QVERIFY(fs::exists(dir / "Demo.txt"));
  window->Tabs()->setCurrentIndex(kTabView);
  QVERIFY(window->Button("ViewIt")->isEnabled());
  // "Load and View" shows the run in the viewer window: the called routines in
  // rows, the window placed and its hints switched as the settings say.
  scratch.Store().WriteInteger("VIEWWIDTH", 760);
  scratch.Store().WriteInteger("VIEWHEIGHT", 530);
  scratch.Store().WriteInteger("HINTS", 0);
  window->Button("ViewIt")->click();
  kv::ui::TViewForm* viewer = window->ViewForm();
  QVERIFY(viewer != nullptr && viewer->isVisible());
  QCOMPARE(viewer->size(), QSize(760, 530));
  QVERIFY(!viewer->ShowHints()->isChecked());
  QCOMPARE(viewer->windowTitle(), QString("Zantrovel - Viewer"));
  // On failure the message shows the actual row count.
  QVERIFY2(viewer->Grid(0)->model()->rowCount() >= 12, qPrintable(QString::number(viewer->Grid(0)->model()->rowCount())));
  QVERIFY(window->Button("ViewIt")->isEnabled());
  viewer->hide();
  window->Tabs()->setCurrentIndex(kTabClean);

  // With both options clicked, the clean run is expected to remove Demo.txt and proflst.asc, as
  // checked below.
  window->ClickOption(Option::DelRes);
  window->ClickOption(Option::DelSys);
  QCOMPARE(test::RunAndWait(*window, &TZantrovel::Clean), 0);
  const auto after = Sources(dir);
  // Every original source is back, byte for byte, line ends included.
  for (const auto& [name, text] : original)
    QVERIFY2(after.count(name) && test::SameSource(name, after.at(name), text), name.c_str());
  // No source file is left that was not there before.
  for (const auto& [name, text] : after) QVERIFY2(original.count(name), name.c_str());
  QVERIFY(!fs::exists(dir / "Demo.txt"));
  QVERIFY(!fs::exists(dir / "proflst.asc"));
  for (const auto& e : fs::directory_iterator(dir)) QVERIFY(!e.path().string().ends_with("_SAV"));
}

void RoadTest::abortLeavesEveryFileWhole() {
  test::Scratch scratch;
  const fs::path dir = fs::path(scratch.Dir()) / "big";
  fs::create_directories(dir);
  // A project of many units, each with many routines.
  constexpr int kUnits = 400;
  std::string uses;
  for (int u = 0; u < kUnits; ++u) {
    // CRLF line ends make the byte-for-byte checks cover line ends too. P0 is declared in the
    // interface so the program can call U0.P0.
    std::string unit = "unit U" + std::to_string(u) + ";\r\n\r\ninterface\r\n\r\nprocedure P0;\r\n\r\nimplementation\r\n\r\n";
    for (int r = 0; r < 200; ++r)
      unit += "procedure P" + std::to_string(r) + ";\r\nvar\r\n  I: Integer;\r\nbegin\r\n  I := " + std::to_string(r) +
              ";\r\n  if I > 0 then\r\n    I := I - 1;\r\nend;\r\n\r\n";
    unit += "end.\r\n";
    test::WriteFile((dir / ("U" + std::to_string(u) + ".pas")).string(), unit);
    // Builds the uses list, e.g. for three units "  U0,\r\n  U1,\r\n  U2".
    uses += (u == 0 ? "  U" : ",\r\n  U") + std::to_string(u);
  }
  test::WriteFile((dir / "Big.dpr").string(), "program Big;\r\n\r\nuses\r\n" + uses + ";\r\n\r\nbegin\r\n  U0.P0;\r\nend.\r\n");
  const auto original = Sources(dir);
  auto window = scratch.Window((dir / "Big.dpr").string());
  window->ClickOption(Option::Thread);
  // Abort as soon as the third file is named.
  bool aborted = false;
  // Runs on each batch of new log rows. `aborted` makes the click happen once, and only while the
  // abort button is enabled. The window is the context object, so the connection ends with the
  // window.
  QObject::connect(&window->LogForm().Model(), &QAbstractItemModel::rowsInserted, window.get(), [&] {
    if (!aborted && window->LogForm().Model().rowCount() >= 8 && window->LogForm().AbortBut()->isEnabled()) {
      aborted = true;
      window->LogForm().AbortBut()->click();
    }
  });
  // The status is not checked, because the run is aborted.
  test::RunAndWait(*window, &TZantrovel::Instrument);
  const QStringList lines = window->LogForm().Model().Lines();
  QVERIFY(aborted);
  QVERIFY2(lines.join("\n").contains("Aborted by the user"), qPrintable(lines.join("\n")));
  int untouched = 0;
  for (const auto& [name, text] : Sources(dir)) {
    QVERIFY(!fs::exists(dir / (name + "_SAV")));
    // Sources() sees such files, but there is no original to compare them with.
    if (!original.count(name)) continue;  // the interface units the run copies in
    const std::string& before = original.at(name);
    if (text == before) {
      ++untouched;
      continue;
    }
    // Fully instrumented: every routine got its probes, the file ends as it did.
    QVERIFY2(text.ends_with("end.\r\n"), name.c_str());
    if (name != "Big.dpr") QVERIFY2(text.find("procedure P199;") != std::string::npos, name.c_str());
  }
  // At least one unit untouched shows the abort came before every file was done.
  QVERIFY(untouched > 0);
  QCOMPARE(test::RunAndWait(*window, &TZantrovel::Clean), 0);
  const auto cleaned = Sources(dir);
  // After cleaning, every original, the changed files included, is back byte for byte.
  for (const auto& [name, text] : original) QVERIFY2(test::SameSource(name, cleaned.at(name), text), name.c_str());
}

void RoadTest::lazarusProjectThroughTheWindow() {
  test::Scratch scratch;
  // Every source of the project, by its path inside the copy.
  auto sources = [](const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".lpi" || ext == ".lpr" || ext == ".pp" || ext == ".inc")
        files[e.path().lexically_relative(dir).string()] = ReadFile(e.path().string());
    }
    return files;
  };
  const fs::path dir = fs::path(scratch.Dir()) / "lazarus";
  fs::copy(KV_LAZARUS_DIR, dir, fs::copy_options::recursive);
  const auto original = sources(dir);
  auto window = scratch.Window((dir / "inventory.lpi").string());
  // The .lpi is read: it names the program it builds.
  QCOMPARE(window->findChild<QLabel*>("LabProject")->text(), QString::fromStdString((dir / "inventory.lpr").string()));
  window->ClickOption(Option::Thread);
  // The program's directory (bin) is made by the first build; the run makes it first.
  QCOMPARE(test::RunAndWait(*window, &TZantrovel::Instrument), 0);
  const QStringList lines = window->LogForm().Model().Lines();
  // proflst.asc lands in bin, the program's output directory.
  QVERIFY(fs::exists(dir / "bin" / "proflst.asc"));
  const auto instrumented = sources(dir);
  QVERIFY(instrumented.at("src/stock.pp") != original.at("src/stock.pp"));

  // korvantis-cli reads the project the same way: the same lines on a second copy.
  const fs::path cliDir = fs::path(scratch.Dir()) / "cli";
  fs::copy(KV_LAZARUS_DIR, cliDir, fs::copy_options::recursive);
  const QString qcli = QString::fromStdString(cliDir.string());
  QString cli = Run(KV_CLI_PATH, {"profile", "--yes", "--threads", "--local-procedures", "--init-final", "inventory.lpi"},
                    qcli, false);
  // Same path replacement as in the demo test, so both logs name the window's copy.
  cli.replace(qcli, QString::fromStdString(dir.string()));
  QStringList cliLines = cli.split('\n');
  while (!cliLines.isEmpty() && cliLines.last().isEmpty()) cliLines.removeLast();
  QVERIFY2(lines == cliLines, qPrintable(lines.join("\n") + "\n----\n" + cliLines.join("\n")));

  window->Tabs()->setCurrentIndex(kTabClean);
  QCOMPARE(test::RunAndWait(*window, &TZantrovel::Clean), 0);
  const auto after = sources(dir);
  for (const auto& [name, text] : original)
    QVERIFY2(after.count(name) && test::SameSource(name, after.at(name), text), name.c_str());
  // No _SAV file is left anywhere in the tree.
  for (const auto& e : fs::recursive_directory_iterator(dir)) QVERIFY(!e.path().string().ends_with("_SAV"));
}
