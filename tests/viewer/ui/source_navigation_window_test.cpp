// A right click on a table row opens the method's source: through a stand-in
// for the IDE add-in, else through the configured editor; a hanging add-in
// never blocks the window, and every failure is said.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/settings_store.h"
#include "tests/viewer/stand_in_ide.h"
#include "viewer/result_loader.h"
#include "viewer/ui/call_graph_window.h"
#include "viewer/ui/ext_shape.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/source_navigator.h"
#include "viewer/ui/view_form.h"

using namespace kv;
using namespace kv::ui;
using kv::testing::StandInIde;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

class SourceNavigationWindowTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::string run_, source_, record_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<TViewForm> form_;
  QStringList messages_;

  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }

  // A right (or other) click on the row of `method` on `page`.
  void RightClick(const QString& method, int page = kDetailsPage, Qt::MouseButton button = Qt::RightButton) {
    form_->Pages()->setCurrentIndex(page);
    TStringGridPlus* grid = form_->Grid(page);
    for (int row = 0; row < grid->Model()->rowCount(); ++row) {
      if (QString::fromStdString(grid->Model()->CellText(row, ColMethod)) != method) continue;
      QTest::mouseClick(grid->viewport(), button, {},
                        grid->visualRect(grid->Model()->index(row, ColMethod)).center());
      return;
    }
    QFAIL("no such row");
  }
  QString Status() const { return form_->StatusPanel()->text(); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    std::filesystem::create_directory(Path("run"));
    std::filesystem::permissions(Path("run"), std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(Path("run")));
    qunsetenv("TMP");
    qunsetenv("KORVANTIS_EDITOR");
    // The demo run, its sources where .tx3 says they are.
    for (const char* ext : {"txt", "tx2", "nev"}) {
      const std::string name = std::string("prog.") + ext;
      std::filesystem::copy_file(std::string(KV_TEST_DATA_DIR) + "/demo/" + name, Path(name));
    }
    source_ = Path("calc.pas");
    WriteFile(source_, "unit Calc;\n");
    WriteFile(Path("prog.tx3"), "1,main.pas;10\r\n2," + source_ + ";20\r\n3," + Path("gone.pas") +
                                    ";30\r\n65501,Mevlor-Waiting.Functions;     \r\n");
    run_ = Path("prog.txt");
    record_ = Path("argv.txt");
    const std::string script = Path("record.sh");
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record_ + ".part'\nmv '" +
                          record_ + ".part' '" + record_ + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    store_ = std::make_unique<SettingsStore>(Path("settings.ini"));
    QCOMPARE(store_->Write(setting::kVersion, 28), 0);
    QCOMPARE(store_->Write(setting::kEditor, "'" + script + "' %l %f"), 0);
  }

  void init() {
    messages_.clear();
    std::filesystem::remove(record_);
    form_ = std::make_unique<TViewForm>();
    form_->Dialogs().message = [this](const QString&, const QString& text) { messages_ << text; };
    form_->Dialogs().timeStampWarning = [] { return false; };
    form_->UseSettings(*store_);
    ViewerStart start;
    start.resultFile = run_;
    QCOMPARE(OpenViewer(*form_, start), kLoadOk);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() { form_.reset(); }

  void WithoutAddInTheEditorSettingOpensTheLine() {
    RightClick("Add");
    QTRY_VERIFY(Status().startsWith("Opened"));
    QVERIFY2(Status().contains("KORVANTIS_EDITOR"), qPrintable(Status()));
    QTRY_COMPARE(ReadFile(record_), "20\n" + source_ + "\n");
    QVERIFY(messages_.isEmpty());

    // The same from a ranking page, with the middle button.
    std::filesystem::remove(record_);
    form_->StatusPanel()->clear();
    RightClick("Add", kMaxRTFullPage, Qt::MiddleButton);
    QTRY_COMPARE(ReadFile(record_), "20\n" + source_ + "\n");

    // And from a short ranking page with its bar chart.
    QTRY_VERIFY(Status().startsWith("Opened"));
    std::filesystem::remove(record_);
    form_->StatusPanel()->clear();
    RightClick("Add", kMaxRTShortPage);
    QTRY_COMPARE(ReadFile(record_), "20\n" + source_ + "\n");
  }

  void TheAddInGetsTheDocumentedRequest() {
    std::string goTo;
    StandInIde ide(Path("run/ZantrovelInterFace28"), [&](const std::string&) -> std::optional<std::string> {
      goTo = ReadFile(Path("run/ZantrovelDotNet.GoTo"));
      WriteFile(Path("run/ZantrovelDotNet.Gone"), "77\r\n");
      return "0\r\n";
    });
    QVERIFY(ide.Listening());
    RightClick("Add");
    QTRY_VERIFY(Status().startsWith("Opened in the development environment"));
    QCOMPARE(ide.Request(), std::string("KEYDOWN 43 43\n"));
    QCOMPARE(goTo, source_ + ";20\r\n");
    QVERIFY2(Status().contains("77"), qPrintable(Status()));
    QVERIFY(!std::filesystem::exists(record_));

    // The version chosen in the main window now, an older one: the text
    // travels in the request itself.
    form_->ideVersion = [] { return 7; };
    form_->StatusPanel()->clear();
    StandInIde older(Path("run/ZantrovelInterFace7"), [](const std::string&) { return std::string("55\n"); });
    QVERIFY(older.Listening());
    RightClick("Add");
    QTRY_VERIFY(Status().startsWith("Opened in the development environment"));
    QCOMPARE(older.Request(), "COPYDATA " + source_ + ";20\n");
    QVERIFY2(Status().contains("55"), qPrintable(Status()));
  }

  void AnAddInThatNeverAnswersDoesNotBlockTheWindow() {
    StandInIde ide(Path("run/ZantrovelInterFace28"), [](const std::string&) { return std::nullopt; });
    QVERIFY(ide.Listening());
    form_->Navigator()->timeoutMs = 1500;
    const QString before = Status();
    QElapsedTimer clock;
    clock.start();
    RightClick("Add");
    // The click came back before the add-in's time-out: the request runs aside.
    QVERIFY(clock.elapsed() < 1500);
    QCOMPARE(Status(), before);
    // A second click meanwhile is refused, and says so.
    RightClick("Mul");
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith("Still waiting"), qPrintable(messages_[0]));
    QTRY_VERIFY_WITH_TIMEOUT(Status().contains("did not answer"), 10000);
    QCOMPARE(ide.Request(), std::string("KEYDOWN 43 43\n"));
    // Then the editor opened it, and the window goes on working.
    QTRY_COMPARE(ReadFile(record_), "20\n" + source_ + "\n");
    form_->SortDetails(3);
    QCOMPARE(form_->Session().model.sortCode, 3);
  }

  void FailuresAreSaidAndTheWaitMethodDoesNothing() {
    RightClick("Functions");
    QTest::qWait(200);
    QVERIFY(messages_.isEmpty());
    QVERIFY(!Status().startsWith("Opened"));

    RightClick("Mul");  // its source file no longer exists
    QTRY_COMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains("does not exist"), qPrintable(messages_[0]));

    RightClick("Helper");  // routine 4: no line in .tx3
    QTRY_COMPARE(messages_.size(), 2);
    QVERIFY2(messages_[1].contains("No source line for routine 4"), qPrintable(messages_[1]));
    QVERIFY(!std::filesystem::exists(record_));
  }

  void TheCallGraphOpensSourcesTheSameWay() {
    // A left click opens Add's graph; a right click on its middle table opens Add.
    form_->Pages()->setCurrentIndex(kDetailsPage);
    TStringGridPlus* grid = form_->Grid(kDetailsPage);
    int addRow = -1;
    for (int row = 0; row < grid->Model()->rowCount(); ++row)
      if (grid->Model()->CellText(row, ColMethod) == "Add") addRow = row;
    QVERIFY(addRow >= 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->Model()->index(addRow, ColMethod)).center());
    TCGForm* graph = form_->CallGraph();
    QTRY_VERIFY(graph->isVisible());
    TStringGridPlus* middle = graph->MiddleTable();
    QTest::mouseClick(middle->viewport(), Qt::RightButton, {},
                      middle->visualRect(middle->Model()->index(0, ColMethod)).center());
    QTRY_COMPARE(ReadFile(record_), "20\n" + source_ + "\n");
    QTRY_VERIFY(Status().startsWith("Opened"));

    // A caller node: Run, whose main.pas is not there.
    TExtShape* caller = graph->Node(true, 0);
    QVERIFY(caller->isVisible());
    QTest::mouseClick(caller, Qt::RightButton, {}, caller->rect().center());
    QTRY_COMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains("main.pas"), qPrintable(messages_[0]));
  }
};

QTEST_MAIN(SourceNavigationWindowTest)
#include "source_navigation_window_test.moc"
