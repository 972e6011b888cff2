/*
 * Tests the speed-index tool that runs when the main window is created. With the tool present, the
 * stored index ends between 1 and 10000, no box appears and emulation stays enabled. Without it,
 * exactly one problem box appears, the emulation checkbox is disabled and the index stays 0.
 */
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTest>

#include "shell/warning_windows.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;

void SpeedIndexTest::toolWritesTheIndex() {
  test::Scratch scratch;
  scratch.Store().WriteString("LOCALINDEX", "77");
  auto window = scratch.Window("");
  // Set to 0 before the tool starts, then written by it.
  const int index = scratch.Store().Read(setting::kLocalIndex);
  // The stored value must be the tool's result, within 1 to 10000.
  QVERIFY(index >= 1 && index <= 10000);
  QVERIFY(scratch.boxes.isEmpty());
  QVERIFY(window->findChild<QCheckBox*>("EmuCheck")->isEnabled());
}

void SpeedIndexTest::missingToolDisablesEmulation() {
  test::Scratch scratch;
  ShellEnvironment env = scratch.Env();
  env.programDir = scratch.Dir();  // no tessaval here
  QElapsedTimer clock;
  clock.start();
  TZantrovel window(env, scratch.Store(), StartupProject{}, CommandLine{});
  // Exactly one box, with this caption and text, is allowed.
  QCOMPARE(scratch.boxes, QStringList{"Zantrovel: Problems with program Tessaval\nEmulation not possible"});
  QVERIFY(!window.findChild<QCheckBox*>("EmuCheck")->isEnabled());
  QCOMPARE(scratch.Store().Read(setting::kLocalIndex), 0);
}
