/*
 * Implements the Scratch fixture and the helpers the shell tests share. Scratch points the XDG
 * config and runtime directories at its temporary directory before it creates its SettingsStore.
 * It installs a QtMessageBox answerer that records every box, and it restores the previous handler
 * when it is destroyed. The helpers read and write files in binary, compare sources exactly, pump
 * the event loop while waiting, start a window run and wait for RunEnded, and run external
 * processes with their output captured.
 */
#include "shell_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/translate.h"
#include "shell/startup_settings.h"
#include "shell/warning_windows.h"

namespace kv::shell::test {

namespace fs = std::filesystem;

Scratch::Scratch() {
  // Set before the SettingsStore below is created, so the store's settings land under the scratch
  // directory.
  qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toUtf8());
  qputenv("XDG_RUNTIME_DIR", (dir_.path()).toUtf8());
  store_ = std::make_unique<SettingsStore>();
  // Records each box as "caption: text". An OK-only box always gets kAnswerOk; any other box gets
  // the test's `answer`, which a test may change before the box appears.
  handler_.SetAnswerer([this](const QString& caption, const QString& text, int buttons) {
    boxes << caption + ": " + text;
    return buttons == kButtonsOk ? kAnswerOk : answer;
  });
  // The previous handler is kept so the destructor can put it back.
  before_ = SetMessageBoxHandler(&handler_);
  // English is set at both construction and destruction, so a test that switches language leaves
  // English for the next.
  ProgramTranslator().SetLanguage("English", KV_SHELL_DIR);
}

Scratch::~Scratch() {
  SetMessageBoxHandler(before_);
  ProgramTranslator().SetLanguage("English", KV_SHELL_DIR);
}

std::string Scratch::Dir() const { return dir_.path().toStdString(); }

// overwrite_existing lets a second call with the same name refresh the copy. For example,
// CopyDemo("cli") returns <scratch>/cli/Demo.dpr.
std::string Scratch::CopyDemo(const std::string& name) {
  const fs::path target = fs::path(Dir()) / name;
  fs::create_directories(target);
  fs::copy(KV_DEMO_DIR, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return (target / "Demo.dpr").string();
}

// The second path lies under the scratch directory and is not created here.
ShellEnvironment Scratch::Env() const { return {KV_SHELL_DIR, Dir() + "/no-wine", KV_SHELL_DIR}; }

std::unique_ptr<TZantrovel> Scratch::Window(const std::string& projectFile, CommandLine line) {
  StartupProject project;
  // An empty name, as in Window(""), leaves the StartupProject at its defaults.
  if (!projectFile.empty()) {
    project.directory = fs::path(projectFile).parent_path().string();
    project.name = RememberedProjectName(projectFile);
  }
  auto window = std::make_unique<TZantrovel>(Env(), *store_, project, line);
  // Every test window answers the backup question with Yes.
  window->Warnings().SetBackupAnswer(kAnswerYes);
  window->Warnings().SetModalShownOnly(true);
  return window;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps CRLF line ends exactly.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  // Truncating and binary mode make the file hold exactly `text`.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// `name` is used only in the warning.
bool SameSource(const std::string& name, const std::string& after, const std::string& before) {
  if (after == before) return true;
  qWarning("%s did not come back byte for byte", name.c_str());
  return false;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  // Processes events for up to 20 ms, then sleeps 5 ms, until `done` or the deadline (120000 ms by
  // default). The final done() call means a condition met at the deadline still counts.
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return done();
}

int RunAndWait(TZantrovel& window, void (TZantrovel::*command)()) {
  // -1 stands for "not ended yet"; the wait below treats any status of 0 or more as the end.
  int status = -1;
  // Connected before the command starts, so an end signalled during the call itself is not missed.
  auto connection = QObject::connect(&window, &TZantrovel::RunEnded, [&](int s) { status = s; });
  (window.*command)();
  // If the run never ends within the wait, -1 is returned.
  WaitFor([&] { return status >= 0; });
  // Disconnected before returning, so the lambda never writes to `status` after it is gone.
  QObject::disconnect(connection);
  return status;
}

QString Run(const QString& program, const QStringList& args, const QString& dir, bool merged) {
  QProcess p;
  p.setWorkingDirectory(dir);
  p.setProcessChannelMode(merged ? QProcess::MergedChannels : QProcess::SeparateChannels);
  p.start(program, args);
  // Waits up to 300000 ms (five minutes). With separate channels, readAll returns standard output
  // only.
  p.waitForFinished(300000);
  return QString::fromLocal8Bit(p.readAll()) + (p.exitCode() == 0 ? "" : "\n[exit " + QString::number(p.exitCode()) + "]");
}

}  // namespace kv::shell::test
