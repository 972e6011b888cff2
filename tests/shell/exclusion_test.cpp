/*
 * Checks the exclusion editor, which splits a project's search path into directories that can
 * still be excluded and those already excluded, and the dialog built on it. Fill takes the project
 * directory, the search path and the excluded text, each separated by semicolons. Exclude, Remove,
 * RemoveAll and SetExcluded move entries between the two sorted lists and raise the flags that
 * make saving ask for a clean or announce a reprofile.
 */
#include <QAbstractItemModelTester>
#include <QListView>
#include <QTest>

#include "shell/excl_form.h"
#include "shell/exclusion_editor.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;

namespace {
// Turns a brace list of literals into the vector type the editor returns.
std::vector<std::string> V(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }
}  // namespace

void ExclusionTest::projectDirectoryNeverListed() {
  ExclusionEditor editor;
  // /p/lib appears twice but is listed once. /p/old\* and /P/OLD\* collapse to one entry, and
  // /p/app appears in neither list.
  editor.Fill("/p/app", "/p/app;/p/lib;/p/Common;/p/lib", "/p/app;/p/old\\*;/p/Common\\*;/P/OLD\\*");
  QCOMPARE(editor.Excludable(), V({"/p/lib"}));  // /p/Common is excluded already
  QCOMPARE(editor.Excluded(), V({"/p/Common\\*", "/p/old\\*"}));
}

void ExclusionTest::excludeAndRemoveMoveEntries() {
  ExclusionEditor editor;
  editor.Fill("/p/app", "/p/app;/p/zeta;/p/alpha;/p/beta", "");
  QCOMPARE(editor.Excludable(), V({"/p/alpha", "/p/beta", "/p/zeta"}));
  // Excluding index 1, /p/beta, with subdirectories appends \* and returns its index 0 in the
  // excluded list.
  QCOMPARE(editor.Exclude(1, true), 0);
  // Of the remaining alpha and zeta, index 1 is /p/zeta, which sorts after /p/beta\* to index 1.
  QCOMPARE(editor.Exclude(1, false), 1);  // /p/zeta
  QCOMPARE(editor.Excluded(), V({"/p/beta\\*", "/p/zeta"}));
  QCOMPARE(editor.Excludable(), V({"/p/alpha"}));
  QVERIFY(editor.ReprofileShown());
  QCOMPARE(editor.ExcludedText(), std::string("/p/beta\\*;/p/zeta"));
  editor.Remove(0);
  QVERIFY(editor.DeleteShown());
  QCOMPARE(editor.Excludable(), V({"/p/alpha", "/p/beta"}));  // back without "\*"
  editor.RemoveAll();
  QVERIFY(editor.Excluded().empty());
  QCOMPARE(editor.Excludable().size(), std::size_t(3));
  // Rows typed into the editable list count as added.
  editor.Fill("/p/app", "/p/app", "");
  // Blanks are trimmed, empty rows dropped and the project directory refused.
  editor.SetExcluded({"  /p/typed ", "", "/p/app"});
  QCOMPARE(editor.Excluded(), V({"/p/typed"}));
  QVERIFY(editor.ReprofileShown());
}

void ExclusionTest::saveAsksToCleanAfterAdding() {
  test::Scratch scratch;
  TExclForm form;
  form.Prepare("/p/app", "/p/app;/p/lib", "");
  form.MaxExGrid()->setCurrentIndex(form.MaxExGrid()->model()->index(0, 0));
  form.CopySelected();
  scratch.answer = kAnswerCancel;
  // Cancel on the clean question leaves the dialog open. No, below, closes it.
  QVERIFY(!form.SaveAndClose());  // Cancel keeps the dialog open
  QCOMPARE(scratch.boxes.size(), 1);
  QVERIFY(scratch.boxes[0].startsWith("Zantrovel: For this action the sources have to be cleaned before !!!\n"));
  scratch.answer = kAnswerNo;
  QVERIFY(form.SaveAndClose());
  // Removing asks nothing but says that a new run is needed.
  form.Prepare("/p/app", "/p/app;/p/lib", "/p/lib");
  form.ExGrid()->setCurrentIndex(form.ExGrid()->model()->index(0, 0));
  form.RemoveSelected();
  scratch.boxes.clear();
  QVERIFY(form.SaveAndClose());
  QCOMPARE(scratch.boxes, QStringList{"Zantrovel: This action requires reprofiling !!!"});
}

void ExclusionTest::dialogModelsPassTheModelTester() {
  TExclForm form;
  // The testers watch both models from before Prepare, so every reset and row move is checked.
  QAbstractItemModelTester left(form.MaxExGrid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  QAbstractItemModelTester right(form.ExGrid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  form.Prepare("/p", "/p;/a;/b;/c", "/d");
  form.MaxExGrid()->setCurrentIndex(form.MaxExGrid()->model()->index(1, 0));
  form.CopySelected();
  // Moving /b leaves two rows on each side: /d and /b, then /a and /c.
  QCOMPARE(form.ExGrid()->model()->rowCount(), 2);
  QCOMPARE(form.MaxExGrid()->model()->rowCount(), 2);
}
