// shell_screenshots OUTDIR: every window of the program on a scratch copy of
// the demo project, in English and German, each saved as OUTDIR/<name>.png.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTreeView>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "common/translate.h"
#include "platform/settings_store.h"
#include "shell/act_form.h"
#include "shell/excl_form.h"
#include "shell/log_model.h"
#include "shell/log_window.h"
#include "shell/main_window.h"
#include "shell/qt_message_box.h"
#include "shell/startup_settings.h"
#include "shell/warning_windows.h"
#include "viewer/ui/browser_tree_model.h"

namespace fs = std::filesystem;
using namespace kv;
using namespace kv::shell;

namespace {

// Set once in main to an absolute path. `saved` counts the PNGs actually written, and main's exit
// status depends on it.
QString outDir;
int saved = 0;

void Save(QWidget* window, const QString& name) {
  // Small windows take the size their texts need; the others keep theirs.
  if (qobject_cast<LinesWindow*>(window) != nullptr || qobject_cast<QMessageBox*>(window) != nullptr)
    window->adjustSize();
  // Lets pending layout and resizing take effect before the widget is grabbed. A failed save is
  // reported on stderr and not counted.
  QApplication::processEvents();
  const QString file = outDir + "/" + name + ".png";
  if (window->grab().save(file)) ++saved;
  else std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// Runs a nested event loop, polled every 20 ms, until `done` or `ms` passes (60000 by default).
// Callers go on either way.
void WaitFor(const std::function<bool()>& done, int ms = 60000) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(20);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The child of `parent` showing `text`, or an invalid index.
QModelIndex Child(const QAbstractItemModel& model, const QModelIndex& parent, const QString& text) {
  // Only column 0 is compared, and the first match wins; an invalid `parent` searches the top
  // level.
  for (int r = 0; r < model.rowCount(parent); ++r)
    if (model.index(r, 0, parent).data().toString() == text) return model.index(r, 0, parent);
  return {};
}

// The activating-methods editor on the run's procedure list: a unit open and
// a few methods chosen, as a user leaves it before saving.
void ShootActForm(TZantrovel& window, const QString& lang) {
  TActForm& act = window.ActForm();
  // proflst.asc exists only after an instrument run, so this is called after Instrument.
  act.Open(window.Project().settings.outputDir + "/proflst.asc", nullptr);
  const auto& model = *act.TreeModel();
  // Each level is expanded before the next lookup, so its children exist when searched. Add then
  // acts on the last item of the path.
  auto choose = [&](const QStringList& path) {
    QModelIndex at;
    for (const QString& text : path) {
      at = Child(model, at, text);
      act.Tree()->expand(at);
    }
    act.Tree()->setCurrentIndex(at);
    act.Add();
  };
  choose({"Shapes", "TCircle", "Area"});
  choose({"TextStats", "RunTextStats"});
  // Collapsing happens between choices, so Sorting's methods are added with the other two units
  // closed.
  act.Tree()->collapse(Child(model, {}, "Shapes"));
  act.Tree()->collapse(Child(model, {}, "TextStats"));
  choose({"Sorting", "RunSorting"});
  choose({"Sorting", "QuickSort"});
  act.ChooseRow(1);
  Save(&act, "actform_" + lang);
  act.hide();
}

void Shoot(const char* language, const std::string& project, SettingsStore& store) {
  // Set before the window is built, so its texts are in `language`.
  ProgramTranslator().SetLanguage(language, KV_SHELL_DIR);
  ShellEnvironment env{KV_SHELL_DIR, outDir.toStdString() + "/no-wine", KV_SHELL_DIR};
  StartupProject start;
  start.directory = fs::path(project).parent_path().string();
  start.name = fs::path(project).stem().string();
  TZantrovel window(env, store, start, CommandLine{});
  window.Warnings().SetBackupAnswer(kAnswerYes);
  window.show();
  const QString lang = QString(language).toLower();
  // File names per tab index, e.g. main_clean_english.png for tab 2 in English.
  static const char* kTabs[] = {"profiling", "postmortem", "clean", "view", "info"};
  for (int i = 0; i < 5; ++i) {
    window.Tabs()->setCurrentIndex(i);
    Save(&window, "main_" + QString(kTabs[i]) + "_" + lang);
  }
  window.Tabs()->setCurrentIndex(0);

  // The log during and after a run.
  bool during = false;
  // Saves the log once, at 8 or more rows while the run is still going.
  QObject::connect(&window.LogForm().Model(), &QAbstractItemModel::rowsInserted, &window, [&] {
    if (!during && window.LogForm().Model().rowCount() >= 8 && window.Running()) {
      during = true;
      Save(&window.LogForm(), "log_during_" + lang);
    }
  });
  bool ended = false;
  QObject::connect(&window, &TZantrovel::RunEnded, &window, [&] { ended = true; });
  window.Instrument();
  WaitFor([&] { return ended; });
  Save(&window.LogForm(), "log_after_" + lang);
  Save(&window, "main_after_instrument_" + lang);
  ShootActForm(window, lang);
  for (QWidget* w : window.Warnings().All()) {
    w->show();
    Save(w, w->objectName().toLower() + "_" + lang);
    w->hide();
  }
  // The exclusion dialog gets the project directory, the search path extended by its lib and extra
  // subdirectories, and the pattern for extra.
  window.ExclForm().Prepare(window.Project().settings.projectDir,
                            window.Project().settings.searchPath + ";" + window.Project().settings.projectDir +
                                "/lib;" + window.Project().settings.projectDir + "/extra",
                            window.Project().settings.projectDir + "/extra\\*");
  window.ExclForm().show();
  Save(&window.ExclForm(), "exclform_" + lang);
  window.ExclForm().hide();
  // The installed handler answers boxes without showing them, so a real QMessageBox with a
  // translated text is built just for its picture.
  QMessageBox box(QMessageBox::Warning, "Zantrovel",
                  QString::fromStdString(Translate("MainForm", "MsgBox8", "Do you really want to continue ?")),
                  QMessageBox::Yes | QMessageBox::No);
  box.show();
  Save(&box, "messagebox_" + lang);
  box.hide();
  // Reset so the wait below waits for Clean's own end. Clean restores the sources, so the German
  // pass instruments the same project again.
  ended = false;
  window.Clean();
  WaitFor([&] { return ended; });
  window.LogForm().hide();
}

// The main window on the Lazarus example: the compiler in place of the IDE
// version and the build modes of the .lpi, in its default mode and in Release.
void ShootLazarus(const char* language, const std::string& lpi, SettingsStore& store) {
  ProgramTranslator().SetLanguage(language, KV_SHELL_DIR);
  ShellEnvironment env{KV_SHELL_DIR, outDir.toStdString() + "/no-wine", KV_SHELL_DIR};
  StartupProject start;
  start.directory = fs::path(lpi).parent_path().string();
  start.name = RememberedProjectName(lpi);
  TZantrovel window(env, store, start, CommandLine{});
  window.show();
  const QString lang = QString(language).toLower();
  auto* modes = window.findChild<QComboBox*>("BuildMode");
  modes->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the window
  // react as to a user's choice.
  emit modes->activated(0);
  Save(&window, "main_lazarus_" + lang);
  modes->setCurrentIndex(modes->findText("Release"));
  emit modes->activated(modes->currentIndex());
  Save(&window, "main_lazarus_release_" + lang);
}

}  // namespace

int main(int argc, char** argv) {
  // Without OUTDIR the program prints its usage and exits with 2.
  if (argc < 2) {
    std::fputs("usage: shell_screenshots OUTDIR\n", stderr);
    return 2;
  }
  outDir = QDir(argv[1]).absolutePath();
  // The work copies are removed and copied afresh, so an earlier run's changes never carry over.
  fs::remove_all(outDir.toStdString() + "/work");
  fs::create_directories(outDir.toStdString() + "/work/demo");
  fs::copy(KV_DEMO_DIR, outDir.toStdString() + "/work/demo", fs::copy_options::recursive);
  fs::copy(KV_LAZARUS_DIR, outDir.toStdString() + "/work/lazarus", fs::copy_options::recursive);
  // Set before QApplication and the SettingsStore, so settings are kept under work/config.
  qputenv("XDG_CONFIG_HOME", (outDir + "/work/config").toUtf8());
  QApplication app(argc, argv);
  QtMessageBox boxes;
  // Prints every box to stderr and answers Ok, whatever its buttons.
  boxes.SetAnswerer([](const QString& caption, const QString& text, int) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    return kAnswerOk;
  });
  SetMessageBoxHandler(&boxes);
  // One store serves all four passes, so settings written by one pass are read by the next.
  SettingsStore store;
  const std::string project = outDir.toStdString() + "/work/demo/Demo.dpr";
  Shoot("English", project, store);
  Shoot("Deutsch", project, store);
  const std::string lpi = outDir.toStdString() + "/work/lazarus/inventory.lpi";
  ShootLazarus("English", lpi, store);
  ShootLazarus("Deutsch", lpi, store);
  std::printf("%d screenshots in %s\n", saved, qPrintable(outDir));
  // Exits with 1 when no picture could be saved.
  return saved > 0 ? 0 : 1;
}
