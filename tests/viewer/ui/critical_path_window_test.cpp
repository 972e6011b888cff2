// The critical-path window on the fixture runs: its nodes are the chain the
// report command prints, its height cuts the window after the last node, and
// clicks and Escape reach the call graph.
#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "tests/viewer/ui/load_fixture_run.h"
#include "viewer/table_search.h"
#include "viewer/ui/critical_path_window.h"

using namespace kv;
using namespace kv::ui;

namespace {

using kv::testing::LoadFixtureRun;

// The "[Critical Path]" lines of the report command for Unit.Class.Method.
QStringList CliPath(const std::string& file, const QString& method) {
  // The report command is run as a separate process on the same fixture file. The wait is capped
  // at 30000 ms, so a command that hangs ends this helper instead of the test run.
  QProcess cli;
  cli.start(QStringLiteral(KV_CLI_PATH),
            {"report", QString::fromStdString(kv::testing::UiData(file)), "--callgraph", method, "--critical-path"});
  cli.waitForFinished(30000);
  const QString out = QString::fromUtf8(cli.readAllStandardOutput());
  // Everything from the "[Critical Path]" heading onward is split into non-empty lines, so blank
  // lines between entries disappear. The heading itself is the first entry, and the next line
  // removes it, leaving only the chain lines.
  QStringList lines = out.mid(out.indexOf("[Critical Path]")).split('\n', Qt::SkipEmptyParts);
  lines.removeFirst();
  // Indentation in the command's output is trimmed away so that only the text is compared with the
  // window.
  for (QString& line : lines) line = line.trimmed();
  return lines;
}

// The window's nodes inside its client area in the command's form.
QStringList WindowPath(const TCritForm& form) {
  QStringList lines;
  // Only the records the form reports as shown are formatted. A chain longer than the window is
  // expected to end in the Continues label instead.
  const int shown = int(form.ShownRecords().size());
  // The counter is advanced inside arg(++i), so numbering starts at 1: node 0 prints as "1.
  // unit.class.method".
  for (int i = 0; i < shown;) {
    const TExtShape* node = form.Node(i);
    const QStringList texts = node->ShownTexts();
    lines << QStringLiteral("%1. %2.%3.%4%5")
                 .arg(++i)
                 .arg(texts[0], texts[1], texts[2],
                      node->Recursive() ? QStringLiteral(" (Called recursive)") : QString());
  }
  // The continuation label counts only if it is visible and its bottom lies above the form's
  // height, that is, inside the client area.
  if (form.Continues()->isVisible() && form.Continues()->geometry().bottom() < form.height()) {
    lines << form.Continues()->text();
  }
  return lines;
}

}  // namespace

class CriticalPathWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void ChainIsTheReportCommands_data();
  void ChainIsTheReportCommands();
  void PlacedBesideTheGraphAndInsideTheDesktop();
  void ClicksAndEscapeReachTheCallGraph();
  void LongTextsAreShortened();
};

void CriticalPathWindowTest::ChainIsTheReportCommands_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<QString>("klass");
  QTest::addColumn<QString>("method");
  QTest::addColumn<int>("clientHeight");
  // Expected heights follow (n-1)*56+62 for n nodes: two nodes give 118 and ten give 566. A longer
  // chain gets 622, one more 56 step. A height of 0 marks a method without a chain, whose window
  // must hide.
  QTest::newRow("ten nodes and more") << "graph/prog.txt" << "Chain" << "---" << "Step01" << 622;
  QTest::newRow("exactly ten nodes") << "graph/prog.txt" << "Chain" << "---" << "Step03" << 9 * 56 + 62;
  QTest::newRow("two nodes") << "graph/prog.txt" << "Chain" << "---" << "Step11" << 56 + 62;
  QTest::newRow("calls itself first") << "graph/prog.txt" << "Self" << "---" << "Again" << 622;
  QTest::newRow("demo run") << "demo/prog.txt" << "Main" << "TMain" << "Run" << 622;
  QTest::newRow("calls nothing: hidden") << "graph/prog.txt" << "Pair" << "---" << "Pair" << 0;
}

void CriticalPathWindowTest::ChainIsTheReportCommands() {
  QFETCH(QString, file);
  QFETCH(QString, unit);
  QFETCH(QString, klass);
  QFETCH(QString, method);
  QFETCH(int, clientHeight);
  RunModel run;
  LoadFixtureRun(run, file.toStdString());
  const int record = FindRecord(run, unit.toStdString(), klass.toStdString(), method.toStdString());
  // Record 0 is the value for which KritischenPfadAnzeigen leaves the window unchanged, as the
  // placement test checks, so a usable method must be positive.
  QVERIFY(record > 0);
  TCritForm form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Critical Path"));
  if (clientHeight == 0) {
    // Shown first for a method with a chain, so that hiding is seen.
    form.KritischenPfadAnzeigen(run, FindRecord(run, "Self", "---", "Again"), 100, 50);
    QVERIFY(form.isVisible());
  }
  form.KritischenPfadAnzeigen(run, record, 100, 50);
  // A "---" class drops the class part: Chain, ---, Step01 gives Chain.Step01, while Main, TMain,
  // Run gives Main.TMain.Run.
  const QString name = klass == "---" ? unit + '.' + method : unit + '.' + klass + '.' + method;
  const QStringList expected = CliPath(file.toStdString(), name);
  if (clientHeight == 0) {
    QVERIFY(!form.isVisible());
    // For such a method, the command prints this single line in place of a chain.
    QCOMPARE(expected, QStringList{"(the method calls no measured method)"});
    return;
  }
  QVERIFY(form.isVisible());
  QCOMPARE(form.height(), clientHeight);
  QCOMPARE(WindowPath(form), expected);
  // This loop runs to index 9 for every row, including the two-node one, so Node(i) must return a
  // shape for the first ten indices whatever the chain length.
  for (int i = 0; i < 10; ++i) QCOMPARE(form.Node(i)->Stil(), TShapeStil::stSlowCalled);
}

void CriticalPathWindowTest::PlacedBesideTheGraphAndInsideTheDesktop() {
  RunModel run;
  LoadFixtureRun(run, "graph/prog.txt");
  TCritForm form;
  form.DeskWidth = 1000;
  form.KritischenPfadAnzeigen(run, FindRecord(run, "Chain", "---", "Step11"), 300, 200);
  QCOMPARE(form.x(), 300);
  // The two-node window, 118 high, is centred against a height of 551 below y: 200 + (551 - 118) /
  // 2 = 200 + 216 = 416.
  QCOMPARE(form.y(), 200 + (551 - 118) / 2);
  // Nothing changes for record 0.
  form.KritischenPfadAnzeigen(run, 0, 10, 10);
  // Both the new record and the new coordinates are ignored, so the window keeps its place.
  QCOMPARE(form.pos(), QPoint(300, 200 + (551 - 118) / 2));
  // A right edge past the desktop moves the window left; a taller window
  // moves up by half its extra height (toward zero).
  form.KritischenPfadAnzeigen(run, FindRecord(run, "Chain", "---", "Step01"), 990, 200);
  // The frame is pulled left until it ends 6 pixels before the desktop width of 1000.
  QCOMPARE(form.x(), 1000 - form.frameGeometry().width() - 6);
  // The worked value is 200 + (-71) / 2 = 200 - 35 = 165, because C++ integer division truncates.
  QCOMPARE(form.y(), 200 + (551 - 622) / 2);
}

void CriticalPathWindowTest::ClicksAndEscapeReachTheCallGraph() {
  RunModel run;
  LoadFixtureRun(run, "graph/prog.txt");
  TCritForm form;
  std::vector<int> shown;
  int escapes = 0;
  form.onShowMethod = [&](int record) { shown.push_back(record); };
  form.onEscape = [&] { ++escapes; };
  form.KritischenPfadAnzeigen(run, FindRecord(run, "Chain", "---", "Step03"), 0, 0);
  QTest::mouseClick(form.Node(2), Qt::LeftButton);
  QTest::mouseClick(form.Node(4), Qt::RightButton);
  // Both mouse buttons report the clicked node's record. In the chain from Step03, node 2 is
  // Step05 and node 4 is Step07.
  QCOMPARE(shown, (std::vector<int>{FindRecord(run, "Chain", "---", "Step05"),
                                    FindRecord(run, "Chain", "---", "Step07")}));
  // The path stays as it was.
  QCOMPARE(form.Node(0)->FIndex, FindRecord(run, "Chain", "---", "Step03"));
  // Only Escape reaches onEscape; any other key leaves the counter at 0.
  QTest::keyClick(&form, Qt::Key_A);
  QCOMPARE(escapes, 0);
  QTest::keyClick(&form, Qt::Key_Escape);
  QCOMPARE(escapes, 1);
}

void CriticalPathWindowTest::LongTextsAreShortened() {
  TExtShape node;
  node.resize(113, 49);
  node.SetValues("Unit", QString(40, 'W'), false, "Abc");
  const QFontMetrics metrics(node.font());
  // The text area is the shape's width less a border of 2 on each side and 3 more: 113 - 4 - 3 =
  // 106 pixels.
  const int area = 113 - 2 * 2 - 3;
  const QStringList shown = node.ShownTexts();
  QCOMPARE(shown[0], QStringLiteral("Unit"));
  QCOMPARE(shown[2], QStringLiteral("Abc"));
  QVERIFY(shown[1].endsWith(".."));
  QVERIFY(metrics.horizontalAdvance(shown[1]) <= area);
  // One more character would not fit.
  QVERIFY(metrics.horizontalAdvance(QString(shown[1].size() - 1, 'W') + "..") > area);
  // Never fewer than three characters.
  QCOMPARE(ShortenToFit("Abcdef", metrics, 1), QStringLiteral("Abc.."));
}

QTEST_MAIN(CriticalPathWindowTest)
#include "critical_path_window_test.moc"
