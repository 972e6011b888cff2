/*
 * Tests the log window TLogForm and its list model LogModel. The model is checked by Qt's
 * QAbstractItemModelTester. The Abort, Close and Copy buttons are driven through a run's life of
 * StartRun, AddLine, abort and RunFinished. WindowRunLog is fed from a worker thread to show that
 * its lines reach the model in order.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "shell/log_model.h"
#include "shell/log_window.h"
#include "shell/window_run_log.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv::shell;

void LogWindowTest::modelPassesTheModelTester() {
  LogModel model;
  // From here on the tester checks every signal the model emits, so it also checks the RemoveLast
  // call made on an empty model.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  model.Append("one");
  model.Append("two");
  model.RemoveLast();
  model.RemoveLast();
  model.RemoveLast();  // nothing left: nothing happens
  model.Append("three");
  model.Clear();
  QCOMPARE(model.rowCount(), 0);
}

void LogWindowTest::buttonsFollowTheRun() {
  TLogForm log;
  log.StartRun();
  QVERIFY(log.AbortBut()->isEnabled());
  QVERIFY(!log.CloseBut()->isEnabled());
  log.AddLine("a line");
  QVERIFY(!log.CloseBut()->isEnabled());
  log.AbortBut()->click();
  QVERIFY(log.RunLog().AbortRequested());
  QVERIFY(!log.AbortBut()->isEnabled());
  QVERIFY(log.CloseBut()->isEnabled());
  // The run reports where it stopped; the buttons stay as Abort left them.
  log.AddLine("Aborted by the user");
  QVERIFY(!log.AbortBut()->isEnabled());
  log.RunFinished();
  QVERIFY(log.CloseBut()->isEnabled());
  log.CloseBut()->click();
  QVERIFY(!log.isVisible());
  QCOMPARE(log.Model().rowCount(), 0);  // closing empties the list
  log.StartRun();
  // Starting a new run clears the abort request left over from the run before.
  QVERIFY(!log.RunLog().AbortRequested());
}

void LogWindowTest::copyPutsEachLineWithCrLf() {
  TLogForm log;
  log.StartRun();
  QApplication::clipboard()->setText("before");
  log.CopyBut()->click();
  QCOMPARE(QApplication::clipboard()->text(), QString("before"));  // empty log copies nothing
  for (const char* line : {"first", "second", "third"}) log.AddLine(line);
  log.CopyBut()->click();
  // Every line ends with CR LF, the last one included.
  QCOMPARE(QApplication::clipboard()->text(), QString("first\r\nsecond\r\nthird\r\n"));
}

void LogWindowTest::linesFromAnotherThreadArriveInOrder() {
  TLogForm log;
  log.StartRun();
  WindowRunLog& runLog = log.RunLog();
  runLog.SetNoFilenames(false);
  std::thread run([&] {
    for (int i = 0; i < 1000; ++i) {
      runLog.AddFileName("file " + std::to_string(i));
      // Each odd-numbered file is taken back right after it is added, so the 1000 additions leave
      // the 500 even ones (file 0, file 2 … file 998). With the error line that makes 501 rows.
      if (i % 2 == 1) runLog.DeleteLast();  // a file left unchanged is taken back
    }
    runLog.AddLine("*** an error");
    runLog.RunFinished();
  });
  run.join();
  // The model may lag behind the finished thread, so the test waits for the row count instead of
  // reading it right after join.
  QVERIFY(test::WaitFor([&] { return log.Model().rowCount() == 501; }, 10000));
  for (int i = 0; i < 500; ++i) QCOMPARE(log.Model().Lines()[i], QString("file %1").arg(i * 2));
  // Only the one line added with AddLine counts as an error; the file names do not.
  QCOMPARE(runLog.ErrorCount(), 1);
  QVERIFY(log.CloseBut()->isEnabled());
}
