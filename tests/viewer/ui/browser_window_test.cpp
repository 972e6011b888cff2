// The browser windows on the demo run: units at once, a unit's classes and
// methods only when it opens, the never-called methods, and what selecting a
// node hands to the viewer.
#include <QAbstractItemModelTester>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "tests/viewer/ui/load_fixture_run.h"
#include "viewer/ui/browser_window.h"

using namespace kv;
using namespace kv::ui;

namespace {

// The nodes the model holds now, indented by level.
QString Dump(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0) {
  // Goes depth-first over the rows the model holds right now, two spaces per level, so a unit that
  // has not been filled shows no children.
  QString out;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    out += QString(depth * 2, ' ') + index.data().toString() + '\n';
    out += Dump(model, index, depth + 1);
  }
  return out;
}

// Goes one level at a time, matching the exact display text from the first row under the current
// parent and taking the first hit. Any step that finds nothing gives an invalid index.
QModelIndex Find(const QAbstractItemModel& model, const QStringList& path) {
  QModelIndex at;
  for (const QString& text : path) {
    const QModelIndexList found =
        model.match(model.index(0, 0, at), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    if (found.isEmpty()) return {};
    at = found.first();
  }
  return at;
}

void Click(QTreeView* tree, const QModelIndex& index) {
  // Scrolls first so that visualRect gives a visible rectangle whose centre the click can hit.
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

// A window of kind Form with the demo run loaded and its model under the tester.
template <class Form>
struct DemoWindow {
  RunModel run;
  Form form;
  // Members start in declaration order, so form exists when the tester takes its model. In QtTest
  // mode, any inconsistency in the model fails the running test.
  QAbstractItemModelTester tester{form.Model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest};
  DemoWindow() { kv::testing::LoadFixtureRun(run, "demo/prog.txt"); }
  // The window is shown before the run is handed over, as the tests below rely on.
  void Show() {
    form.show();
    form.ShowRun(run);
  }
};

// The fully expanded demo. Helper sits directly under Util because a method outside classes has no
// class level.
const QString kDemoTree =
    "Calc\n  TCalc\n    Add\n    Mul\n"
    "Main\n  TMain\n    Run\n"
    "Mevlor\n  Waiting\n    Functions\n"
    "Util\n  Helper\n  TList\n    Grow\n";

}  // namespace

class BrowserWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void UnitsAtOnceAndAUnitFilledWhenItOpens();
  void ExpandAllAndCollapseAll();
  void NeverCalledTreeRefusesSelection();
  void SelectingANodeNamesItsRow();
  void HidingEmptiesTheTree();
  void PlaceKeptInTheSettings();
  void ProgressSteps_data();
  void ProgressSteps();
};

// After ShowRun, only the units are present. Each unit is unfilled yet reports children, so the
// view offers to expand it. Expanding Util fills only Util, collapsing drops its nodes while
// hasChildren stays true, and expanding again rebuilds them.
void BrowserWindowTest::UnitsAtOnceAndAUnitFilledWhenItOpens() {
  DemoWindow<TPTForm> w;
  RunModel& run = w.run;
  TPTForm& form = w.form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Zantrovel - Browser"));
  QCOMPARE(form.ExpandButton()->text(), QStringLiteral("Expand all"));
  w.Show();
  BrowserTreeModel& model = *form.Model();
  QCOMPARE(Dump(model), QStringLiteral("Calc\nMain\nMevlor\nUtil\n"));
  for (int row = 0; row < model.rowCount(); ++row) {
    QVERIFY(!model.IsFilled(row));
    QVERIFY(model.hasChildren(model.index(row, 0)));
  }
  const QModelIndex util = model.index(3, 0);
  form.Tree()->expand(util);
  QVERIFY(model.IsFilled(3));
  QVERIFY(!model.IsFilled(0) && !model.IsFilled(1) && !model.IsFilled(2));
  QCOMPARE(Dump(model), QStringLiteral("Calc\nMain\nMevlor\nUtil\n  Helper\n  TList\n    Grow\n"));
  // Collapsing drops the unit's nodes; opening it again builds them anew.
  form.Tree()->collapse(util);
  QVERIFY(!model.IsFilled(3));
  QCOMPARE(model.rowCount(util), 0);
  QVERIFY(model.hasChildren(util));
  form.Tree()->expand(util);
  QCOMPARE(model.rowCount(util), 2);
  const QModelIndex grow = Find(model, {"Util", "TList", "Grow"});
  // A node's record number indexes the loaded run directly.
  QCOMPARE(run.Record(model.Node(grow).record).Text(ColMethod), std::string("Grow"));
  QCOMPARE(form.Progress()->value(), form.Progress()->maximum());
}

// The button toggles its text. Expanding fills every unit and opens each class node; collapsing
// leaves only the units, and a second expand fills them all again.
void BrowserWindowTest::ExpandAllAndCollapseAll() {
  DemoWindow<TPTForm> w;
  TPTForm& form = w.form;
  w.Show();
  QTest::mouseClick(form.ExpandButton(), Qt::LeftButton);
  QCOMPARE(form.ExpandButton()->text(), QStringLiteral("Collapse all"));
  QCOMPARE(Dump(*form.Model()), kDemoTree);
  for (const QStringList& path : {QStringList{"Calc"}, QStringList{"Calc", "TCalc"},
                                  QStringList{"Util", "TList"}, QStringList{"Mevlor", "Waiting"}}) {
    QVERIFY2(form.Tree()->isExpanded(Find(*form.Model(), path)), qPrintable(path.join('.')));
  }
  QTest::mouseClick(form.ExpandButton(), Qt::LeftButton);
  QCOMPARE(form.ExpandButton()->text(), QStringLiteral("Expand all"));
  QCOMPARE(Dump(*form.Model()), QStringLiteral("Calc\nMain\nMevlor\nUtil\n"));
  QVERIFY(!form.Tree()->isExpanded(form.Model()->index(0, 0)));
  // And again: the units fill once more.
  QTest::mouseClick(form.ExpandButton(), Qt::LeftButton);
  QCOMPARE(Dump(*form.Model()), kDemoTree);
}

// The never-called window lists Main.Unused and Util.TList.Shrink. The test expects Shrink's
// record number to be run.N + 2. Clicking its nodes selects nothing, and onSelected is never
// called.
void BrowserWindowTest::NeverCalledTreeRefusesSelection() {
  DemoWindow<TPTFormN> w;
  RunModel& run = w.run;
  TPTFormN& form = w.form;
  int selections = 0;
  form.onSelected = [&](const BrowserSelection&) { ++selections; };
  QCOMPARE(form.windowTitle(), QStringLiteral("Zantrovel - Never called functions"));
  w.Show();
  QCOMPARE(Dump(*form.Model()), QStringLiteral("Main\nUtil\n"));
  QTest::mouseClick(form.ExpandButton(), Qt::LeftButton);
  QCOMPARE(Dump(*form.Model()), QStringLiteral("Main\n  Unused\nUtil\n  TList\n    Shrink\n"));
  const QModelIndex shrink = Find(*form.Model(), {"Util", "TList", "Shrink"});
  QCOMPARE(shrink.data().toString(), QStringLiteral("Shrink"));
  QCOMPARE(form.Model()->Node(shrink).record, run.N + 2);
  Click(form.Tree(), shrink);
  Click(form.Tree(), Find(*form.Model(), {"Main", "Unused"}));
  QVERIFY(!form.Tree()->selectionModel()->hasSelection());
  QCOMPARE(selections, 0);
}

// A selection carries upper-case names. Unit and class nodes leave the deeper names empty and give
// record 0. Method nodes give the record of that method. Helper has an empty class.
void BrowserWindowTest::SelectingANodeNamesItsRow() {
  DemoWindow<TPTForm> w;
  RunModel& run = w.run;
  TPTForm& form = w.form;
  std::vector<BrowserSelection> selected;
  form.onSelected = [&](const BrowserSelection& s) { selected.push_back(s); };
  w.Show();
  QTest::mouseClick(form.ExpandButton(), Qt::LeftButton);
  struct Case {
    QStringList path;
    const char *unit, *klass, *method, *recordName;
  };
  const Case cases[] = {
      {{"Calc"}, "CALC", "", "", nullptr},
      {{"Calc", "TCalc"}, "CALC", "TCALC", "", nullptr},
      {{"Calc", "TCalc", "Mul"}, "CALC", "TCALC", "MUL", "Mul"},
      {{"Util", "Helper"}, "UTIL", "", "HELPER", "Helper"},
      {{"Util", "TList", "Grow"}, "UTIL", "TLIST", "GROW", "Grow"},
  };
  for (const Case& c : cases) {
    selected.clear();
    const QModelIndex node = Find(*form.Model(), c.path);
    QVERIFY2(node.isValid(), qPrintable(c.path.join('.')));
    Click(form.Tree(), node);
    QCOMPARE(selected.size(), std::size_t(1));
    const BrowserSelection& s = selected.front();
    QCOMPARE(s.unit, std::string(c.unit));
    QCOMPARE(s.klass, std::string(c.klass));
    QCOMPARE(s.method, std::string(c.method));
    if (c.recordName == nullptr) {
      QCOMPARE(s.record, 0);
    } else {
      QCOMPARE(run.Record(s.record).Text(ColMethod), std::string(c.recordName));
    }
  }
}

// Hiding clears the model and resets the button, so showing again starts from the units alone.
void BrowserWindowTest::HidingEmptiesTheTree() {
  DemoWindow<TPTForm> w;
  TPTForm& form = w.form;
  w.Show();
  QTest::mouseClick(form.ExpandButton(), Qt::LeftButton);
  form.hide();
  QCOMPARE(form.Model()->rowCount(), 0);
  QCOMPARE(form.ExpandButton()->text(), QStringLiteral("Expand all"));
  w.Show();
  QCOMPARE(Dump(*form.Model()), QStringLiteral("Calc\nMain\nMevlor\nUtil\n"));
}

// The browser opens with its frame at the stored BROW* values and writes its frame back when
// hidden. The never-called window uses NEV* keys. With none stored, it keeps its own position and
// size, and on hiding it writes its own keys without touching BROW*.
void BrowserWindowTest::PlaceKeptInTheSettings() {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("settings.ini").toStdString());
  store.WriteInteger("BROWLEFT", 40);
  store.WriteInteger("BROWTOP", 30);
  store.WriteInteger("BROWWIDTH", 300);
  store.WriteInteger("BROWHEIGHT", 400);
  DemoWindow<TPTForm> browser;
  DemoWindow<TPTFormN> neverCalled;
  browser.form.UseSettings(&store);
  neverCalled.form.UseSettings(&store);
  browser.Show();
  QCOMPARE(browser.form.frameGeometry(), QRect(40, 30, 300, 400));
  browser.form.move(70, 80);
  browser.form.resize(250, 350);
  browser.form.hide();
  const QRect outer = browser.form.frameGeometry();
  QCOMPARE(store.ReadInteger("BROWLEFT", 0), outer.x());
  QCOMPARE(store.ReadInteger("BROWTOP", 0), outer.y());
  QCOMPARE(store.ReadInteger("BROWWIDTH", 0), outer.width());
  QCOMPARE(store.ReadInteger("BROWHEIGHT", 0), outer.height());
  // The never-called browser has places of its own; without them it stays.
  neverCalled.form.move(5, 6);
  const QSize client = neverCalled.form.size();
  neverCalled.Show();
  QCOMPARE(neverCalled.form.frameGeometry().topLeft(), QPoint(5, 6));
  QCOMPARE(neverCalled.form.size(), client);
  const QRect shown = neverCalled.form.frameGeometry();
  neverCalled.form.hide();
  QCOMPARE(store.ReadInteger("NEVLEFT", -1), 5);
  QCOMPARE(store.ReadInteger("NEVHEIGHT", -1), shown.height());
  QCOMPARE(store.ReadInteger("BROWLEFT", 0), outer.x());
}

// With width 102 the bar has 100 steps, and fewer items than that give one step each. For 250
// items, every 250/100+1 = 3 items move the bar one step, so 7 items give 2, and the last item
// fills it to 100. Width 0 still gives one step: 5/1+1 = 6 items per step, so 1 item gives 0.
void BrowserWindowTest::ProgressSteps_data() {
  QTest::addColumn<int>("done");
  QTest::addColumn<int>("total");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("position");
  QTest::newRow("few items count one by one") << 3 << 4 << 102 << 4 << 3;
  QTest::newRow("as many items as steps") << 100 << 100 << 102 << 100 << 100;
  QTest::newRow("more items move every total/steps+1") << 7 << 250 << 102 << 100 << 2;
  QTest::newRow("the last short step fills the bar") << 250 << 250 << 102 << 100 << 100;
  QTest::newRow("a bar too narrow still has one step") << 1 << 5 << 0 << 1 << 0;
}

void BrowserWindowTest::ProgressSteps() {
  QFETCH(int, done);
  QFETCH(int, total);
  QFETCH(int, width);
  QFETCH(int, maximum);
  QFETCH(int, position);
  const kv::ui::ProgressSteps at = BrowserProgress(done, total, width);
  QCOMPARE(at.maximum, maximum);
  QCOMPARE(at.position, position);
}

QTEST_MAIN(BrowserWindowTest)
#include "browser_window_test.moc"
