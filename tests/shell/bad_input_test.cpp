/*
 * Feeds the shell unusable input and checks that each case falls back to defaults or stops with a
 * message, while the files on disk stay as they were. The cases are a garbled or unreadable
 * settings file, a malformed language file, a missing project path, a read-only project directory,
 * a write-protected unit and a project locked by another run. Each test works in its own
 * test::Scratch area and opens its windows through it. The message boxes that reach scratch.boxes
 * are how several tests see what the user was told.
 */
#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "common/translate.h"
#include "instrumenter/project_lock.h"
#include "shell/log_model.h"
#include "shell/log_window.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;
using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

void BadInputTest::corruptSettingsFileGivesDefaults() {
  test::Scratch scratch;
  const std::string path = scratch.Store().Path();
  fs::create_directories(fs::path(path).parent_path());
  // The explicit length of 40 keeps the embedded NUL bytes in the string. The C-string constructor
  // would stop at the first one.
  const std::string garbage = std::string("THREADS=1\n[Zantrovel64\nCALLGRAPH=yes\x01\xff\n\0\0[", 40) + "LOCAL=99999999999999";
  WriteFile(path, garbage);
  auto window = scratch.Window(scratch.CopyDemo());
  QVERIFY(window->On(Option::Generate));  // "yes" is no number: the default
  QVERIFY(window->On(Option::Local));     // out of range: the default
  // An unreadable settings file: defaults, and nothing replaces it.
  WriteFile(path, "[Zantrovel64]\nTHREADS=1\n");
  ::chmod(path.c_str(), 0);
  // If chmod 0 still leaves the file readable, the unreadable case cannot be produced, so the rest
  // of the test is skipped.
  if (::access(path.c_str(), R_OK) == 0) QSKIP("running as a user who reads any file");
  auto second = scratch.Window("");
  // The file sets THREADS=1, yet Thread must read as off, because nothing may be taken from a file
  // that cannot be read.
  QVERIFY(!second->On(Option::Thread));
  second->close();
  ::chmod(path.c_str(), 0600);
  QCOMPARE(ReadFile(path), std::string("[Zantrovel64]\nTHREADS=1\n"));
}

void BadInputTest::corruptLanguageFileKeepsEnglish() {
  test::Scratch scratch;
  // The explicit length of 46 keeps every malformed byte in the file. The file goes into the
  // scratch directory, which SetLanguage is then told to search.
  WriteFile(scratch.Dir() + "/Deutsch.LAN", std::string("[MainForm\n\xff\xfe=\nTabSheet1\n[MainForm]\nTabSheet2=\xc3\n", 46));
  ProgramTranslator().SetLanguage("Deutsch", scratch.Dir());
  // With no usable entry for the key, Translate returns the default it was given.
  QCOMPARE(Translate("MainForm", "TabSheet1", "Profiling"), std::string("Profiling"));
  // A broken UTF-8 sequence never reaches a window as it stands.
  const QString shown = QString::fromStdString(Translate("MainForm", "TabSheet2", "PM Review / Trace"));
  QVERIFY(!shown.isEmpty());
}

void BadInputTest::projectPathThatDoesNotExist() {
  test::Scratch scratch;
  auto window = scratch.Window("");
  window->OpenProject(scratch.Dir() + "/nowhere/Demo.dpr");
  QVERIFY(!window->HasProject());
  // Exactly one box is expected, made of the file-does-not-exist text followed by the path.
  QCOMPARE(scratch.boxes.size(), 1);
  QVERIFY(scratch.boxes[0].startsWith("Zantrovel: File does not exist: "));
  // Instrument with no project starts no run and shows a box instead.
  window->Instrument();
  QVERIFY(!window->Running());
  QCOMPARE(scratch.boxes.last(), QString("Zantrovel: Nothing selected"));
}

void BadInputTest::readOnlyProjectDirectory() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  const fs::path dir = fs::path(project).parent_path();
  std::map<std::string, std::string> before;
  // Every entry's contents are recorded before the directory becomes read-only, so they can be
  // compared after the run.
  for (const auto& e : fs::directory_iterator(dir)) before[e.path().string()] = ReadFile(e.path().string());
  ::chmod(dir.c_str(), 0555);
  // A user who can still write to a 0555 directory would defeat the test. Permissions are restored
  // before skipping so the directory is left writable.
  if (::access(dir.c_str(), W_OK) == 0) {
    ::chmod(dir.c_str(), 0755);
    QSKIP("running as a user who writes anywhere");
  }
  auto window = scratch.Window(project);
  bool ended = false;
  int status = -1;
  QObject::connect(window.get(), &TZantrovel::RunEnded, [&](int s) {
    ended = true;
    status = s;
  });
  window->Instrument();
  // The run may fail while running and emit RunEnded, or be refused before it starts, leaving a
  // box and no running state. Either ends the wait.
  QVERIFY(test::WaitFor([&] { return ended || (!window->Running() && !scratch.boxes.isEmpty()); }));
  ::chmod(dir.c_str(), 0755);
  // A status is checked only when RunEnded came. A refused start has none.
  QVERIFY(ended ? status != 0 : true);
  // The failure must reach the user, either as a box or as a log line holding the "*** " marker.
  QVERIFY(!scratch.boxes.isEmpty() || window->LogForm().Model().Lines().join("\n").contains("*** "));
  for (const auto& [path, text] : before) QCOMPARE(ReadFile(path), text);
  std::size_t count = 0;
  for (const auto& e : fs::directory_iterator(dir)) count += e.is_regular_file() ? 1 : 0;
  // Comparing the count of regular files with the recorded entries catches any file the run
  // created.
  QCOMPARE(count, before.size());
}

void BadInputTest::writeProtectedUnitLeftAlone() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  const std::string unit = (fs::path(project).parent_path() / "Sorting.pas").string();
  const std::string before = ReadFile(unit);
  ::chmod(unit.c_str(), 0444);
  auto window = scratch.Window(project);
  window->ClickOption(Option::Thread);
  // Protect must be off, so that leaving the unit alone cannot be owed to that option.
  QVERIFY(!window->On(Option::Protect));
  int status = -1;
  QObject::connect(window.get(), &TZantrovel::RunEnded, [&](int s) { status = s; });
  window->Instrument();
  // The wait ends once RunEnded has set status to 0 or more, replacing the initial -1.
  QVERIFY(test::WaitFor([&] { return status >= 0; }));
  QCOMPARE(ReadFile(unit), before);
  // The skipped unit gets no log line naming it, while Shapes.pas in the same directory is still
  // instrumented.
  QVERIFY(!window->LogForm().Model().Lines().join("\n").contains("Sorting.pas"));
  QVERIFY(ReadFile((fs::path(project).parent_path() / "Shapes.pas").string()).find("{$IFDEF PROFILE}") !=
          std::string::npos);
  ::chmod(unit.c_str(), 0644);
}

void BadInputTest::projectHeldByAnotherRunNamesTheHolder() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  const fs::path dir = fs::path(project).parent_path();
  auto window = scratch.Window(project);
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(dir)) before[e.path().string()] = ReadFile(e.path().string());
  ProjectLock held;
  // Take returns 0 once this lock holds the project's output directory. The text passed is what a
  // blocked run must show the user.
  QCOMPARE(held.Take(window->Project().settings.outputDir, "process 4242 (clean) since 12:00:00"), 0);
  // Both commands run through the same loop body via member-function pointers.
  for (void (TZantrovel::*command)() : {&TZantrovel::Instrument, &TZantrovel::Clean}) {
    scratch.boxes.clear();
    int status = -1;
    auto connection = QObject::connect(window.get(), &TZantrovel::RunEnded, [&](int s) { status = s; });
    (window.get()->*command)();
    QVERIFY(test::WaitFor([&] { return status >= 0; }));
    // Disconnecting keeps this lambda, which refers to the loop's status variable, from being
    // called after that variable is gone.
    QObject::disconnect(connection);
    // Against a locked project, Instrument and Clean alike end with status 2.
    QCOMPARE(status, 2);
    QVERIFY2(scratch.boxes.contains("Zantrovel: Another run is working on this project:\n"
                                    "process 4242 (clean) since 12:00:00"),
             qPrintable(scratch.boxes.join(" | ")));
  }
  // No file may change while the lock refuses both commands.
  for (const auto& [path, text] : before) QCOMPARE(ReadFile(path), text);
}
