// The call-graph window on the fixture runs: which nodes, lines and labels it
// shows where, Back and Next through its buttons, clicks, the critical path
// beside it, widening, printing, its settings and its texts.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "common/ini_file.h"
#include "common/translate.h"
#include "platform/settings_store.h"
#include "tests/viewer/ui/load_fixture_run.h"
#include "viewer/details_table.h"
#include "viewer/table_search.h"
#include "viewer/ui/call_graph_window.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/string_grid_plus.h"
#include "viewer/ui/view_form.h"

using namespace kv;
using namespace kv::ui;

namespace {

using kv::testing::LoadFixtureRun;
using Span = QPair<int, int>;

// A window over a fixture run, with the critical path's desktop wide enough
// that it stays where it is put.
struct Graph {
  RunModel run;
  CallGraphHistory history;
  std::unique_ptr<TCGForm> form;
  std::vector<std::string> opened;  // "unit.class.method" of each source request

  explicit Graph(const std::string& file, bool cycleMode = false) {
    LoadFixtureRun(run, file, cycleMode);
    form = std::make_unique<TCGForm>(run, history);
    form->Crit()->DeskWidth = 5000;
    form->onOpenSource = [this](const std::string& u, const std::string& c, const std::string& m) {
      opened.push_back(u + "." + c + "." + m);
    };
  }
  int Find(const char* unit, const char* klass, const char* method) const {
    return FindRecord(run, unit, klass, method);
  }
  // Slots of a half whose node is visible.
  QList<int> Slots(bool caller) const {
    QList<int> shown;
    for (int slot = 0; slot < kGraphSlots; ++slot) {
      if (form->Node(caller, slot)->isVisibleTo(form.get())) shown << slot;
    }
    return shown;
  }
  QString Method(bool caller, int slot) const {
    return form->Node(caller, slot)->ShownTexts()[2];
  }
  // Left and right end of the visible bus of a half; (0, 0) when none,
  // (-1, -1) when it has a gap.
  Span BusSpan(bool caller) const {
    int left = 0, right = 0;
    for (const ConnectorLine& segment : form->Bus(caller)) {
      if (!segment.visible) continue;
      if (left == 0) left = segment.rect.left();
      if (right != 0 && segment.rect.left() != right) return {-1, -1};
      right = segment.rect.right();
    }
    return {left, right};
  }
  void Click(bool caller, int slot, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(form->Node(caller, slot), button);
  }
  void ClickMiddle(Qt::MouseButton button) {
    TStringGridPlus* table = form->MiddleTable();
    QTest::mouseClick(table->viewport(), button, {},
                      table->visualRect(table->model()->index(0, ColMethod)).center());
  }
};

// Design places for the node width 81 (no widening).
QRect NodeAt(bool caller, int slot) {
  const int k = TCGForm::SlotColumn(slot);
  if (slot < 7) return {(caller ? 61 : 62) + 96 * k, caller ? 129 : 344, 81, 49};
  return {13 + 96 * k, caller ? 40 : 432, 81, 49};
}

int PdfPages(const QString& file) {
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(pdf.readAll());
  return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

}  // namespace

class CallGraphWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { ProgramTranslator().SetLanguage("English", {}); }
  void NodesAndLinesAsData_data();
  void NodesAndLinesAsData();
  void DesignPlacesAndEdgeTexts();
  void StylesHintsAndPlaceholders();
  void RecursionMarkAndCycleCaptions();
  void BackAndNextThroughTheButtons();
  void ClicksMoveTheGraphOrOpenTheSource();
  void CriticalPathBesideAndFollowing();
  void WideningMovesNodesLabelsAndLines();
  void PlacementFromTheSettingsAndWrittenWhenItGoes();
  void ViewerRowsOpenTheirMethods();
  void PrintsOneLandscapePage();
  void TextsInEveryLanguageFit();
};

void CallGraphWindowTest::NodesAndLinesAsData_data() {
  QTest::addColumn<QString>("unit");
  QTest::addColumn<QString>("klass");
  QTest::addColumn<QString>("method");
  QTest::addColumn<QList<int>>("callerSlots");
  QTest::addColumn<QList<int>>("calleeSlots");
  QTest::addColumn<QString>("overflowAbove");
  // Bus ends: the outermost lines of the shown nodes, (0, 0) for none.
  QTest::addColumn<Span>("callerBus");
  QTest::addColumn<Span>("calleeBus");
  QList<int> all;
  for (int slot = 0; slot < 15; ++slot) all << slot;
  // Sixteen entries: fifteen nodes, from the outer column 0 to 7, and the fold.
  QTest::newRow("16 callers") << "Graph" << "THub" << "Hub" << all << QList<int>{0}
                              << "+ 5 other procedures with 50.000 \u00b5s" << Span(53, 725)
                              << Span(0, 0);
  // Two: left and right of the centre; the bus joins them through the centre.
  QTest::newRow("2 callers") << "Pair" << "---" << "Pair" << QList<int>{1, 2} << QList<int>{}
                             << "" << Span(293, 485) << Span(0, 0);
  QTest::newRow("3 callers") << "Pair" << "---" << "Trio" << QList<int>{0, 1, 2} << QList<int>{}
                             << "" << Span(293, 485) << Span(0, 0);
  // One: the centre, joined to the table by the link alone.
  QTest::newRow("1 caller, 2 callees") << "Self" << "---" << "Again" << QList<int>{0}
                                       << QList<int>{1, 2} << "" << Span(0, 0)
                                       << Span(293, 485);
  QTest::newRow("no callers") << "Chain" << "---" << "Step01" << QList<int>{} << QList<int>{0}
                              << "" << Span(0, 0) << Span(0, 0);
}

void CallGraphWindowTest::NodesAndLinesAsData() {
  QFETCH(QString, unit);
  QFETCH(QString, klass);
  QFETCH(QString, method);
  QFETCH(QList<int>, callerSlots);
  QFETCH(QList<int>, calleeSlots);
  QFETCH(QString, overflowAbove);
  QFETCH(Span, callerBus);
  QFETCH(Span, calleeBus);
  Graph g("graph/prog.txt");
  const int record = g.Find(qPrintable(unit), qPrintable(klass), qPrintable(method));
  QVERIFY(record > 0);
  g.form->Oeffnen(record);
  QCOMPARE(g.form->MessungInGrid(), record);
  QCOMPARE(g.Slots(true), callerSlots);
  QCOMPARE(g.Slots(false), calleeSlots);
  for (bool caller : {true, false}) {
    const QList<int> shown = caller ? callerSlots : calleeSlots;
    for (int slot = 0; slot < kGraphSlots; ++slot) {
      const bool visible = shown.contains(slot);
      QCOMPARE(g.form->CallsLabel(caller, slot)->isVisibleTo(g.form.get()), visible);
      QCOMPARE(g.form->TimeLabel(caller, slot)->isVisibleTo(g.form.get()), visible);
      QCOMPARE(g.form->VerticalLine(caller, slot).visible, visible);
    }
    // The link to the middle table stands exactly when there are nodes.
    QCOMPARE(g.form->BusLink(caller).visible, !shown.isEmpty());
    QCOMPARE(g.form->BusLink(caller).rect.x(), 389);
  }
  QCOMPARE(g.BusSpan(true), callerBus);
  QCOMPARE(g.BusSpan(false), calleeBus);
  QCOMPARE(g.form->Overflow(true)->isVisibleTo(g.form.get()), !overflowAbove.isEmpty());
  if (!overflowAbove.isEmpty()) QCOMPARE(g.form->Overflow(true)->text(), overflowAbove);
  QVERIFY(!g.form->Overflow(false)->isVisibleTo(g.form.get()));

  // The nodes are the core's, slot for slot.
  const CallGraphView view = BuildCallGraph(g.run, record);
  for (bool caller : {true, false}) {
    for (const CallGraphNode& n : (caller ? view.callers : view.callees).nodes) {
      QCOMPARE(g.form->Node(caller, n.slot)->FIndex, n.record);
      QCOMPARE(g.form->Node(caller, n.slot)->Stil(), n.style);
      QCOMPARE(g.form->CallsLabel(caller, n.slot)->text(), QString::fromStdString(n.callsText));
      QCOMPARE(g.form->TimeLabel(caller, n.slot)->text(), QString::fromStdString(n.timeText));
    }
  }
}

void CallGraphWindowTest::DesignPlacesAndEdgeTexts() {
  Graph g("graph/prog.txt");
  g.form->Oeffnen(g.Find("Graph", "THub", "Hub"));
  QCOMPARE(g.form->width(), 789);
  QCOMPARE(g.form->height(), 551);
  QCOMPARE(g.form->windowTitle(), QStringLiteral("Zantrovel - CallGraph"));
  // Slot order: inner row from the centre outwards, then the outer row.
  const QList<int> columns = {3, 2, 4, 1, 5, 0, 6, 3, 4, 2, 5, 1, 6, 0, 7};
  for (int slot = 0; slot < kGraphSlots; ++slot) {
    QCOMPARE(TCGForm::SlotColumn(slot), columns[slot]);
    QCOMPARE(g.form->Node(true, slot)->tag, columns[slot]);
    QCOMPARE(g.form->Node(true, slot)->geometry(), NodeAt(true, slot));
    QCOMPARE(g.form->Node(false, slot)->geometry(), NodeAt(false, slot));
  }
  // The largest caller in the centre of the inner row, the fifteenth at the
  // outer row's right end; the callers are sorted by time.
  QCOMPARE(g.Method(true, 0), QStringLiteral("Caller02"));
  QCOMPARE(g.Method(true, 14), QStringLiteral("Caller16"));
  QCOMPARE(g.form->TimeLabel(true, 0)->text(), QStringLiteral("98.000 \u00b5s"));
  QCOMPARE(g.form->CallsLabel(true, 0)->geometry(), QRect(61 + 96 * 3, 184, 87, 16));
  QCOMPARE(g.form->TimeLabel(true, 14)->geometry(), QRect(10 + 96 * 7, 108, 87, 16));
  QCOMPARE(g.form->CallsLabel(false, 0)->geometry(), QRect(60 + 96 * 3, 304, 87, 16));
  QCOMPARE(g.form->TimeLabel(false, 7)->geometry(), QRect(10 + 96 * 3, 411, 87, 16));
  // Lines under the nodes' centres, reaching the buses at 224 and 296.
  QCOMPARE(g.form->VerticalLine(true, 0).rect, QRect(389, 177, 1, 48));
  QCOMPARE(g.form->VerticalLine(true, 13).rect, QRect(53, 88, 1, 137));
  QCOMPARE(g.form->VerticalLine(false, 0).rect, QRect(389, 296, 1, 49));
  QCOMPARE(g.form->BusLink(true).rect, QRect(389, 225, 1, 14));
  QCOMPARE(g.form->BusLink(false).rect, QRect(389, 282, 1, 14));
  QCOMPARE(g.form->MiddleTable()->geometry(), QRect(13, 240, 789 - 25, 41));
  QCOMPARE(g.form->RecursiveMark()->geometry(), QRect(0, 254, 11, 18));
  QCOMPARE(g.form->PrintButton()->geometry(), QRect(285, 518, 65, 27));
  QCOMPARE(g.form->BackButton()->geometry(), QRect(357, 518, 65, 27));
  QCOMPARE(g.form->NextButton()->geometry(), QRect(429, 518, 65, 27));
  QCOMPARE(g.form->Overflow(true)->geometry(), QRect(485, 10, 281, 16));
  QCOMPARE(g.form->Overflow(false)->geometry(), QRect(500, 512, 274, 16));
  QCOMPARE(g.form->CallsCaption(true)->text(), QStringLiteral("Calls:"));
  QCOMPARE(g.form->TimeCaption(false)->text(), QStringLiteral("Time:"));
  QCOMPARE(g.form->BackButton()->toolTip(), QStringLiteral("Select data from previous view"));
  QStringList fixed;
  for (QLabel* label : g.form->findChildren<QLabel*>()) {
    if (label->parentWidget() == g.form.get() && label->geometry().left() == 5 && label->width() > 100)
      fixed << label->text();
  }
  QCOMPARE(fixed, (QStringList{"Times only contain childtimes below this",
                               "level until the end of the processed path !",
                               "Times contain the runtime of the named",
                               "procedure + childtimes below  this level",
                               "until the end of the processed path !"}));
  // The middle table's hint, and its lack for the "_Rest" row.
  QCOMPARE(g.form->MiddleTable()->toolTip(),
           QStringLiteral("Left-click to show critical path, right-click to open source file in Delphi"));
}

void CallGraphWindowTest::StylesHintsAndPlaceholders() {
  Graph g("graph/prog.txt");
  g.form->SwitchHints(true);
  g.form->Oeffnen(g.Find("Graph", "THub", "Hub"));
  QCOMPARE(g.form->Node(true, 0)->Stil(), TShapeStil::stCaller);
  QCOMPARE(g.form->Node(true, 0)->PenColour(), QColor(0, 255, 0));
  QCOMPARE(g.form->Node(true, 1)->Stil(), TShapeStil::stSlowCaller);
  QCOMPARE(g.form->Node(true, 1)->PenColour(), QColor(0, 128, 0));
  QCOMPARE(g.form->Node(false, 0)->Stil(), TShapeStil::stCalled);
  QCOMPARE(g.form->Node(false, 0)->PenColour(), QColor(0, 0, 255));
  // The callee is not in this run: its placeholder, without a hint.
  QCOMPARE(g.form->Node(false, 0)->ShownTexts(), (QStringList{"-procedure", "not", "loaded"}));
  QCOMPARE(g.form->Node(false, 0)->toolTip(), QString());
  // Column 0 nodes add the right-click line; the others do not.
  QCOMPARE(g.form->Node(true, 0)->toolTip(),
           QStringLiteral("Left click selects times of: \n Graph \n TCaller \n Caller02 "));
  QCOMPARE(g.form->Node(true, 13)->tag, 0);
  QCOMPARE(g.form->Node(true, 13)->toolTip(),
           QStringLiteral("Left click selects times of: \n Graph \n TCaller \n Caller15 \n"
                          "Right click opens source in editor "));
  g.form->SwitchHints(false);
  QCOMPARE(g.form->Node(true, 0)->toolTip(), QString());
  QVERIFY(!g.form->Node(true, 0)->HintEnab());
  // A graph with fewer nodes: the others are back to their quiet styles.
  g.form->CallGraphAnzeigen(g.Find("Pair", "---", "Pair"));
  QCOMPARE(g.form->Node(true, 1)->Stil(), TShapeStil::stCaller);
  QCOMPARE(g.form->Node(true, 0)->Stil(), TShapeStil::stSlowCaller);
  QCOMPARE(g.form->Node(true, 0)->FIndex, 0);
  QCOMPARE(g.form->Node(false, 0)->Stil(), TShapeStil::stSlowCalled);
}

void CallGraphWindowTest::RecursionMarkAndCycleCaptions() {
  Graph g("graph/prog.txt");
  g.form->SwitchHints(true);
  g.form->Oeffnen(g.Find("Self", "---", "Again"));
  QVERIFY(g.form->RecursiveMark()->isVisibleTo(g.form.get()));
  QCOMPARE(g.form->RecursiveMark()->text(), QStringLiteral("R"));
  QCOMPARE(g.form->RecursiveMark()->toolTip(), QStringLiteral("Called recursive"));
  QVERIFY(g.form->Node(true, 0)->Recursive());
  QVERIFY(g.form->Node(true, 0)->toolTip().endsWith(QStringLiteral(" Again (Called recursive) ")));
  QVERIFY(!g.form->Node(false, 2)->Recursive());  // Chain.Step12
  g.form->CallGraphAnzeigen(g.Find("Pair", "---", "Pair"));
  QVERIFY(!g.form->RecursiveMark()->isVisibleTo(g.form.get()));

  Graph cycles("graph/prog.txt", true);
  cycles.form->Oeffnen(cycles.Find("Graph", "THub", "Hub"));
  for (bool caller : {true, false}) {
    QCOMPARE(cycles.form->TimeCaption(caller)->text(), QStringLiteral("Cycles:"));
    QCOMPARE(cycles.form->CallsCaption(caller)->text(), QStringLiteral("Calls:"));
  }
  QCOMPARE(cycles.form->Overflow(true)->text(), QStringLiteral("+ 5 other procedures with 50,000 Cycles"));
}

void CallGraphWindowTest::BackAndNextThroughTheButtons() {
  Graph g("graph/prog.txt");
  const int pair = g.Find("Pair", "---", "Pair");
  const int left = g.Find("Pair", "---", "Left");
  const int right = g.Find("Pair", "---", "Right");
  QPushButton* back = g.form->BackButton();
  QPushButton* next = g.form->NextButton();
  g.form->Oeffnen(pair);
  QVERIFY(!back->isEnabled() && !next->isEnabled());
  g.Click(true, 1);  // Left
  QCOMPARE(g.form->MessungInGrid(), left);
  g.Click(false, 0);  // Left calls Pair
  QCOMPARE(g.form->MessungInGrid(), pair);
  g.Click(true, 2);  // Right
  QCOMPARE(g.form->MessungInGrid(), right);
  QVERIFY(back->isEnabled() && !next->isEnabled());
  // Back walks the methods shown, newest first; Next returns.
  std::vector<int> walked;
  while (back->isEnabled()) {
    QTest::mouseClick(back, Qt::LeftButton);
    walked.push_back(g.form->MessungInGrid());
    QCOMPARE(g.form->MiddleRow()[ColMethod], g.run.Record(walked.back()).Text(ColMethod));
  }
  QCOMPARE(walked, (std::vector<int>{pair, left, pair}));
  QVERIFY(next->isEnabled());
  QTest::mouseClick(next, Qt::LeftButton);
  QTest::mouseClick(next, Qt::LeftButton);
  QCOMPARE(g.form->MessungInGrid(), pair);
  QVERIFY(back->isEnabled() && next->isEnabled());
  // Showing a method keeps the way forward.
  g.Click(true, 1);
  QCOMPARE(g.form->MessungInGrid(), left);
  QVERIFY(next->isEnabled());
  QTest::mouseClick(next, Qt::LeftButton);
  QCOMPARE(g.form->MessungInGrid(), right);
  QVERIFY(!next->isEnabled());
  // A new load empties both.
  g.form->ResetHistory();
  QVERIFY(!back->isEnabled() && !next->isEnabled());
  QCOMPARE(g.history.Current(), 0);
}

void CallGraphWindowTest::ClicksMoveTheGraphOrOpenTheSource() {
  Graph g("graph/prog.txt");
  const int hub = g.Find("Graph", "THub", "Hub");
  g.form->Oeffnen(hub);
  const int caller09 = g.form->Node(true, 7)->FIndex;
  QCOMPARE(g.run.Record(caller09).Text(ColMethod), std::string("Caller09"));
  // Other buttons on a node open its source; the graph stays.
  g.Click(true, 7, Qt::RightButton);
  g.Click(true, 7, Qt::MiddleButton);
  QCOMPARE(g.opened, (std::vector<std::string>(2, "Graph.TCaller.Caller09")));
  QCOMPARE(g.form->MessungInGrid(), hub);
  // The left button moves the graph to the node's method.
  g.Click(true, 7);
  QCOMPARE(g.form->MessungInGrid(), caller09);
  QCOMPARE(g.Slots(true), QList<int>{});
  QCOMPARE(g.Slots(false), QList<int>{0});
  QCOMPARE(g.Method(false, 0), QStringLiteral("Hub"));
  // Right on the middle table: the shown method's source.
  g.ClickMiddle(Qt::RightButton);
  QCOMPARE(g.opened.back(), std::string("Graph.TCaller.Caller09"));
  QCOMPARE(g.opened.size(), 3u);
  // Escape closes the window, and the critical path with it.
  g.form->show();
  g.form->Crit()->show();
  QTest::keyClick(g.form->MiddleTable(), Qt::Key_Escape);
  QVERIFY(!g.form->isVisible());
  QVERIFY(!g.form->Crit()->isVisible());
}

void CallGraphWindowTest::CriticalPathBesideAndFollowing() {
  Graph g("graph/prog.txt");
  const int step03 = g.Find("Chain", "---", "Step03");
  g.form->Oeffnen(step03);
  TCritForm* crit = g.form->Crit();
  QVERIFY(crit->isVisible());
  QCOMPARE(crit->Node(0)->FIndex, step03);
  QCOMPARE(crit->x(), g.form->x() + g.form->width() + 10);
  // A node of the path moves the graph; the path stays.
  QTest::mouseClick(crit->Node(2), Qt::LeftButton);
  const int step05 = g.Find("Chain", "---", "Step05");
  QCOMPARE(g.form->MessungInGrid(), step05);
  QCOMPARE(g.form->MiddleRow()[ColMethod], std::string("Step05"));
  QCOMPARE(crit->Node(0)->FIndex, step03);
  // A node of the graph moves the graph only.
  g.Click(false, 0);
  QCOMPARE(g.form->MessungInGrid(), g.Find("Chain", "---", "Step06"));
  QCOMPARE(crit->Node(0)->FIndex, step03);
  // A left click on the middle table brings the path to the shown method,
  // and the window back to its kept place.
  g.form->move(300, 300);
  g.ClickMiddle(Qt::LeftButton);
  QCOMPARE(crit->Node(0)->FIndex, g.Find("Chain", "---", "Step06"));
  QCOMPARE(g.form->pos(), QPoint(100, 100));
  // Escape in the path's window closes the graph, and the path with it.
  QTest::keyClick(crit, Qt::Key_Escape);
  QVERIFY(!g.form->isVisible());
  QVERIFY(!crit->isVisible());
  // A method that calls nothing: no path.
  g.form->Oeffnen(g.Find("Chain", "---", "Step11"));
  QVERIFY(crit->isVisible());
  g.form->CallGraphAnzeigen(g.Find("Chain", "---", "Step12"));
  g.ClickMiddle(Qt::LeftButton);
  QVERIFY(!crit->isVisible());
}

void CallGraphWindowTest::WideningMovesNodesLabelsAndLines() {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("settings.ini").toStdString());
  Graph g("graph/prog.txt");
  g.form->UseSettings(&store);
  g.form->Oeffnen(g.Find("Graph", "THub", "Hub"));
  QCOMPARE(g.form->NodeWidth(), 81);
  // s = 1100 - (8 * 81 + 130) = 322, d = 40.
  g.form->resize(1100, 551);
  QTRY_COMPARE(g.form->NodeWidth(), 121);
  for (int slot = 0; slot < kGraphSlots; ++slot) {
    const int k = TCGForm::SlotColumn(slot);
    QRect node = NodeAt(true, slot);
    node.setWidth(121);
    node.translate(40 * k, 0);
    QCOMPARE(g.form->Node(true, slot)->geometry(), node);
    QCOMPARE(g.form->CallsLabel(true, slot)->width(), 127);
    // The line stays under the node's centre.
    QCOMPARE(g.form->VerticalLine(true, slot).rect.x(), node.left() + 40 + 20);
  }
  QCOMPARE(g.form->TimeLabel(false, 13)->geometry(), QRect(10, 411, 127, 16));
  QCOMPARE(g.form->BusLink(true).rect.x(), 389 + 3 * 40 + 20);
  QCOMPARE(g.BusSpan(true), qMakePair(53 + 20, 53 + 7 * 136 + 20));
  QCOMPARE(g.form->MiddleTable()->width(), 1100 - 25);
  QCOMPARE(store.ReadInteger("CALLWIDTH", 0), 1100);
  QCOMPARE(store.ReadInteger("CALLLEFT", 0), g.form->x());
  // Within one pixel per column of the new width nothing moves.
  g.form->resize(1110, 551);
  QTRY_COMPARE(g.form->MiddleTable()->width(), 1110 - 25);
  QCOMPARE(g.form->NodeWidth(), 121);
  QCOMPARE(store.ReadInteger("CALLWIDTH", 0), 1100);
  // Narrower: measured against the widened nodes, s = 900 - 1098, d = -24.
  g.form->resize(900, 551);
  QTRY_COMPARE(g.form->NodeWidth(), 97);
  QCOMPARE(g.form->Node(true, 14)->geometry(), QRect(13 + 7 * 112, 40, 97, 49));
  // The graph drawn again is the same method, not a new history entry.
  QCOMPARE(g.Slots(true).size(), 15);
  QVERIFY(!g.form->BackButton()->isEnabled());
}

void CallGraphWindowTest::PlacementFromTheSettingsAndWrittenWhenItGoes() {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("settings.ini").toStdString());
  store.WriteInteger("VIEWLEFT", 40);
  store.WriteInteger("VIEWTOP", 30);
  store.WriteInteger("CALLLEFT", 0);  // 0: not kept
  Graph g("graph/prog.txt");
  g.form->UseSettings(&store);
  g.form->Oeffnen(g.Find("Chain", "---", "Step11"));
  QCOMPARE(g.form->pos(), QPoint(40, 30));
  QCOMPARE(g.form->width(), 789);
  QCOMPARE(g.form->Crit()->x(), 40 + 789 + 10);
  g.form->move(70, 80);
  g.form->close();
  QCOMPARE(store.ReadInteger("CALLLEFT", 0), 70);
  QCOMPARE(store.ReadInteger("CALLTOP", 0), 80);
  QCOMPARE(store.ReadInteger("CALLWIDTH", 0), 789);
  // Opened again where it was closed.
  store.WriteInteger("CALLWIDTH", 790);
  g.form->Oeffnen(g.Find("Chain", "---", "Step11"));
  QCOMPARE(g.form->pos(), QPoint(70, 80));
  QCOMPARE(g.form->width(), 790);
  // Hidden with the viewer: kept as well.
  g.form->move(90, 95);
  g.form->hide();
  QCOMPARE(store.ReadInteger("CALLLEFT", 0), 90);
  QCOMPARE(store.ReadInteger("CALLTOP", 0), 95);
}

void CallGraphWindowTest::ViewerRowsOpenTheirMethods() {
  TViewForm viewer;
  viewer.Dialogs().message = [](const QString&, const QString&) { QFAIL("no message expected"); };
  viewer.Dialogs().timeStampWarning = [] { return false; };
  viewer.Dialogs().cacheWarning = [] {};
  ViewerStart start;
  start.resultFile = kv::testing::UiData("demo/prog.txt");
  start.historyFile = kv::testing::UiData("demo/prog.hst");
  start.compareHistory = true;
  QCOMPARE(OpenViewer(viewer, start), kLoadOk);
  viewer.show();
  QVERIFY(QTest::qWaitForWindowExposed(&viewer));
  TCGForm* graph = viewer.CallGraph();
  graph->Crit()->DeskWidth = 5000;
  const RunModel& run = viewer.Session().model;
  TStringGridPlus* details = viewer.Grid(kDetailsPage);
  ResultTableModel* table = details->Model();
  for (int row = 0; row < table->rowCount(); ++row) {
    QTest::mouseClick(details->viewport(), Qt::LeftButton, {},
                      details->visualRect(table->index(row, ColMethod)).center());
    QVERIFY(graph->isVisible());
    // The middle row is the Details row, the run column included.
    GridRow shown;
    for (int c = 0; c < kColumnCount; ++c) shown[c] = table->CellText(row, c);
    QCOMPARE(graph->MiddleRow(), shown);
    QCOMPARE(graph->MiddleTable()->Model()->CellText(0, ColAvgRT), shown[ColAvgRT]);
    QCOMPARE(run.Record(graph->MessungInGrid()).Text(ColMethod), table->CellText(row, ColMethod));
  }
  // A ranking page's row opens its method too.
  viewer.Pages()->setCurrentIndex(kMaxRTShortPage);
  TStringGridPlus* ranking = viewer.Grid(kMaxRTShortPage);
  QTest::mouseClick(ranking->viewport(), Qt::LeftButton, {},
                    ranking->visualRect(ranking->Model()->index(0, ColMethod)).center());
  QCOMPARE(run.Record(graph->MessungInGrid()).Text(ColMethod),
           ranking->Model()->CellText(0, ColMethod));
  QVERIFY(graph->BackButton()->isEnabled());
  // "Show hints" reaches the graph's nodes.
  viewer.ShowHints()->setChecked(false);
  QVERIFY(!graph->Node(true, 1)->HintEnab());
  viewer.ShowHints()->setChecked(true);
  QVERIFY(graph->Node(true, 1)->HintEnab());
  // Another run: the graph of the old one goes, with its history.
  viewer.RunNr(1);
  QVERIFY(!graph->isVisible());
  QVERIFY(!graph->BackButton()->isEnabled());
  // Hiding the viewer hides the graph.
  QTest::mouseClick(details->viewport(), Qt::LeftButton, {},
                    details->visualRect(table->index(0, ColMethod)).center());
  QVERIFY(graph->isVisible());
  viewer.hide();
  QVERIFY(!graph->isVisible());
  QVERIFY(!graph->Crit()->isVisible());
}

void CallGraphWindowTest::PrintsOneLandscapePage() {
  Graph g("graph/prog.txt");
  g.form->Oeffnen(g.Find("Graph", "THub", "Hub"));
  QTemporaryDir dir;
  const QString pdf = dir.filePath("graph.pdf");
  QVERIFY(g.form->PrintToPdf(pdf));
  QVERIFY(QFileInfo(pdf).size() > 1000);
  QCOMPARE(PdfPages(pdf), 1);
  // The buttons are back, the window's colour too.
  QVERIFY(g.form->PrintButton()->isVisible());
  QVERIFY(g.form->palette().window().color() != QColor(Qt::white));
  // Print asks for the printer; cancelled, nothing is printed.
  int asked = 0;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  g.form->choosePrinter = [&](QPrinter& printer) {
    ++asked;
    orientation = printer.pageLayout().orientation();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chosen.pdf"));
    return asked == 2;
  };
  QTest::mouseClick(g.form->PrintButton(), Qt::LeftButton);
  QVERIFY(!QFileInfo::exists(dir.filePath("chosen.pdf")));
  QTest::mouseClick(g.form->PrintButton(), Qt::LeftButton);
  QCOMPARE(PdfPages(dir.filePath("chosen.pdf")), 1);
  QCOMPARE(orientation, QPageLayout::Landscape);
}

void CallGraphWindowTest::TextsInEveryLanguageFit() {
  Graph g("graph/prog.txt");
  g.form->Oeffnen(g.Find("Graph", "THub", "Hub"));
  const std::vector<TextKey> keys = g.form->Texts().Keys();
  QVERIFY(keys.size() >= 20);
  const QStringList english = [&] {
    QStringList texts;
    for (QLabel* label : g.form->findChildren<QLabel*>()) texts << label->text();
    return texts;
  }();
  for (const char* language : {"Deutsch", "Nederlands", "Francais", "Italiano"}) {
    const IniFile file(std::string(KV_LANGUAGE_DIR) + "/" + language + ".LAN");
    for (const TextKey& k : keys) {
      QVERIFY2(file.KeyExists(k.section, k.key), qPrintable(QString("%1: [%2] %3").arg(language).arg(
                                                    k.section.c_str(), k.key.c_str())));
    }
    ProgramTranslator().SetLanguage(language, KV_LANGUAGE_DIR);
    g.form->SprachenEinstellen();
    // Every text stands in its box, uncut.
    for (QLabel* label : g.form->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(g.form.get()) || label->text().isEmpty()) continue;
      QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
               qPrintable(QString("%1: %2").arg(language, label->text())));
    }
    for (QPushButton* button : {g.form->PrintButton(), g.form->BackButton(), g.form->NextButton()}) {
      QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
               qPrintable(button->text()));
    }
    QVERIFY(!g.form->windowTitle().endsWith("CallGraph"));
    QVERIFY(!g.form->Overflow(true)->text().contains("other procedures"));
  }
  ProgramTranslator().SetLanguage("English", {});
  g.form->SprachenEinstellen();
  QStringList again;
  for (QLabel* label : g.form->findChildren<QLabel*>()) again << label->text();
  QCOMPARE(again, english);
}

QTEST_MAIN(CallGraphWindowTest)
#include "call_graph_window_test.moc"
