#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "shell/single_instance.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;
namespace fs = std::filesystem;

namespace {

// The program as a user starts it, in the scratch world.
void Prepare(QProcess& p, test::Scratch& scratch) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(scratch.Dir() + "/config"));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(scratch.Dir()));
  env.insert("WINEPREFIX", QString::fromStdString(scratch.Dir() + "/no-wine"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
}

bool Answers(const QString& socket) {
  QLocalSocket s;
  s.connectToServer(socket);
  return s.waitForConnected(200);
}

}  // namespace

void InstanceTest::secondStartAndSendReachTheFirst() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  const auto demo = test::ReadFile(project);
  // Threads on: no question box may wait for an answer.
  scratch.Store().WriteString("THREADS", "1");
  const QString socket = QString::fromStdString(scratch.Dir() + "/Zantrovel");
  QProcess first;
  Prepare(first, scratch);
  first.start(KV_KORVANTIS_PATH, {QString::fromStdString(project), "/D28"});
  // Its state turns to Running only once the start is confirmed.
  QVERIFY(first.waitForStarted(30000));
  QVERIFY(test::WaitFor([&] { return Answers(socket); }, 30000));

  QProcess second;
  Prepare(second, scratch);
  second.start(KV_KORVANTIS_PATH, {QString::fromStdString(project)});
  QVERIFY(second.waitForFinished(30000));
  QCOMPARE(second.exitCode(), 0);
  QCOMPARE(first.state(), QProcess::Running);

  // 1058: instrument without the backup question; the first ends, the sender
  // gets the exit code.
  QProcess send;
  Prepare(send, scratch);
  send.start(KV_KORVANTIS_PATH, {"--send", "1058"});
  QVERIFY(send.waitForFinished(120000));
  QCOMPARE(send.exitCode(), 0);
  QVERIFY(first.waitForFinished(30000));
  QCOMPARE(first.exitCode(), 0);
  QVERIFY(test::ReadFile(project) != demo);
  QVERIFY(fs::exists(fs::path(project).parent_path() / "proflst.asc"));
  // The settings were stored on the way out.
  QCOMPARE(SettingsStore().ReadString("VERSION", ""), std::string("28"));

  // And 1059 cleans again.
  QProcess third;
  Prepare(third, scratch);
  third.start(KV_KORVANTIS_PATH, {QString::fromStdString(project), "/D28"});
  QVERIFY(test::WaitFor([&] { return Answers(socket); }, 30000));
  send.start(KV_KORVANTIS_PATH, {"--send", "1059"});
  QVERIFY(send.waitForFinished(120000));
  QCOMPARE(send.exitCode(), 0);
  QVERIFY(third.waitForFinished(30000));
  QVERIFY(test::SameSource("Demo.dpr", test::ReadFile(project), demo));

  // With nobody listening, --send says so.
  send.start(KV_KORVANTIS_PATH, {"--send", "1060"});
  QVERIFY(send.waitForFinished(30000));
  QCOMPARE(send.exitCode(), 3);
}

void InstanceTest::staleSocketDoesNotBlock() {
  test::Scratch scratch;
  const QString socket = QString::fromStdString(scratch.Dir() + "/Zantrovel");
  QProcess killed;
  Prepare(killed, scratch);
  killed.start(KV_KORVANTIS_PATH, {});
  QVERIFY(test::WaitFor([&] { return Answers(socket); }, 30000));
  killed.kill();
  killed.waitForFinished(10000);
  QVERIFY(fs::exists(socket.toStdString()));  // left behind
  QVERIFY(!Answers(socket));

  QProcess fresh;
  Prepare(fresh, scratch);
  fresh.start(KV_KORVANTIS_PATH, {});
  QVERIFY(test::WaitFor([&] { return Answers(socket); }, 30000));
  // It answers messages: 1060 is answered at once.
  QProcess send;
  Prepare(send, scratch);
  send.start(KV_KORVANTIS_PATH, {"--send", "1060"});
  QVERIFY(send.waitForFinished(30000));
  fresh.kill();
  fresh.waitForFinished(10000);
}

void InstanceTest::headingWarningEndsWithExitCodeOne() {
  test::Scratch scratch;
  // A routine heading split over two lines: the run goes on and warns.
  const fs::path dir = fs::path(scratch.Dir()) / "split";
  fs::create_directories(dir);
  for (const char* name : {"Split.dpr", "Broken.pas"}) fs::copy_file(fs::path(KV_CLI_DATA_DIR) / name, dir / name);
  const std::string broken = test::ReadFile((dir / "Broken.pas").string());
  // The first instance runs here, so that its message boxes are answered.
  const QString socket = QString::fromStdString(scratch.Dir() + "/Zantrovel");
  SingleInstance instance(socket);
  QVERIFY(instance.Listen());
  auto window = scratch.Window((dir / "Split.dpr").string());
  int ended = -1;
  QObject::connect(&instance, &SingleInstance::MessageReceived, window.get(),
                   [&](int message) { window->HandleMessage(message); });
  QObject::connect(window.get(), &TZantrovel::EndProgram, window.get(), [&](int code) {
    instance.Reply(code);
    ended = code;
  });
  QProcess send;
  Prepare(send, scratch);
  send.start(KV_KORVANTIS_PATH, {"--send", "1058"});
  QVERIFY(test::WaitFor([&] { return ended >= 0 && send.state() == QProcess::NotRunning; }));
  QCOMPARE(ended, 1);
  QCOMPARE(send.exitCode(), 1);
  QVERIFY(scratch.boxes.join("\n").contains("See Log for Warnings !!!"));
  // Ended at once: the settings were not stored.
  QCOMPARE(SettingsStore().ReadString("VERSION", "none"), std::string("none"));
  QVERIFY(test::ReadFile((dir / "Broken.pas").string()) != broken);
}
