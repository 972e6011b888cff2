/*
 * Checks how command-line parameters become a CommandLine, and how ChooseStartupProject combines
 * one with the settings store to pick the project to open. ReadCommandLine joins leading words
 * into a path and takes a version switch, a mode switch and a /C= configuration from the tail. The
 * data rows fix the resulting level and mode code for each shape of line. The startup tests check
 * that a line with a version switch wins over the remembered project and is written back to the
 * store, and that a missing project yields two message texts. They also check that an .lpi is
 * remembered with its extension.
 */
#include <QComboBox>
#include <QTest>
#include <filesystem>

#include "shell/command_line.h"
#include "shell/startup_settings.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;

void CommandLineTest::readsTheCommandLine_data() {
  QTest::addColumn<QStringList>("params");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("version");
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("config");
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("modeCode");
  // The first two words rebuild the path with one blank, followed by version, mode and a
  // configuration normalised from debug to Debug. This gives level 3 and mode code 1.
  QTest::newRow("path with one blank, /D28 /PROFILE /C=Debug")
      << QStringList{"C:\\My", "Project.dpr", "/D28", "/PROFILE", "/C=debug"} << "C:\\My Project.dpr" << "/D28"
      << "/PROFILE" << "Debug" << 3 << 1;
  // Four parameters: the last one is set aside even when it is no configuration.
  QTest::newRow("path with one blank, /D28 /PROFILE")
      << QStringList{"C:\\My", "Project.dpr", "/D28", "/PROFILE"} << "C:\\My Project.dpr" << "/D28" << ""
      << "" << 2 << 0;
  // The same switches after a one-word path give the same level and mode code.
  QTest::newRow("single-word path, /D28 /PROFILE")
      << QStringList{"Project.dpr", "/D28", "/PROFILE"} << "Project.dpr" << "/D28" << "/PROFILE" << "" << 3 << 1;
  // A mode switch without a version switch is kept as text but leaves level 1 and mode code 0.
  QTest::newRow("same without version switch: line ignored")
      << QStringList{"C:\\My", "Project.dpr", "/PROFILE"} << "C:\\My Project.dpr" << "" << "/PROFILE" << "" << 1 << 0;
  // Switches are upper-cased, and release becomes Release.
  QTest::newRow("release in lower case")
      << QStringList{"P.dpr", "/D28", "/profile", "/C=release"} << "P.dpr" << "/D28" << "/PROFILE" << "Release" << 3
      << 1;
  // With only two words, /C=release becomes part of the path.
  QTest::newRow("configuration after the path alone is not recognised")
      << QStringList{"P.dpr", "/C=release"} << "P.dpr /C=release" << "" << "" << "" << 1 << 0;
  // Here the trailing /PROFILE is dropped entirely, and the level stays 2.
  QTest::newRow("five parameters lose /PROFILE")
      << QStringList{"A", "B", "C.dpr", "/D28", "/PROFILE"} << "A B C.dpr" << "/D28" << "" << "" << 2 << 0;
  // A configuration other than debug or release is kept as written. /CLEAN gives mode code 2.
  QTest::newRow("user configuration kept as written")
      << QStringList{"P.dpr", "/D26", "/CLEAN", "/C=MyConf"} << "P.dpr" << "/D26" << "/CLEAN" << "MyConf" << 3 << 2;
  // Lower-case /c= is not read as a configuration. /VIEW gives mode code 3.
  QTest::newRow("/c= is case-sensitive")
      << QStringList{"P.dpr", "/D26", "/VIEW", "/c=Debug"} << "P.dpr" << "/D26" << "/VIEW" << "" << 3 << 3;
  // A lone version switch gives level 2 and is upper-cased to /D9.
  QTest::newRow("version switch only") << QStringList{"P.dpr", "/d9"} << "P.dpr" << "/D9" << "" << "" << 2 << 0;
  QTest::newRow("a lone switch is the path") << QStringList{"/PROFILE"} << "/PROFILE" << "" << "" << "" << 1 << 0;
  // No parameters still yield level 1 with every text empty.
  QTest::newRow("empty") << QStringList{} << "" << "" << "" << "" << 1 << 0;
  // The version switch is found even after the mode switch.
  QTest::newRow("mode before version")
      << QStringList{"P.dpr", "/VIEW", "/D12"} << "P.dpr" << "/D12" << "/VIEW" << "" << 3 << 3;
}

void CommandLineTest::readsTheCommandLine() {
  QFETCH(QStringList, params);
  QFETCH(QString, path);
  QFETCH(QString, version);
  QFETCH(QString, mode);
  QFETCH(QString, config);
  QFETCH(int, level);
  QFETCH(int, modeCode);
  std::vector<std::string> p;
  // ReadCommandLine takes std::string, so the row's QStringList is converted word by word.
  for (const QString& s : params) p.push_back(s.toStdString());
  const CommandLine line = ReadCommandLine(p);
  QCOMPARE(QString::fromStdString(line.projectPath), path);
  QCOMPARE(QString::fromStdString(line.versionSwitch), version);
  QCOMPARE(QString::fromStdString(line.modeSwitch), mode);
  QCOMPARE(QString::fromStdString(line.configuration), config);
  QCOMPARE(line.level, level);
  QCOMPARE(int(line.Mode()), modeCode);
}

void CommandLineTest::opensTheCommandLineProjectOrTheRememberedOne() {
  test::Scratch scratch;
  const std::string remembered = scratch.CopyDemo("remembered");
  const std::string given = scratch.CopyDemo("my project");
  scratch.Store().Write(setting::kPath, scratch.Dir() + "/remembered");
  scratch.Store().Write(setting::kProject, "Demo");
  // "my project/Demo.dpr" arrives as two parameters, relative to the current directory.
  const CommandLine line = ReadCommandLine({"my", "project/demo.DPR", "/D28", "/PROFILE", "/C=Debug"});
  // The path is resolved against scratch.Dir() and matched to Demo.dpr although the case differs.
  const StartupProject project = ChooseStartupProject(line, scratch.Store(), scratch.Dir());
  QVERIFY(project.fromCommandLine);
  QCOMPARE(project.directory, scratch.Dir() + "/my project");
  // The name keeps the case typed on the line and drops the extension.
  QCOMPARE(project.name, std::string("demo"));
  QCOMPARE(project.ProjectFile(), given);
  QCOMPARE(int(project.mode), int(CommandLineMode::Profile));
  // Opening from the command line writes the project's directory to the store.
  QCOMPARE(scratch.Store().Read(setting::kPath), scratch.Dir() + "/my project");
  QVERIFY(project.messages.empty());

  // Without the version switch the line is ignored: the remembered project opens.
  const StartupProject other =
      ChooseStartupProject(ReadCommandLine({"my", "project/demo.DPR", "/PROFILE"}), scratch.Store(), scratch.Dir());
  QVERIFY(!other.fromCommandLine);
  // Although the line is ignored, the directory it wrote on the first start is what opens.
  QCOMPARE(other.directory, scratch.Dir() + "/my project");  // written by the first start
  QCOMPARE(int(other.mode), int(CommandLineMode::None));

  // A remembered directory that is gone selects nothing.
  scratch.Store().Write(setting::kPath, scratch.Dir() + "/gone");
  QVERIFY(!ChooseStartupProject(CommandLine{}, scratch.Store(), scratch.Dir()).Selected());
  // A remembered name whose .dpr is gone keeps the directory only.
  scratch.Store().Write(setting::kPath, scratch.Dir() + "/remembered");
  scratch.Store().Write(setting::kProject, "Gone");
  // The remembered name "Gone" has no .dpr in the remembered directory.
  const StartupProject nameGone = ChooseStartupProject(CommandLine{}, scratch.Store(), scratch.Dir());
  QCOMPARE(nameGone.directory, scratch.Dir() + "/remembered");
  QVERIFY(nameGone.name.empty());
  Q_UNUSED(remembered);
}

void CommandLineTest::missingCommandLineProjectShowsBothBoxes() {
  test::Scratch scratch;
  // The settings file is read before the start, so any write from the failed start shows as a
  // difference.
  const std::string before = test::ReadFile(SettingsStore().Path());
  const CommandLine line = ReadCommandLine({"Nowhere.dpr", "/D28", "/CLEAN", "/C=Release"});
  const StartupProject project = ChooseStartupProject(line, scratch.Store(), scratch.Dir());
  QVERIFY(!project.Selected());
  QCOMPARE(project.messages.size(), std::size_t(2));
  QCOMPARE(project.messages[0].first, std::string("Zantrovel: File does not exist"));
  // The path shown carries the extension in upper case, unlike the typed Nowhere.dpr.
  QCOMPARE(project.messages[0].second, scratch.Dir() + "/Nowhere.DPR");
  QCOMPARE(project.messages[1].first, std::string("Zantrovel: Commandline parameters"));
  // The second text repeats the parameters, with two blanks after the path.
  QCOMPARE(project.messages[1].second, std::string("Nowhere.dpr  /D28 /CLEAN /C=Release"));
  // Nothing remembered from a project that is not there.
  QCOMPARE(test::ReadFile(SettingsStore().Path()), before);
}

void CommandLineTest::versionSwitchPicksTheStartVersion() {
  // Without a Delphi the list holds the installed Free Pascal only; any
  // version number selects its first entry.
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  // /D5 follows the project path on the command line the window starts with.
  auto window = scratch.Window(project, ReadCommandLine({project, "/D5"}));
  QCOMPARE(window->findChild<QComboBox*>("SelectVersion")->currentIndex(), 0);
  QVERIFY(window->findChild<QComboBox*>("SelectVersion")->currentText().startsWith("Free Pascal"));
  // The selected entry sets versionCode to 26.
  QCOMPARE(window->Project().settings.versionCode, 26);
}

void CommandLineTest::lazarusProjectFromTheCommandLineIsRemembered() {
  test::Scratch scratch;
  const std::string dir = scratch.Dir() + "/lazarus";
  std::filesystem::copy(KV_LAZARUS_DIR, dir, std::filesystem::copy_options::recursive);
  const StartupProject given =
      ChooseStartupProject(ReadCommandLine({"lazarus/inventory.lpi", "/D28", "/PROFILE"}), scratch.Store(), scratch.Dir());
  // An .lpi given on the line is accepted without any message.
  QVERIFY(given.fromCommandLine && given.messages.empty());
  QCOMPARE(given.ProjectFile(), dir + "/inventory.lpi");
  QCOMPARE(int(given.mode), int(CommandLineMode::Profile));
  // The next start opens the .lpi again, not a .dpr of the same name.
  QCOMPARE(scratch.Store().Read(setting::kProject), std::string("inventory.lpi"));
  // An empty CommandLine falls back to the stored directory and project name.
  const StartupProject remembered = ChooseStartupProject(CommandLine{}, scratch.Store(), scratch.Dir());
  QCOMPARE(remembered.ProjectFile(), dir + "/inventory.lpi");
  // A unit is no project: the window keeps nothing selected.
  auto window = scratch.Window(dir + "/src/stock.pp");
  QVERIFY(!window->HasProject());
  QVERIFY2(scratch.boxes.join("\n").contains("stock.pp"), qPrintable(scratch.boxes.join("\n")));
}
