/*
 * Exercises the window that marks routines of a procedure list file as activation methods. Each
 * list line holds a number, unit-class.method, a source path and a line, and a leading + marks a
 * chosen routine. The form shows units, classes and methods in a lazily filled tree and the chosen
 * ones in a grid, and it rewrites only the + marks on save. The helpers read the tree by row
 * texts, select methods as a click would, and open the form on a list written into a scratch
 * directory. The last two tests drive the main window on a demo project.
 */
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <map>
#include <sys/stat.h>

#include "shell/act_form.h"
#include "shell/log_model.h"
#include "shell/log_window.h"
#include "viewer/ui/browser_tree_model.h"
#include "viewer/ui/string_grid_plus.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;
using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

namespace {

// A routine without class, two units that differ in case only, two classes.
const std::string kList =
    "1,Mevlor-Application.Process/HandleMessages;/out/Mevlor.pas;357\r\n"
    "12,Unit1-Proc;C:\\x\\unit1.pas;40\r\n"
    "+3,Unit1-TForm1.Button1Click;/src/unit1.pas;55\r\n"
    "4,unit1-TForm1.FormCreate;/src/unit1.pas;70\r\n"
    "5,Unit1-TAbout.Show;/src/unit1.pas;90\r\n"
    "6,Zeta-Run;/src/zeta.pas;9\r\n";

// Collects column 0 of every child of parent, which is the whole top level when parent is invalid.
QStringList Texts(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
  QStringList texts;
  for (int r = 0; r < model.rowCount(parent); ++r) texts << model.index(r, 0, parent).data().toString();
  return texts;
}

// Walks path one level per entry by exact text match, starting at the top level. The first name
// not found gives an invalid index, and rows below a unit exist only once it is expanded.
QModelIndex Find(const QAbstractItemModel& model, const QStringList& path) {
  QModelIndex at;
  for (const QString& text : path) {
    const QStringList here = Texts(model, at);
    const int row = here.indexOf(text);
    if (row < 0) return {};
    at = model.index(row, 0, at);
  }
  return at;
}

// Chooses a method in the tree as a click does, opening its unit first.
void Pick(TActForm& form, const QStringList& path) {
  // The unit is expanded before the method is looked up, because units fill their rows only on
  // expanding.
  const QModelIndex unit = Find(*form.TreeModel(), {path.first()});
  form.Tree()->expand(unit);
  const QModelIndex method = Find(*form.TreeModel(), path);
  // QVERIFY2 returns from this void helper on failure and names the path that was not found.
  QVERIFY2(method.isValid(), qPrintable(path.join('/')));
  form.Tree()->setCurrentIndex(method);
}

// Reads a grid row's four cells: marker, unit, class and method.
QStringList RowTexts(const TActForm& form, int row) {
  QStringList cells;
  for (int c = 0; c < 4; ++c) cells << QString::fromStdString(form.Chosen().CellText(row, c));
  return cells;
}

// Writes text as proflst.asc in a fresh scratch directory, attaches the scratch settings store,
// then opens the form on the file. scratch is declared first so it exists before list is built
// from its directory.
struct Editor {
  test::Scratch scratch;
  std::string list;
  TActForm form;
  explicit Editor(const std::string& text) : list(scratch.Dir() + "/proflst.asc") {
    WriteFile(list, text);
    form.UseSettings(&scratch.Store());
    form.Open(list, nullptr);
  }
};

}  // namespace

// Unit1 and unit1 merge into one node whose rows stay empty until it is expanded, though
// hasChildren already reports them, and collapsing drops the rows again. Expand all fills every
// unit and flips the button text, and a second click empties them all.
void ActFormTest::treeFillsUnitsOnExpanding() {
  Editor e(kList);
  QAbstractItemModelTester tester(e.form.TreeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  const auto& model = *e.form.TreeModel();
  QCOMPARE(e.form.windowTitle(), QString("Zantrovel - Definition of activation methods"));
  // Units differing in case share a node; nothing below them is made yet.
  QCOMPARE(Texts(model), QStringList({"Mevlor", "Unit1", "Zeta"}));
  const QModelIndex unit1 = model.index(1, 0);
  QVERIFY(model.hasChildren(unit1));
  QCOMPARE(model.rowCount(unit1), 0);
  e.form.Tree()->expand(unit1);
  // The routine without class sits right under its unit, before the classes.
  QCOMPARE(Texts(model, unit1), QStringList({"Proc", "TAbout", "TForm1"}));
  QCOMPARE(Texts(model, Find(model, {"Unit1", "TForm1"})), QStringList({"Button1Click", "FormCreate"}));
  QCOMPARE(model.rowCount(model.index(2, 0)), 0);
  e.form.Tree()->collapse(unit1);
  QCOMPARE(model.rowCount(unit1), 0);
  QVERIFY(model.hasChildren(unit1));

  QPushButton* expand = e.form.Button("ExpandBut");
  QCOMPARE(expand->text(), QString("Expand all"));
  expand->click();
  QCOMPARE(expand->text(), QString("Collapse all"));
  QCOMPARE(Texts(model, model.index(2, 0)), QStringList({"Run"}));
  QVERIFY(e.form.Tree()->isExpanded(model.index(0, 0)));
  expand->click();
  QCOMPARE(expand->text(), QString("Expand all"));
  for (int r = 0; r < model.rowCount(); ++r) QCOMPARE(model.rowCount(model.index(r, 0)), 0);

  // Only methods can be chosen.
  QVERIFY(!(model.flags(unit1) & Qt::ItemIsSelectable));
  e.form.Tree()->expand(unit1);
  QVERIFY(!(model.flags(Find(model, {"Unit1", "TForm1"})) & Qt::ItemIsSelectable));
  QVERIFY(model.flags(Find(model, {"Unit1", "Proc"})) & Qt::ItemIsSelectable);
}

void ActFormTest::addRemoveAndSaveWriteOnlyTheMarks() {
  Editor e(kList);
  QAbstractItemModelTester tester(e.form.Grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  QPushButton* add = e.form.Button("AddBut");
  QPushButton* remove = e.form.Button("DeleteBut");
  QPushButton* save = e.form.Button("SaveBut");
  QPushButton* removeAll = e.form.Button("DelAllBut");
  // The grid starts with 32 rows, and the +3 line of kList is the one entry chosen at start.
  QCOMPARE(e.form.Grid()->model()->rowCount(), 32);
  QCOMPARE(e.form.Chosen().Count(), 1);
  QCOMPARE(RowTexts(e.form, 0), QStringList({"", "Unit1", "TForm1", "Button1Click"}));
  QVERIFY(!save->isEnabled());
  QVERIFY(removeAll->isEnabled());

  // A method already chosen cannot be added again, whatever its case.
  Pick(e.form, {"Unit1", "TForm1", "Button1Click"});
  QVERIFY(!add->isEnabled());
  // A routine without a class shows --- in the class column. Once it is added, Add turns off and
  // Save turns on.
  Pick(e.form, {"Unit1", "Proc"});
  QVERIFY(add->isEnabled());
  add->click();
  QCOMPARE(RowTexts(e.form, 1), QStringList({"", "Unit1", "---", "Proc"}));
  QVERIFY(!add->isEnabled());
  QVERIFY(save->isEnabled());
  Pick(e.form, {"Zeta", "Run"});
  add->click();
  QCOMPARE(e.form.Chosen().Count(), 3);

  // The row chosen for removal carries the marker; rows past the entries choose nothing.
  e.form.ChooseRow(5);
  QVERIFY(!remove->isEnabled());
  ui::TStringGridPlus* grid = e.form.Grid();
  // Clicking a cell of row 0 selects that entry and puts >> in its marker cell. Removing it moves
  // Proc up to row 0.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 2)).center());
  QCOMPARE(RowTexts(e.form, 0).first(), QString(">>"));
  QVERIFY(remove->isEnabled());
  remove->click();
  QCOMPARE(RowTexts(e.form, 0), QStringList({"", "Unit1", "---", "Proc"}));
  QCOMPARE(e.form.Chosen().Count(), 2);
  QVERIFY(!remove->isEnabled());
  // Saving changes only the leading + marks: Proc and Run gain one and Button1Click loses its own.
  // Every other byte stays as it was, including the unit1 case and backslash paths.
  save->click();
  QVERIFY(!save->isEnabled());
  QCOMPARE(ReadFile(e.list),
           std::string("1,Mevlor-Application.Process/HandleMessages;/out/Mevlor.pas;357\r\n"
                       "+12,Unit1-Proc;C:\\x\\unit1.pas;40\r\n"
                       "3,Unit1-TForm1.Button1Click;/src/unit1.pas;55\r\n"
                       "4,unit1-TForm1.FormCreate;/src/unit1.pas;70\r\n"
                       "5,Unit1-TAbout.Show;/src/unit1.pas;90\r\n"
                       "+6,Zeta-Run;/src/zeta.pas;9\r\n"));
  // Written in one piece: no temporary or backup is left beside it.
  for (const auto& entry : fs::directory_iterator(e.scratch.Dir()))
    QVERIFY(!entry.path().filename().string().starts_with("proflst.asc") || entry.path() == e.list);
  // Saved: closing asks nothing and takes the tree, grid and table away.
  e.form.Button("CloseBut")->click();
  QVERIFY(e.scratch.boxes.isEmpty());
  QVERIFY(!e.form.isVisible());
  QCOMPARE(e.form.TreeModel()->rowCount(), 0);
  QCOMPARE(e.form.Chosen().Count(), 0);
  // Closing stores the window and pane widths in the settings.
  QVERIFY(e.scratch.Store().ReadOptionalInteger("ACTWIDTH").has_value());
  QVERIFY(e.scratch.Store().ReadOptionalInteger("ACTPANWIDTH").has_value());
}

// DelAllBut clears every choice and then disables itself. With kAnswerNo each close is refused,
// first with the message for nothing chosen, then, after an unsaved Add, with the message for
// unsaved changes.
void ActFormTest::closingAsksUnlessSaved() {
  Editor e(kList);
  e.scratch.answer = kAnswerNo;
  e.form.Button("DelAllBut")->click();
  QCOMPARE(e.form.Chosen().Count(), 0);
  QVERIFY(!e.form.Button("DelAllBut")->isEnabled());
  // Nothing chosen: MB1; the answer No keeps the window.
  e.form.close();
  QCOMPARE(e.scratch.boxes, QStringList({"Zantrovel: You did not define activating methods! Do you really want to close?"}));
  QVERIFY(e.form.isVisible());
  Pick(e.form, {"Zeta", "Run"});
  e.form.Button("AddBut")->click();
  e.scratch.boxes.clear();
  e.form.close();
  QCOMPARE(e.scratch.boxes, QStringList({"Zantrovel: You did not save! Do you really want to close?"}));
  QVERIFY(e.form.isVisible());
  // Answering Yes lets the close go through without saving.
  e.scratch.answer = kAnswerYes;
  e.form.close();
  QVERIFY(!e.form.isVisible());
  // Never saved: the file is as it was.
  QCOMPARE(ReadFile(e.list), kList);

  // The placement comes from the settings when the window shows.
  e.scratch.Store().WriteInteger("ACTWIDTH", 700);
  e.scratch.Store().WriteInteger("ACTHEIGHT", 400);
  e.scratch.Store().WriteInteger("ACTPANWIDTH", 180);
  e.form.Open(e.list, nullptr);
  QCOMPARE(e.form.frameGeometry().size(), QSize(700, 400));
  QCOMPARE(e.form.findChild<QSplitter*>("Splitter")->sizes().value(0), 180);
}

void ActFormTest::addStopsAtThirtyTwoAndManyMarksAllShow() {
  std::string list, marked;
  // Builds 40 methods of one class, M01 to M40, zero-padded in both the list and the Pick paths so
  // the names match. marked is the same list with + on every line.
  for (int n = 1; n <= 40; ++n) {
    const std::string line =
        std::to_string(n) + ",Big-TC.M" + (n < 10 ? "0" : "") + std::to_string(n) + ";/b.pas;" + std::to_string(n);
    list += line + "\r\n";
    marked += "+" + line + "\r\n";
  }
  Editor e(list);
  QPushButton* add = e.form.Button("AddBut");
  // The 33rd pick meets the limit of 32: Add is disabled, a direct Add() call adds nothing, and
  // the limit label shows.
  for (int n = 1; n <= 33; ++n) {
    Pick(e.form, {"Big", "TC", QString("M%1").arg(n, 2, 10, QChar('0'))});
    if (n <= 32) {
      QVERIFY(add->isEnabled());
      add->click();
    }
  }
  QCOMPARE(e.form.Chosen().Count(), 32);
  QVERIFY(!add->isEnabled());
  e.form.Add();
  QCOMPARE(e.form.Chosen().Count(), 32);
  QVERIFY(e.form.LimitLabel()->isVisible());
  e.form.Save();
  e.form.close();

  // All 40 marked in the file: the grid grows to show them, and warns.
  WriteFile(e.list, marked);
  e.form.Open(e.list, nullptr);
  QCOMPARE(e.form.Chosen().Count(), 40);
  QCOMPARE(e.form.Grid()->model()->rowCount(), 40);
  QVERIFY(e.form.LimitLabel()->isVisible());
  e.form.Save();
  // Saving writes the existing marks back unchanged, so the file round-trips exactly.
  QCOMPARE(ReadFile(e.list), marked);
}

void ActFormTest::corruptOrReadOnlyListStaysIntact() {
  // The second line lacks the path and line fields. The form reports the error in the grid's first
  // two rows, builds no tree and disables Save and Add, and a direct Save() leaves the file
  // untouched.
  const std::string corrupt = "2,Unit1-TA.B;/a.pas;1\r\n3,Unit1-TA.C\r\n";
  {
    Editor e(corrupt);
    QCOMPARE(RowTexts(e.form, 0).at(1), QString("Error at file access:"));
    QCOMPARE(RowTexts(e.form, 1).at(1), QString::fromStdString(e.list));
    QCOMPARE(e.form.TreeModel()->rowCount(), 0);
    QVERIFY(!e.form.Button("SaveBut")->isEnabled());
    QVERIFY(!e.form.Button("AddBut")->isEnabled());
    e.form.Save();
    QCOMPARE(ReadFile(e.list), corrupt);
    e.form.close();
  }
  Editor e(kList);
  ::chmod(e.list.c_str(), 0444);
  Pick(e.form, {"Zeta", "Run"});
  e.form.Button("AddBut")->click();
  e.form.Button("SaveBut")->click();
  QCOMPARE(e.scratch.boxes, QStringList({"Zantrovel: Error at writing file PROFLST.ASC"}));
  QCOMPARE(ReadFile(e.list), kList);
  // Not saved: closing still asks.
  QVERIFY(e.form.Button("SaveBut")->isEnabled());
  e.scratch.boxes.clear();
  e.form.close();
  QCOMPARE(e.scratch.boxes.size(), 1);
}

// Instrument runs asynchronously and reports its exit status through RunEnded, which WaitFor
// polls. In event mode a successful run opens the editor on the new list and hides the main window
// until the editor closes. Events needs a list and the event option, and AutoBut turns it off
// again.
void ActFormTest::mainWindowHidesWhileTheEditorIsShown() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  auto window = scratch.Window(project);
  window->show();
  window->ClickOption(Option::Thread);
  QPushButton* events = window->Button("Events");
  window->findChild<QRadioButton*>("EventBut")->click();
  // No procedure list yet.
  QVERIFY(!events->isEnabled());
  int status = -1;
  QObject::connect(window.get(), &TZantrovel::RunEnded, [&](int s) { status = s; });
  window->Instrument();
  QVERIFY(test::WaitFor([&] { return status >= 0; }));
  QVERIFY2(status == 0, qPrintable(window->LogForm().Model().Lines().join('\n')));
  // The run in this mode opens the editor on the new list.
  TActForm& editor = window->ActForm();
  QVERIFY(editor.isVisible());
  QVERIFY(!window->isVisible());
  QVERIFY(fs::path(editor.FileName()).filename() == "proflst.asc");
  QVERIFY(editor.TreeModel()->rowCount() >= 5);
  // Nothing is chosen, so closing asks; Yes lets it close and the main window returns.
  scratch.answer = kAnswerYes;
  editor.close();
  QVERIFY(window->isVisible());
  QVERIFY(events->isEnabled());
  events->click();
  QVERIFY(editor.isVisible());
  QVERIFY(!window->isVisible());
  editor.close();
  QVERIFY(window->isVisible());
  window->findChild<QRadioButton*>("AutoBut")->click();
  QVERIFY(!events->isEnabled());
}

// After instrumenting in event mode, profile.ini holds AUTOSTART=2. Two demo routines are chosen
// and saved, and the saved list must carry + on just those two lines.
void ActFormTest::chosenMethodsSwitchMeasurementOn() {
  test::Scratch scratch;
  const std::string project = scratch.CopyDemo();
  const fs::path dir = fs::path(project).parent_path();
  auto window = scratch.Window(project);
  window->show();
  window->ClickOption(Option::Thread);
  window->findChild<QRadioButton*>("EventBut")->click();
  int status = -1;
  QObject::connect(window.get(), &TZantrovel::RunEnded, [&](int s) { status = s; });
  window->Instrument();
  QVERIFY(test::WaitFor([&] { return status >= 0; }));
  QCOMPARE(status, 0);
  QVERIFY(ReadFile((dir / "profile.ini").string()).find("AUTOSTART=2") != std::string::npos);

  // Two routines of the demo's main program switch measurement on.
  TActForm& editor = window->ActForm();
  QVERIFY(editor.isVisible());
  Pick(editor, {"Sorting", "RunSorting"});
  editor.Button("AddBut")->click();
  Pick(editor, {"TextStats", "RunTextStats"});
  editor.Button("AddBut")->click();
  editor.Button("SaveBut")->click();
  editor.Button("CloseBut")->click();
  QVERIFY(scratch.boxes.isEmpty());
  QVERIFY(window->isVisible());
  const QString list = QString::fromStdString(ReadFile((dir / "proflst.asc").string()));
  QStringList marked;
  for (const QString& line : list.split("\r\n"))
    if (line.startsWith('+')) marked << line.section(';', 0, 0).section(',', 1);
  QCOMPARE(marked, QStringList({"Sorting-RunSorting", "TextStats-RunTextStats"}));

  // The demo is then built with the PROFILE define into a units directory and run in place. The
  // test fails if either output contains [exit.
  KV_REQUIRE_FPC();
  fs::create_directories(dir / "units");
  const QString qdir = QString::fromStdString(dir.string());
  const QString build = test::Run("fpc", {"-Mdelphi", "-dPROFILE", "-FUunits", "-Fu.", "Demo.dpr"}, qdir);
  QVERIFY2(!build.contains("[exit"), qPrintable(build));
  const QString ran = test::Run(qdir + "/Demo", {}, qdir);
  QVERIFY2(!ran.contains("[exit"), qPrintable(ran));
  // Calls (field 6) per unit, class and method; routines never measured are missing or 0.
  std::map<QString, long long> calls;
  // Each report line is split on ';'. Fields 1 to 3 form the unit/class/method key and field 5 the
  // call count, and lines with fewer than 7 fields are skipped.
  for (const QString& line : QString::fromStdString(ReadFile((dir / "Demo.txt").string())).split('\n')) {
    const QStringList f = line.trimmed().split(';');
    if (f.size() > 6) calls[f[1] + "/" + f[2] + "/" + f[3]] = f[5].toLongLong();
  }
  // A routine missing from the report counts as 0 calls.
  auto measured = [&](const char* name) { return calls.count(name) ? calls.at(name) : 0; };
  QVERIFY2(calls.size() >= 5, qPrintable(QString::number(calls.size())));
  // Before the first chosen routine runs nothing is measured.
  QCOMPARE(measured("Shapes/---/RunShapes"), 0LL);
  QCOMPARE(measured("Shapes/TCircle/Area"), 0LL);
  QCOMPARE(measured("Demo/---/Banner"), 0LL);
  // The chosen routines and all they call are, with their exact counts.
  QCOMPARE(measured("Sorting/---/RunSorting"), 1LL);
  QCOMPARE(measured("Sorting/---/QuickSort"), 1LL);
  QCOMPARE(measured("TextStats/---/RunTextStats"), 1LL);
  QCOMPARE(measured("TextStats/---/CountWords"), 1LL);
}
