/*
 * Drives the program's start. Help and --send are handled before anything else. Then
 * SingleInstance keeps one window per user: when another window answers, the command line is
 * handed to it and this start ends. Otherwise the settings, language and startup project are read,
 * the Qt message box is installed, and the main window either prints the language keys or runs the
 * event loop. Socket signals raise the window or forward add-in messages, and the window's
 * EndProgram answers waiting senders before the loop ends.
 */
#include "shell/program_start.h"

#include <QApplication>
#include <QDir>
#include <QToolTip>
#include <cstdio>
#include <filesystem>
#include <map>

#include "common/translate.h"
#include "platform/own_executable.h"
#include "platform/settings_store.h"
#include "platform/wine_prefix.h"
#include "shell/main_window.h"
#include "shell/run_text_keys.h"
#include "shell/qt_message_box.h"
#include "shell/single_instance.h"

namespace kv::shell {
namespace {

constexpr const char* kUsage =
    "Usage: korvantis [PROJECT.dpr|PROJECT.lpi|PROGRAM.pp [/Dnn] [/PROFILE|/CLEAN|/VIEW] [/C=configuration]]\n"
    "       korvantis --send 1058|1059|1060\n"
    "       korvantis --language-keys\n\n"
    "Opens the profiler's main window, with the project when one is given.\n"
    "A second start hands its command line to the running window and ends.\n"
    "--send hands the running window the IDE add-in's command: 1058 instrument,\n"
    "1059 clean, 1060 load and view; it ends with the command's exit code\n"
    "(1 when the run logged heading warnings; 3 when no window runs).\n"
    "--language-keys prints every text of the program as a language file with\n"
    "its English texts, for a translator to start from.\n";

// Every key of the program, grouped by section, "_" for the blanks that the
// lookup turns back into blanks.
void PrintLanguageKeys(const TZantrovel& window) {
  // The window's keys come first, then the run's texts. A key present in both keeps its first
  // value, because emplace never overwrites.
  std::vector<ui::TextKey> keys = window.TextKeys();
  for (const ui::TextKey& k : RunTextKeys()) keys.push_back(k);
  std::map<std::string, std::map<std::string, std::string>> sections;
  for (const ui::TextKey& k : keys) {
    std::string value = k.english;
    for (char& c : value)
      if (c == ' ' && (&c == &value.front() || &c == &value.back())) c = '_';
    // Each line break becomes the two characters \r so an entry stays on one line; the search
    // resumes at the backslash, which is no '\n', so the loop moves on.
    for (std::size_t pos = 0; (pos = value.find('\n', pos)) != std::string::npos;) value.replace(pos, 1, "\\r");
    // The maps sort sections and keys alphabetically, so the printed order does not depend on the
    // order in which keys were collected.
    sections[k.section].emplace(k.key, value);
  }
  for (const auto& [section, entries] : sections) {
    std::printf("[%s]\n", section.c_str());
    for (const auto& [key, value] : entries) std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::printf("\n");
  }
}

std::string ProgramDirectory() {
  const std::filesystem::path self = OwnExecutablePath();
  // Falls back to "." when the executable's path cannot be found.
  return self.empty() ? std::string(".") : self.parent_path().string();
}

// Hints in a monospaced font, visible 30 seconds, as the program always had them.
void ShowHintsMonospaced(const TZantrovel& window) {
  QFont font("Lucida Console", 9);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  QToolTip::setFont(font);
  // The duration is set per widget and is not inherited, so each window and every descendant gets
  // its 30000 ms.
  for (QWidget* owner : window.Windows()) {
    owner->setToolTipDuration(30000);
    for (QWidget* w : owner->findChildren<QWidget*>()) w->setToolTipDuration(30000);
  }
}

int Send(const QStringList& arguments) {
  bool ok = false;
  // Exactly one value after --send is accepted. A missing or non-numeric value leaves ok false and
  // exits with 2.
  const int message = arguments.size() == 2 ? arguments[1].toInt(&ok) : 0;
  if (!ok || (message != 1058 && message != 1059 && message != 1060)) {
    std::fputs("korvantis --send: takes 1058, 1059 or 1060\n", stderr);
    return 2;
  }
  // Blocks until the running window replies with the command's exit code. For 1060 the reply comes
  // at once.
  const std::optional<int> code = SingleInstance::SendMessage(InstanceSocketPath(), message);
  if (!code) {
    std::fputs("korvantis --send: no korvantis window is running\n", stderr);
    return 3;
  }
  return *code;
}

}  // namespace

int RunProgram(const QStringList& given) {
  QStringList arguments = given;
  // Help is recognised only as the first argument.
  if (!arguments.isEmpty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!arguments.isEmpty() && arguments[0] == "--send") return Send(arguments);
  // "New Instance" starts a program beside the first one, outside the rule.
  const bool newInstance = arguments.removeAll("--new-instance") > 0;
  const bool keysOnly = arguments.removeAll("--language-keys") > 0;
  SingleInstance instance(InstanceSocketPath());
  // A forced new instance or a key printout never calls Listen, so later starts cannot reach this
  // process.
  if (!newInstance && !keysOnly && !instance.Listen()) {
    // The handed-over arguments no longer contain the two flags. The second start ends with 0 once
    // they are written.
    if (SingleInstance::SendArguments(InstanceSocketPath(), arguments)) return 0;
    std::fputs("korvantis: another instance holds the socket but does not answer\n", stderr);
    return 2;
  }

  SettingsStore store;
  ShellEnvironment environment;
  environment.programDir = ProgramDirectory();
  environment.winePrefix = WinePrefixDirectory();
  const QString runtimeDir = qEnvironmentVariable("KORVANTIS_RUNTIME_DIR");
  // When KORVANTIS_RUNTIME_DIR is set, it replaces the program directory as the support directory.
  environment.supportDir = runtimeDir.isEmpty() ? environment.programDir : runtimeDir.toStdString();
  ProgramTranslator().SetLanguage(store.Read(setting::kLanguage), environment.programDir);

  QtMessageBox boxes;
  // The previous handler is kept and restored once the window is gone, so the caller of RunProgram
  // gets its own handler back.
  MessageBoxHandler* before = SetMessageBoxHandler(&boxes);
  std::vector<std::string> params;
  for (const QString& a : arguments) params.push_back(a.toStdString());
  const CommandLine line = ReadCommandLine(params);
  const StartupProject project = ChooseStartupProject(line, store, QDir::currentPath().toStdString());
  // ChooseStartupProject's messages, such as a missing project file followed by the echoed command
  // line, are shown before the window exists.
  for (const auto& [caption, text] : project.messages) ShowMessageBox(caption, text, kButtonsOk, kIconNone);

  int result = 0;
  {
    // The window lives in this block so it is destroyed before the old message-box handler
    // returns.
    TZantrovel window(environment, store, project, line);
    const int left = store.ReadInteger("MAINLEFT", -1), top = store.ReadInteger("MAINTOP", -1);
    const int width = store.ReadInteger("MAINWIDTH", 0), height = store.ReadInteger("MAINHEIGHT", 0);
    // A stored size of 200 or less, including the default 0, keeps the window's own size. A
    // negative position keeps the system's placement.
    if (width > 200 && height > 200) window.resize(width, height);
    if (left >= 0 && top >= 0) window.move(left, top);
    // A second start only raises the window; the received arguments are not used here.
    QObject::connect(&instance, &SingleInstance::ArgumentsReceived, &window, [&window] {
      window.showNormal();
      window.raise();
      window.activateWindow();
    });
    QObject::connect(&instance, &SingleInstance::MessageReceived, &window,
                     [&window](int message) { window.HandleMessage(message); });
    // Answers every waiting --send with the same code the program then exits with.
    QObject::connect(&window, &TZantrovel::EndProgram, &window, [&instance](int code) {
      instance.Reply(code);
      QApplication::exit(code);
    });
    // With --language-keys the window is built but never shown, and result stays 0.
    if (keysOnly) {
      PrintLanguageKeys(window);
    } else {
      ShowHintsMonospaced(window);
      window.show();
      result = QApplication::exec();
    }
  }
  SetMessageBoxHandler(before);
  return result;
}

}  // namespace kv::shell
