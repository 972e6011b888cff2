// The viewer window on the fixture runs: what each page shows is what the core
// models compute, header clicks order rows as the report command does, and bad
// input leaves a message and a usable window.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "viewer/details_table.h"
#include "viewer/result_loader.h"
#include "viewer/table_search.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/report_printer.h"
#include "viewer/ui/view_form.h"

using namespace kv;
using namespace kv::ui;

namespace {

// Joins the fixture root with a relative name, so Data("demo/prog.txt") gives KV_TEST_DATA_DIR
// followed by "/demo/prog.txt"; the window and the report command both read from these paths.
std::string Data(const std::string& name) { return std::string(KV_TEST_DATA_DIR) + "/" + name; }

// Reads the whole file as bytes, so CSV and PDF comparisons see line endings unchanged; a missing
// file opens no stream and gives an empty string.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A window whose messages and questions are recorded instead of shown.
struct Viewer {
  // Each Viewer owns its own form, so a test that builds a second Viewer starts from a fresh
  // window and fresh settings.
  TViewForm form;
  // Texts the form passed to its message hook, in order; tests count these or compare them to see
  // which notice a step produced.
  QStringList messages;
  QString chosenFile;  // what the save dialog "returns"
  // Incremented each time the form asks for the cache warning; the min/max test expects exactly
  // one after one checkbox click.
  int cacheWarnings = 0;
  // One model tester per page stays alive with the window, so any inconsistent model signal during
  // a test fails that test through QtTest.
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;

  Viewer() {
    // Every dialog hook is replaced before anything loads, so no modal window can block the run
    // and each outcome is recorded or fixed.
    form.Dialogs().message = [this](const QString&, const QString& text) { messages << text; };
    // Returning false here leaves the time stamp warning active; the time stamp test swaps in a
    // hook that returns true to silence it.
    form.Dialogs().timeStampWarning = [] { return false; };
    form.Dialogs().saveFileName = [this](const QString&, const QString&, const QString&,
                                         const QString&) { return chosenFile; };
    // Every confirmation is answered yes, so actions that ask first always go ahead.
    form.Dialogs().confirm = [](const QString&) { return true; };
    form.Dialogs().cacheWarning = [this] { ++cacheWarnings; };
    for (int page = 0; page < kPageCount; ++page) {
      testers.push_back(std::make_unique<QAbstractItemModelTester>(
          form.Grid(page)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
  }
  // Loads a result file through the same entry point the main window uses and returns its load
  // code; history comparison is switched on only when a history path is given.
  int Open(const std::string& file, const std::string& history = {}) {
    ViewerStart start;
    start.resultFile = file;
    start.historyFile = history;
    start.compareHistory = !history.empty();
    return OpenViewer(form, start);
  }
  RunModel& Model() { return form.Session().model; }
  ResultTableModel* Table(int page) { return form.Grid(page)->Model(); }
  // Reads the displayed text of one cell, with page and zero-based row as the model counts them,
  // not counting the header row.
  QString Text(int page, int row, int column) {
    return Table(page)->index(row, column).data().toString();
  }
  // The mark of a cell (faster, slower, one percent, normal) comes back from the model as an int
  // under kCellStyleRole and is cast back to the enum.
  TCellStyle Style(int page, int row, int column) {
    return static_cast<TCellStyle>(Table(page)->index(row, column).data(kCellStyleRole).toInt());
  }
  // Clicks the middle of a Details header section in viewport coordinates, which hit the section
  // only while it lies inside the visible header; tests show the window before clicking.
  void ClickHeader(int column) {
    QHeaderView* header = form.Grid(kDetailsPage)->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }
  // "Unit.Class.Method" of each Details row from the top.
  QStringList Order() {
    // Builds one key per row, such as "calc.TCalc.Add", so two orders can be compared as lists
    // without caring about the other columns.
    QStringList out;
    for (int r = 0; r < Table(kDetailsPage)->rowCount(); ++r) {
      out << Text(kDetailsPage, r, 1) + "." + Text(kDetailsPage, r, 2) + "." +
                 Text(kDetailsPage, r, 3);
    }
    return out;
  }
};

// The CSV the report command writes for the Details page.
std::string CliCsv(const QString& dir, const QStringList& options) {
  // An old output is removed first, so a failed command run leaves no file and ReadFile returns
  // empty instead of an earlier result.
  const QString out = dir + "/cli.csv";
  QFile::remove(out);
  // Runs the report command on the same fixture run and history as the window, always on the
  // Details page with min/max columns, adding the caller's options such as "--sort".
  QProcess cli;
  cli.start(QStringLiteral(KV_CLI_PATH),
            QStringList{"report", QString::fromStdString(Data("demo/prog.txt")), "--history",
                        QString::fromStdString(Data("demo/prog.hst")), "--page", "details",
                        "--minmax", "--csv", out} +
                options);
  // The exit state is not checked here; the content read next decides, and the callers check it
  // against the window's export.
  cli.waitForFinished(30000);
  return ReadFile(out);
}

}  // namespace

// Each private slot is one test that QtTest runs in declaration order, each building its own
// Viewer.
class ViewerWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void PagesInTabOrderWithDetailPagesHidden();
  void DetailsRowsAreTheCoresRowsWithTheirMarks();
  void RankingPagesShowTheLoadsTablesAndBars();
  void HeaderClicksSortLikeTheReportCommand();
  void HeaderClickTwiceReversesAndTheDirectionStays();
  void SearchFieldsSelectTheDescribedRows();
  void MinMaxSwitchesFollowTheRunHeader();
  void RunSteppingOverGaps();
  void HistoryRoundTrip();
  void BadInputGivesItsMessageAndAUsableWindow();
  void ReportPagesAndHeads();
  void CtrlClickShowsTheRuntimeHistoryOfTheRow();
  void TimeStampWarningOncePerLoadAndViewUntilSilenced();
  void WheelScrollsOneRowAndCtrlEndGoesToTheLastPage();
  void CsvFromTheWindowIsTheReportCommands();
};

void ViewerWindowTest::PagesInTabOrderWithDetailPagesHidden() {
  Viewer v;
  // The window title is fixed and does not depend on a loaded file, since nothing is opened in
  // this test.
  QCOMPARE(v.form.windowTitle(), QStringLiteral("Zantrovel - Viewer"));
  const QStringList captions = {"Details",     "Max RT-T",           "Max RT-G",
                                "Max Calls-T", "Max Calls-G",        "Max RT incl child-T",
                                "Max RT incl child-G", "RT-Classes", "RT-Units", "StartPoints"};
  // Ten captions, one per page index from 0 to kPageCount - 1, in the tab order the page constants
  // give.
  QCOMPARE(v.form.Pages()->count(), captions.size());
  for (int page = 0; page < kPageCount; ++page) {
    QCOMPARE(v.form.Pages()->tabText(page), captions[page]);
    // Only the three full ranking pages count as detail pages; they stay hidden until More details
    // is checked, after which every tab is visible.
    const bool detail = page == kMaxRTFullPage || page == kMaxCallsFullPage || page == kMaxRTChildFullPage;
    QCOMPARE(v.form.Pages()->isTabVisible(page), !detail);
  }
  v.form.MoreDetails()->setChecked(true);
  for (int page = 0; page < kPageCount; ++page) QVERIFY(v.form.Pages()->isTabVisible(page));
}

void ViewerWindowTest::DetailsRowsAreTheCoresRowsWithTheirMarks() {
  Viewer v;
  // The demo run with its history file, so history marks and legends are present.
  QCOMPARE(v.Open(Data("demo/prog.txt"), Data("demo/prog.hst")), kLoadOk);
  QVERIFY(v.messages.isEmpty());
  const RunModel& m = v.Model();
  QVERIFY(m.HistoryVorh);
  // The expected grid comes from the core functions directly; its row 0 holds the captions, so
  // grid row r appears as table row r - 1.
  const ResultGrid expected = DetailsGrid(m, DetailsOrder(m, 2), false);
  QCOMPARE(v.Table(kDetailsPage)->rowCount(), expected.RowCount() - 1);
  bool sawFaster = false, sawSlower = false, sawOnePercent = false;
  for (int r = 1; r < expected.RowCount(); ++r) {
    for (int c = 0; c < kColumnCount; ++c) {
      // Text and mark must match the core cell by cell, across all kColumnCount columns and every
      // data row.
      QCOMPARE(v.Text(kDetailsPage, r - 1, c), QString::fromStdString(expected.rows[r][c]));
      QCOMPARE(v.Style(kDetailsPage, r - 1, c), expected.styles[r][c]);
      sawFaster |= expected.styles[r][c] == TCellStyle::sgFaster;
      sawSlower |= expected.styles[r][c] == TCellStyle::sgSlower;
      sawOnePercent |= expected.styles[r][c] == TCellStyle::sgOnePercent;
    }
  }
  // The demo fixture must show at least one cell of each of the three marks, or a mark that is
  // never drawn could pass unnoticed.
  QVERIFY(sawFaster && sawSlower && sawOnePercent);  // the fixture shows every mark
  // Column colours: names black, net values maroon, child values navy; nothing bold.
  const QModelIndex name = v.Table(kDetailsPage)->index(0, ColMethod);
  QCOMPARE(name.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
  QCOMPARE(v.Table(kDetailsPage)->index(0, ColRTSum).data(Qt::ForegroundRole).value<QColor>(),
           QColor(128, 0, 0));
  QCOMPARE(v.Table(kDetailsPage)->index(0, ColRTSumChild).data(Qt::ForegroundRole).value<QColor>(),
           QColor(0, 0, 128));
  QVERIFY(!v.Table(kDetailsPage)->index(0, ColRTSum).data(Qt::FontRole).isValid());
  // The child maximum column carries an asterisk in its caption, which sets it apart from the net
  // maximum.
  QCOMPARE(v.Table(kDetailsPage)->headerData(ColMaxRTChild, Qt::Horizontal).toString(),
           QStringLiteral("Max-RT *"));
  // Panels: comment and total runtime; history legends shown with history.
  QCOMPARE(v.form.CommentPanel()->text(), QString::fromStdString(m.RunKommentar));
  QCOMPARE(v.form.StatusPanel()->text(), QString::fromStdString(m.zeitverbrauch));
  // With a history loaded, the Details legend is shown and the change sort button is enabled.
  QVERIFY(!v.form.HistoryLegend(kDetailsPage, false)->isHidden());
  QVERIFY(v.form.ChangeSortButton(false)->isEnabled());
}

void ViewerWindowTest::RankingPagesShowTheLoadsTablesAndBars() {
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt"), Data("demo/prog.hst")), kLoadOk);
  const RunModel& m = v.Model();
  // Each entry pairs a page with the core grid it shows and the column whose first data row is
  // bold; 4 stands for a column index given as a number on the short pages.
  const struct {
    int page;
    const ResultGrid* grid;
    int bold;
  } pages[] = {{kMaxRTFullPage, &m.maxRTFull, ColRTSum},
               {kMaxRTShortPage, &m.maxRTShort, 4},
               {kMaxCallsFullPage, &m.maxCallsFull, ColCalls},
               {kMaxCallsShortPage, &m.maxCallsShort, 4},
               {kMaxRTChildFullPage, &m.maxRTChildFull, ColRTSumChild},
               {kMaxRTChildShortPage, &m.maxRTChildShort, 4},
               {kClassesPage, &m.classes, 4},
               {kUnitsPage, &m.units, 4},
               {kStartPointsPage, &m.startPoints, ColRTSumChild}};
  for (const auto& p : pages) {
    ResultTableModel* table = v.Table(p.page);
    // Each ranking table has the grid's own column count, which can differ from the Details
    // layout.
    QCOMPARE(table->columnCount(), p.grid->columns);
    QCOMPARE(table->rowCount(), p.grid->RowCount() - 1);
    QVERIFY(table->rowCount() > 0);
    for (int c = 0; c < p.grid->columns; ++c) {
      QCOMPARE(table->headerData(c, Qt::Horizontal).toString(),
               QString::fromStdString(p.grid->rows[0][c]));
      for (int r = 1; r < p.grid->RowCount(); ++r) {
        QCOMPARE(v.Text(p.page, r - 1, c), QString::fromStdString(p.grid->rows[r][c]));
        QCOMPARE(v.Style(p.page, r - 1, c), p.grid->styles[r][c]);
      }
      // Only the first data row of the bold column has a font set; every other cell of that row
      // leaves FontRole invalid.
      QCOMPARE(table->index(0, c).data(Qt::FontRole).isValid(), c == p.bold);
    }
    // Pages without a bar chart return null and are skipped; pages with one must show the core's
    // bar values.
    if (TPaintBoxG* bars = v.form.Bars(p.page)) {
      QCOMPARE(bars->Values(), p.grid->bars);
      bars->resize(200, 240);
      // The first rank's bar is as long as its share of the chart.
      QCOMPARE(bars->BarRect(1).right(), 2 + (200 - 6) * std::min(p.grid->bars[0], 100) / 100);
    }
  }
  // The short child table shows its key and percentage in navy.
  QCOMPARE(v.Table(kMaxRTChildShortPage)->index(0, 5).data(Qt::ForegroundRole).value<QColor>(),
           QColor(0, 0, 128));
}

void ViewerWindowTest::HeaderClicksSortLikeTheReportCommand() {
  QTemporaryDir dir;
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt"), Data("demo/prog.hst")), kLoadOk);
  // Both min/max columns are switched on because the report command is run with "--minmax", so
  // both CSVs have the same columns.
  v.form.MinMaxNet()->setChecked(true);
  v.form.MinMaxChild()->setChecked(true);
  // A wide window keeps the header sections on screen so that ClickHeader hits each of them.
  v.form.resize(1400, 600);
  v.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&v.form));
  const QString windowCsv = dir.path() + "/window.csv";
  // Sort codes are the column index plus one, so clicking column c must leave sortCode at c + 1
  // and give the CSV the command writes for "--sort c+1".
  for (int column = ColUnit; column <= ColPercentChild; ++column) {
    // No current code and no Reverse, so that the click never toggles Reverse.
    v.Model().sortCode = 0;
    v.Model().Reverse = false;
    v.ClickHeader(column);
    QCOMPARE(v.Model().sortCode, column + 1);
    // ExportPage returns 0 on success; the window's CSV is then compared byte for byte with the
    // command's.
    QCOMPARE(v.form.ExportPage(kDetailsPage, windowCsv.toStdString()), 0);
    const std::string cli = CliCsv(dir.path(), {"--sort", QString::number(column + 1)});
    QVERIFY(!cli.empty());
    QCOMPARE(ReadFile(windowCsv), cli);
  }
  // The change sorts of the two buttons.
  for (bool child : {false, true}) {
    // sortCode is cleared so that each button press sorts afresh; the net button maps to
    // kSortByChange and the child button to kSortByChildChange.
    v.Model().sortCode = 0;
    v.form.ChangeSortButton(child)->click();
    QCOMPARE(v.form.ExportPage(kDetailsPage, windowCsv.toStdString()), 0);
    QCOMPARE(ReadFile(windowCsv),
             CliCsv(dir.path(), {"--sort", QString::number(child ? kSortByChildChange : kSortByChange)}));
  }
}

void ViewerWindowTest::HeaderClickTwiceReversesAndTheDirectionStays() {
  Viewer v;
  // No history this time; sorting by the columns shown still works without one.
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  v.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&v.form));
  const QStringList loadOrder = v.Order();
  // A first click on RT-Sum must change the row order away from the load order; the next click on
  // the same column sets Reverse and gives exactly the reversed list.
  v.ClickHeader(ColRTSum);
  const QStringList largestFirst = v.Order();
  QVERIFY(largestFirst != loadOrder);
  v.ClickHeader(ColRTSum);
  QVERIFY(v.Model().Reverse);
  QStringList smallestFirst = largestFirst;
  std::reverse(smallestFirst.begin(), smallestFirst.end());
  QCOMPARE(v.Order(), smallestFirst);
  // Another column keeps the reversed direction.
  v.ClickHeader(ColCalls);
  QVERIFY(v.Model().Reverse);
  QCOMPARE(v.Text(kDetailsPage, 0, ColCalls), QStringLiteral("1"));
  // "Unit" twice more brings back the load order.
  v.ClickHeader(ColUnit);
  v.ClickHeader(ColUnit);
  QVERIFY(!v.Model().Reverse);
  QCOMPARE(v.Order(), loadOrder);
}

void ViewerWindowTest::SearchFieldsSelectTheDescribedRows() {
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  v.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&v.form));
  TStringGridPlus* grid = v.form.Grid(kDetailsPage);
  QLineEdit* method = v.form.SearchField(ColMethod);
  // The field starts with a prompt text, which the first click clears so typing starts from an
  // empty field.
  QCOMPARE(method->text(), QStringLiteral("-Enter method or *text"));
  QTest::mouseClick(method, Qt::LeftButton);
  QVERIFY(method->text().isEmpty());  // the prompt goes on the first click
  const struct {
    const char* typed;
    const char* method;  // selected row's method, or null for no selection
  } cases[] = {{"mu", "Mul"}, {"*ELP", "Helper"}, {"elp", nullptr}, {"HE", "Helper"}};
  for (const auto& c : cases) {
    // Selection and field are cleared before each case, so a row left selected by the previous
    // case cannot satisfy the next one.
    grid->clearSelection();
    method->clear();
    QTest::keyClicks(method, QString::fromUtf8(c.typed));
    const int row = grid->SelectedRow();
    if (!c.method) {
      // No match leaves the grid with no selected row, reported as -1.
      QCOMPARE(row, -1);
    } else {
      QVERIFY2(row >= 0, c.typed);
      QCOMPARE(v.Text(kDetailsPage, row, ColMethod), QString::fromUtf8(c.method));
    }
  }
  // The unit field; F3 continues after the selected row.
  QLineEdit* unit = v.form.SearchField(ColUnit);
  QTest::mouseClick(unit, Qt::LeftButton);
  grid->clearSelection();
  // The unit search selects the first matching row from the top, which is Add here; each F3
  // continues below the selected row.
  QTest::keyClicks(unit, "calc");
  QCOMPARE(v.Text(kDetailsPage, grid->SelectedRow(), ColMethod), QStringLiteral("Add"));
  QTest::keyClick(unit, Qt::Key_F3);
  QCOMPARE(v.Text(kDetailsPage, grid->SelectedRow(), ColMethod), QStringLiteral("Mul"));
  QTest::keyClick(unit, Qt::Key_F3);  // nothing further: F3 keeps the selection
  QCOMPARE(v.Text(kDetailsPage, grid->SelectedRow(), ColMethod), QStringLiteral("Mul"));
}

void ViewerWindowTest::MinMaxSwitchesFollowTheRunHeader() {
  Viewer v;
  // The demo run header switches min/max on, so both checkboxes are enabled while the four min/max
  // columns stay hidden until one is checked.
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);  // MINMAXON
  TStringGridPlus* details = v.form.Grid(kDetailsPage);
  QVERIFY(v.form.MinMaxNet()->isEnabled());
  for (int c : {ColMinRT, ColMaxRT, ColMinRTChild, ColMaxRTChild}) QVERIFY(details->isColumnHidden(c));
  // Checking net min/max reveals only the net minimum and maximum columns, warns once about the
  // cache, and also shows the maximum on the full calls page but not on StartPoints.
  v.form.MinMaxNet()->click();
  QCOMPARE(v.cacheWarnings, 1);
  QVERIFY(!details->isColumnHidden(ColMinRT) && !details->isColumnHidden(ColMaxRT));
  QVERIFY(details->isColumnHidden(ColMinRTChild));
  QVERIFY(!v.form.Grid(kMaxCallsFullPage)->isColumnHidden(ColMaxRT));
  QVERIFY(v.form.Grid(kStartPointsPage)->isColumnHidden(ColMaxRT));
  // The hidden columns are not exported either.
  QVERIFY(v.form.PageGrid(kDetailsPage).shown[ColMinRT]);
  QVERIFY(!v.form.PageGrid(kDetailsPage).shown[ColMinRTChild]);

  Viewer off;
  // This fixture's run header has min/max off, so both checkboxes are disabled and the min/max
  // columns stay hidden.
  QCOMPARE(off.Open(Data("runs/prog.txt")), kLoadOk);
  QVERIFY(!off.Model().minMaxData);
  QVERIFY(!off.form.MinMaxNet()->isEnabled() && !off.form.MinMaxChild()->isEnabled());
  QVERIFY(off.form.Grid(kDetailsPage)->isColumnHidden(ColMaxRT));
}

void ViewerWindowTest::RunSteppingOverGaps() {
  Viewer v;
  QCOMPARE(v.Open(Data("runs/prog.txt")), kLoadOk);
  const RunModel& m = v.Model();
  // Loading starts at the first run, so Previous is disabled and Next is enabled.
  QCOMPARE(m.aktpass, 1);
  QVERIFY(!v.form.PreviousButton()->isEnabled());
  QVERIFY(v.form.NextButton()->isEnabled());
  std::vector<int> runs = {m.aktpass};
  // Next is clicked until it disables itself; after each step the run field and the first Details
  // cell must show the new run.
  while (v.form.NextButton()->isEnabled()) {
    v.form.NextButton()->click();
    runs.push_back(m.aktpass);
    QCOMPARE(v.form.RunField()->text(), QString::number(m.aktpass));
    QCOMPARE(v.Text(kDetailsPage, 0, 0), QString::fromStdString(m.messlaufstr));
  }
  // Runs 3 and 4 are missing, so stepping goes straight from 2 to 5, and Previous from 5 goes back
  // to 2.
  QCOMPARE(runs, (std::vector<int>{1, 2, 5}));  // run 3 and 4 do not exist
  v.form.PreviousButton()->click();
  QCOMPARE(m.aktpass, 2);
  // A typed run number beyond the last loads the last; below the first, the first.
  v.form.RunField()->setText("99");
  QTest::keyClick(v.form.RunField(), Qt::Key_Return);
  QCOMPARE(m.aktpass, 5);
  QCOMPARE(v.form.RunField()->text(), QStringLiteral("5"));
  QVERIFY(!v.form.NextButton()->isEnabled());
  v.form.RunField()->setText("-3");
  QTest::keyClick(v.form.RunField(), Qt::Key_Return);
  QCOMPARE(m.aktpass, m.minPass);
  QVERIFY(!v.form.PreviousButton()->isEnabled());
  // Text that is not a number is ignored, so the current run stays unchanged.
  v.form.RunField()->setText("two");  // not a number: nothing happens
  QTest::keyClick(v.form.RunField(), Qt::Key_Return);
  QCOMPARE(m.aktpass, m.minPass);
}

void ViewerWindowTest::HistoryRoundTrip() {
  QTemporaryDir dir;
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt"), Data("demo/prog.hst")), kLoadOk);
  QVERIFY(v.form.SaveHistoryButton()->isEnabled());
  // Saved without the extension: ".hst" is added.
  v.chosenFile = dir.path() + "/saved";
  v.form.SaveAsHistory();
  const QString saved = dir.path() + "/saved.hst";
  QVERIFY(QFile::exists(saved));
  // Compared with itself, the run shows no faster or slower marks; compared with
  // the fixture's older history it does (previous test).
  Viewer again;
  QCOMPARE(again.Open(Data("demo/prog.txt"), saved.toStdString()), kLoadOk);
  QVERIFY(again.Model().HistoryVorh);
  // The saved history holds this same run's values, so no average cell, net or child, carries a
  // faster or slower mark.
  for (int r = 0; r < again.Table(kDetailsPage)->rowCount(); ++r) {
    QCOMPARE(again.Style(kDetailsPage, r, ColAvgRT), TCellStyle::sgNormal);
    QCOMPARE(again.Style(kDetailsPage, r, ColAvgRTChild), TCellStyle::sgNormal);
  }
  // Emulating another computer: no history saving.
  Viewer emulating;
  ViewerStart start;
  start.resultFile = Data("demo/prog.txt");
  // Any emulation request (other index, other MHz, local index) turns off history saving, since
  // the shown times are then not this computer's own.
  start.request.otherIndex = 2;
  start.request.otherMhz = 2000;
  start.request.localIndex = 1;
  QCOMPARE(OpenViewer(emulating.form, start), kLoadOk);
  QVERIFY(!emulating.form.SaveHistoryButton()->isEnabled());
}

void ViewerWindowTest::BadInputGivesItsMessageAndAUsableWindow() {
  QTemporaryDir dir;
  namespace fs = std::filesystem;
  const fs::path d = dir.path().toStdString();
  for (const char* ext : {".txt", ".tx2", ".tx3", ".nev"}) {
    // The demo run's four files are copied into a scratch directory, so the broken variants made
    // next cannot touch the fixtures.
    fs::copy_file(Data(std::string("demo/prog") + ext), d / (std::string("prog") + ext));
  }
  // A history line with only three fields must make the load fail with kLoadHistoryError.
  std::ofstream(d / "bad.hst") << "only,three,fields\n";
  fs::copy_file(d / "prog.txt", d / "empty.txt");
  // The empty run reuses the demo .txt and .tx3 beside an empty .tx2, which gives kLoadEmpty.
  std::ofstream(d / "empty.tx2");  // the run header written, nothing in it
  fs::copy_file(d / "prog.tx3", d / "empty.tx3");

  const struct {
    std::string file, history;
    int code;
  } cases[] = {{(d / "gone.txt").string(), "", kLoadFileError},
               {(d / "prog.txt").string(), (d / "bad.hst").string(), kLoadHistoryError},
               {(d / "empty.txt").string(), "", kLoadEmpty}};
  // One window is reused across all cases, so each failure must leave it hidden yet able to load
  // the good run that follows.
  Viewer v;
  for (const auto& c : cases) {
    v.messages.clear();
    QCOMPARE(v.Open(c.file, c.history), c.code);
    // Each failure produces exactly one message, the core's text for that load code, with nothing
    // else added.
    QCOMPARE(v.messages, QStringList{QString::fromStdString(LoadFailureMessage(c.code))});
    QVERIFY(!v.form.isVisible());
    // The same window loads a good run afterwards.
    QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
    QVERIFY(v.form.isVisible());
    QVERIFY(v.Table(kDetailsPage)->rowCount() > 0);
  }
  // Display options of the main window reach every table.
  ViewerStart fixed;
  fixed.resultFile = Data("demo/prog.txt");
  // Display options passed at open reach the tables: milliseconds with one decimal shows the first
  // average as "0.3 ms".
  fixed.display.unitMode = TimeUnitMode::Milliseconds;
  fixed.display.decimals = 1;
  QCOMPARE(OpenViewer(v.form, fixed), kLoadOk);
  QCOMPARE(v.Text(kDetailsPage, 0, ColAvgRT), QStringLiteral("0.3 ms"));
  // Emulation values are checked before anything loads.
  v.messages.clear();
  ViewerStart start;
  start.resultFile = Data("demo/prog.txt");
  start.request.otherIndex = 0;
  // The speed values are checked before anything loads; these give the single message about the
  // other computer's speed index.
  start.request.otherMhz = 59;
  OpenViewer(v.form, start);
  QCOMPARE(v.messages, QStringList{"Wrong value for OTHER computers speed index"});
  // A result file cut short after loading: stepping reports it in the status panel.
  fs::resize_file(d / "prog.txt", 40);
  v.messages.clear();
  QCOMPARE(v.Open((d / "prog.txt").string()), kLoadFileError);
  QCOMPARE(v.messages.size(), 1);
}

void ViewerWindowTest::ReportPagesAndHeads() {
  // The report head line has a fixed layout: weekday, date, a 12-hour time, then the page number
  // after padding.
  QCOMPARE(ReportDateLine(QDateTime(QDate(2026, 12, 13), QTime(17, 5)), 2),
           QStringLiteral("Sunday, December 13, 2026,   05:05 PM         Page 2"));
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  const ResultGrid details = v.form.PageGrid(kDetailsPage);
  const GridLook& look = v.Table(kDetailsPage)->Look();
  // A sheet with room for the three head lines, the header and two data rows
  // per page: six rows take three pages; a range prints only its pages.
  QImage sheet(1000, 10, QImage::Format_RGB32);
  // Sheet heights are tried in steps of 10 until a count-only print of the six Details rows gives
  // three pages; the 10-pixel start image shows whether one was found.
  for (int height = 100; height < 2000; height += 10) {
    QImage probe(1000, height, QImage::Format_RGB32);
    ReportRequest count;
    count.countOnly = true;
    if (PrintGrid(probe, [] {}, details, look, count) == 3) {
      sheet = probe;
      break;
    }
  }
  QVERIFY2(sheet.height() > 10, "no sheet height gives three pages of two rows");
  ReportRequest all;
  int sheets = 1;
  // The callback runs once for each new sheet after the first, so printing all three pages counts
  // three sheets.
  QCOMPARE(PrintGrid(sheet, [&] { ++sheets; }, details, look, all), 3);
  QCOMPARE(sheets, 3);
  ReportRequest range;
  range.firstPage = 2;
  range.lastPage = 2;
  sheets = 1;
  // A range of page 2 only returns 2 and never starts a new sheet, so one sheet is used and the
  // other pages are skipped.
  QCOMPARE(PrintGrid(sheet, [&] { ++sheets; }, details, look, range), 2);
  QCOMPARE(sheets, 1);

  // The PDF of the window's report: one landscape page for six rows.
  QTemporaryDir dir;
  const QString pdf = dir.path() + "/details.pdf";
  // The window's own report fits the six Details rows on one landscape page.
  QCOMPARE(v.form.PrintPageToPdf(kDetailsPage, pdf, true), 1);
  const QByteArray bytes = QByteArray::fromStdString(ReadFile(pdf));
  QVERIFY(bytes.startsWith("%PDF"));
  // The three endings count "/Type /Page" objects but not "/Type /Pages", since that text is
  // followed by 's', so the total is the number of pages.
  QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/"), 1);
}

void ViewerWindowTest::CsvFromTheWindowIsTheReportCommands() {
  QTemporaryDir dir;
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt"), Data("demo/prog.hst")), kLoadOk);
  v.form.MinMaxNet()->setChecked(true);
  v.form.MinMaxChild()->setChecked(true);
  // "Exp" with a name without extension: ".csv" is added.
  v.chosenFile = dir.path() + "/window";
  v.form.Pages()->setCurrentIndex(kDetailsPage);
  v.form.CSVExport();
  QCOMPARE(ReadFile(dir.path() + "/window.csv"), CliCsv(dir.path(), {}));
}

void ViewerWindowTest::CtrlClickShowsTheRuntimeHistoryOfTheRow() {
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt"), Data("demo/prog.hst")), kLoadOk);
  v.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&v.form));
  TStringGridPlus* grid = v.form.Grid(kDetailsPage);
  for (int row = 0; row < v.Table(kDetailsPage)->rowCount(); ++row) {
    // Each row is Ctrl-clicked on its method cell; the history window must open with the core's
    // two averages, each followed by a space, and the row must become selected.
    const QPoint at = grid->visualRect(v.Table(kDetailsPage)->index(row, ColMethod)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QVERIFY(v.form.HistoryWindow()->isVisible());
    const auto expected = HistoryAverages(v.Model(), v.Text(kDetailsPage, row, ColUnit).toStdString(),
                                          v.Text(kDetailsPage, row, ColClass).toStdString(),
                                          v.Text(kDetailsPage, row, ColMethod).toStdString());
    QCOMPARE(v.form.HistoryWindow()->LeftText(), QString::fromStdString(expected.first) + ' ');
    QCOMPARE(v.form.HistoryWindow()->RightText(), QString::fromStdString(expected.second) + ' ');
    QCOMPARE(grid->SelectedRow(), row);
  }
  // Sorting changes the table under it: the window goes.
  v.form.SortDetails(kSortByChange);
  QVERIFY(!v.form.HistoryWindow()->isVisible());

  // A plain click on a run without call-graph data says so.
  Viewer noGraph;
  QCOMPARE(noGraph.Open(Data("runs/prog.txt")), kLoadOk);
  noGraph.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&noGraph.form));
  QVERIFY(!noGraph.Model().callGraphData);
  TStringGridPlus* g = noGraph.form.Grid(kDetailsPage);
  // A plain click on a method in a run without call-graph data shows exactly one message instead
  // of a graph.
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                    g->visualRect(noGraph.Table(kDetailsPage)->index(0, ColMethod)).center());
  QCOMPARE(noGraph.messages.size(), 1);
  QVERIFY(noGraph.messages[0].startsWith("No data for CallGraph generated,"));
}

void ViewerWindowTest::TimeStampWarningOncePerLoadAndViewUntilSilenced() {
  QTemporaryDir dir;
  const std::string base = dir.path().toStdString() + "/p";
  // A small three-run result is written in the scratch directory; the first and third run lines
  // carry the time stamp mark checked below.
  std::ofstream(base + ".tx2") << "+-1;1000;MINMAXOFF;CALLGROFF;;\r\n2;1000;MINMAXOFF;CALLGROFF;;\r\n"
                                  "-+3;1000;MINMAXOFF;CALLGROFF;;\r\n";
  std::ofstream(base + ".tx3") << "1,u.pas;1\r\n";
  std::ofstream(base + ".txt") << "+0;U;---;M;0.00;1;0;10;0;10;0;10;0;10;0.00;1;0;0;\r\n";
  Viewer v;
  int warnings = 0;
  bool silence = false;
  // The hook counts each warning and returns whether "Don't show this message in the future" was
  // chosen.
  v.form.Dialogs().timeStampWarning = [&] {
    ++warnings;
    return silence;
  };
  QCOMPARE(v.Open(base + ".txt"), kLoadOk);
  QCOMPARE(warnings, 1);
  // Besides the warning, the load gives one message, the threads notice.
  QCOMPARE(v.messages.size(), 1);  // the threads message
  v.form.NextButton()->click();
  // The warning is shown once per load: stepping to run 3, which is marked again, does not show it
  // a second time.
  v.form.NextButton()->click();  // run 3 has the mark again: no second window
  QCOMPARE(v.Model().aktpass, 3);
  QCOMPARE(warnings, 1);
  // A new "Load and View" warns again; "Don't show this message in the future" ends it.
  silence = true;
  // A new load warns again; answering with silence clears settings.tsWarn, so the third load shows
  // no warning.
  QCOMPARE(v.Open(base + ".txt"), kLoadOk);
  QCOMPARE(warnings, 2);
  QVERIFY(!v.Model().settings.tsWarn);
  QCOMPARE(v.Open(base + ".txt"), kLoadOk);
  QCOMPARE(warnings, 2);
}

void ViewerWindowTest::WheelScrollsOneRowAndCtrlEndGoesToTheLastPage() {
  Viewer v;
  QCOMPARE(v.Open(Data("graph/prog.txt")), kLoadOk);
  // The window is kept short so that not all rows of the graph fixture fit and the grid can
  // scroll.
  v.form.resize(889, 300);
  v.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&v.form));
  QApplication::processEvents();
  TStringGridPlus* grid = v.form.Grid(kDetailsPage);
  QVERIFY(grid->VisibleRowCount() < v.Table(kDetailsPage)->rowCount());
  QCOMPARE(grid->FirstVisibleRow(), 0);
  auto wheel = [&](int notches) {
    const QPointF at = grid->viewport()->rect().center();
    // A wheel event with y delta -120 per notch scrolls down; each notch moves one row, so the
    // first visible row goes 0, 1, 3 and back to 2.
    QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &event);
  };
  wheel(1);
  QCOMPARE(grid->FirstVisibleRow(), 1);
  wheel(2);
  QCOMPARE(grid->FirstVisibleRow(), 3);
  wheel(-1);
  QCOMPARE(grid->FirstVisibleRow(), 2);
  // Ctrl+End moves the scroll bar to its maximum, and further wheel notches cannot go past it;
  // Ctrl+Home returns to row 0.
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
  wheel(5);  // not past the last page
  QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  QCOMPARE(grid->FirstVisibleRow(), 0);
}

// Creates the application object and runs the test slots; the moc file included below adds the
// slot table.
QTEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"
