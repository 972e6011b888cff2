#pragma once
// A scratch world for one test: its own settings directory, runtime
// directory, an empty Wine prefix and a copy of the demo project; message
// boxes answered and recorded instead of shown.
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "platform/settings_store.h"
#include "shell/main_window.h"
#include "shell/qt_message_box.h"

namespace kv::shell::test {

class Scratch {
 public:
  Scratch();
  ~Scratch();

  std::string Dir() const;
  // A copy of examples/demo in the scratch directory; its Demo.dpr.
  std::string CopyDemo(const std::string& name = "demo");
  ShellEnvironment Env() const;
  SettingsStore& Store() { return *store_; }
  // The main window as the program creates it, with `projectFile` opened.
  std::unique_ptr<TZantrovel> Window(const std::string& projectFile, CommandLine line = {});

  // Every box shown: "caption: text".
  QStringList boxes;
  int answer = kAnswerYes;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> store_;
  QtMessageBox handler_;
  MessageBoxHandler* before_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
// The cleaned source `after` is the original `before`, byte for byte (line
// ends included); a difference is named in a warning.
bool SameSource(const std::string& name, const std::string& after, const std::string& before);
// Runs the event loop until `done` or `ms` pass; returns done().
bool WaitFor(const std::function<bool()>& done, int ms = 120000);
// Starts a run of the window and waits for its end: its exit status.
int RunAndWait(TZantrovel& window, void (TZantrovel::*command)());

// The program's standard output (with its errors when `merged`), and
// "[exit n]" after it when it failed.
QString Run(const QString& program, const QStringList& args, const QString& dir, bool merged = true);

}  // namespace kv::shell::test

// The roads through fpc fail without it, unless KORVANTIS_ALLOW_NO_FPC=1 lets
// them be skipped (as the other end-to-end tests do).
#define KV_REQUIRE_FPC()                                                         \
  do {                                                                           \
    if (QProcess::execute("fpc", {"-iV"}) != 0) {                                \
      if (qgetenv("KORVANTIS_ALLOW_NO_FPC") == "1") QSKIP("fpc is not installed"); \
      QFAIL("fpc is not installed");                                             \
    }                                                                            \
  } while (false)
