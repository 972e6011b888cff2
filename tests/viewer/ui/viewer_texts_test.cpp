// The viewer in another language and back, its browser buttons, and where a
// header click sorts: on the demo run of the viewer's test data.
#include <filesystem>

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "common/translate.h"
#include "viewer/result_loader.h"
#include "viewer/ui/eliding_label.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/view_form.h"

using namespace kv;
using namespace kv::ui;

namespace {

std::string Data(const std::string& name) { return std::string(KV_TEST_DATA_DIR) + "/" + name; }

// The program translator is switched to a language read from KV_LANGUAGE_DIR. Texts already on
// screen change only when SprachenEinstellen is called.
void UseLanguage(const char* language) { ProgramTranslator().SetLanguage(language, KV_LANGUAGE_DIR); }

// The viewer's dialogs are replaced so that no load waits on a user. Messages are recorded, the
// time-stamp question answers false, and the cache warning does nothing.
struct Viewer {
  TViewForm form;
  QStringList messages;
  Viewer() {
    form.Dialogs().message = [this](const QString&, const QString& text) { messages << text; };
    form.Dialogs().timeStampWarning = [] { return false; };
    form.Dialogs().cacheWarning = [] {};
  }
  int Open(const std::string& file) {
    ViewerStart start;
    start.resultFile = file;
    return OpenViewer(form, start);
  }
  // The model is returned by reference, so sortCode and other fields are read as the form
  // currently holds them.
  RunModel& Model() { return form.Session().model; }
  QString Cell(int row, int column) {
    // A cell is read as the display text of the Details grid's Qt model, that is, what the table
    // shows.
    return form.Grid(kDetailsPage)->model()->index(row, column).data().toString();
  }
};

// Every text a user reads on the viewer and its windows: titles, captions,
// labels, tab names, hints, column headings.
QStringList ShownTexts(const TViewForm& form) {
  // The order of texts follows the windows and their child lists. Because the whole list is
  // compared between calls, that traversal must stay the same for an unchanged window. Empty
  // tooltips are kept as entries too.
  QStringList texts;
  for (QWidget* window : form.Windows()) {
    texts << window->windowTitle() << window->toolTip();
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
      if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
      if (auto* e = qobject_cast<QLineEdit*>(w)) texts << e->text();
      if (auto* t = qobject_cast<QTabWidget*>(w))
        for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
      texts << w->toolTip();
    }
  }
  // Column headings are taken from the model of every page's grid, not only the visible one.
  for (int page = 0; page < kPageCount; ++page) {
    const QAbstractItemModel* model = form.Grid(page)->model();
    for (int c = 0; c < model->columnCount(); ++c) texts << model->headerData(c, Qt::Horizontal).toString();
  }
  return texts;
}

QString German(const char* section, const char* key, const char* english) {
  // This returns Translate's text for the key in the language currently set, or the English
  // default. Where the two are equal, a comparison proves nothing, which is why the tests pair it
  // with a != check.
  return QString::fromStdString(Translate(section, key, english));
}

void ClickHeaderAt(TViewForm& form, int x) {
  QHeaderView* header = form.Grid(kDetailsPage)->horizontalHeader();
  // x is in header viewport coordinates, and the click lands halfway down the header.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

}  // namespace

class ViewerTextsTest : public QObject {
  Q_OBJECT
 private slots:
  // English is restored after each test, so a German test that fails cannot leave its language to
  // the next one.
  void cleanup() { UseLanguage("English"); }
  void GermanTextsAndEnglishAgainWithoutRestart();
  void PrintedReportHeadsItsColumnsInTheLanguage();
  void SearchPromptClearsInGerman();
  void BrowserShowsTheTreeBesideTheTableInNameOrder();
  void NotCalledMethodsNeedsTheNevFile();
  void HeaderClicksNearTheColumnEdgesDoNotSort_data();
  void HeaderClicksNearTheColumnEdgesDoNotSort();
  void NarrowStatusPanelEndsInDotsAndShowsAll();
};

void ViewerTextsTest::GermanTextsAndEnglishAgainWithoutRestart() {
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  // This snapshot is compared at the end to show that switching back restores every text exactly,
  // in the same window.
  const QStringList english = ShownTexts(v.form);
  UseLanguage("Deutsch");
  v.form.SprachenEinstellen();
  QCOMPARE(v.form.windowTitle(), "Zantrovel - " + German("ViewForm", "Form", "Viewer"));
  QVERIFY(v.form.windowTitle() != "Zantrovel - Viewer");
  QCOMPARE(v.form.Pages()->tabText(kMaxCallsShortPage), German("ViewForm", "TabSheet5", "Max Calls-G"));
  QVERIFY(v.form.Pages()->tabText(kMaxCallsShortPage) != "Max Calls-G");
  // The button's tooltip is two translated keys joined by a newline.
  QCOMPARE(v.form.BrowserButton()->toolTip(), German("ViewHint", "BrowserBut1", "") + "\n" +
                                                  German("ViewHint", "BrowserBut2", ""));
  QVERIFY(v.form.NeverCalledButton()->text() != "Not called Methods");
  // A loaded run's status hint is its total; a viewer without a run explains the panel.
  QVERIFY(v.Model().totalHint.find("\xE2\x88\x91 = ") != std::string::npos);
  QCOMPARE(v.form.StatusPanel()->toolTip(), QString::fromStdString(v.Model().totalHint));
  {
    // A form without a loaded run is built in its own scope and destroyed before the test goes on.
    TViewForm empty;
    QCOMPARE(empty.StatusPanel()->toolTip(),
             German("ViewHint", "StatusPanel", "CPU clockrate and total runtime (RT)"));
    QVERIFY(empty.StatusPanel()->toolTip() != "CPU clockrate and total runtime (RT)");
  }
  QVERIFY(v.form.CacheHint()->windowTitle() != "Zantrovel - Hint");
  QVERIFY(v.form.TimeStampWarningWindow()->windowTitle() != "Zantrovel - Time stamp warning");
  // Headers: the translation of the unmarked header, " *" for child times, in
  // the Details table's "Max-RT *" as in every other.
  const QAbstractItemModel* details = v.form.Grid(kDetailsPage)->model();
  const QString maxRT = German("ViewForm", "HeadMaxRT", "MaxRT");
  QVERIFY(maxRT != "MaxRT");
  QCOMPARE(details->headerData(ColMaxRT, Qt::Horizontal).toString(), maxRT);
  QCOMPARE(details->headerData(ColMaxRTChild, Qt::Horizontal).toString(), maxRT + " *");
  QCOMPARE(details->headerData(ColMethod, Qt::Horizontal).toString(), German("ViewForm", "HeadMethod", "Method"));
  QCOMPARE(v.form.Grid(kUnitsPage)->model()->headerData(4, Qt::Horizontal).toString(),
           German("ViewForm", "HeadUnitSum", "Unit-Sum"));
  // The core's tables, which CSV writes, keep their English headers.
  QCOMPARE(v.form.PageGrid(kDetailsPage).rows[0][ColMaxRTChild], std::string("Max-RT *"));
  // No English text is left where the German file has another.
  QSet<QString> translated;
  // Only English texts whose translation differs are collected. A key with the same text in both
  // files could never be told apart, so it is left out.
  for (const TextKey& k : v.form.TextKeys())
    if (Translate(k.section, k.key, k.english) != k.english) translated << QString::fromStdString(k.english);
  // More than 100 entries confirms the German file was actually read. Otherwise the empty set
  // would let the leftover check pass with nothing to check.
  QVERIFY(translated.size() > 100);
  QStringList left;
  for (QString shown : ShownTexts(v.form)) {
    // The 12-character "Zantrovel - " prefix is cut off, so the title's own part is looked up.
    if (shown.startsWith("Zantrovel - ")) shown = shown.mid(12);
    // Multi-line texts, such as the browser tooltip, are checked line by line against the set.
    for (const QString& line : shown.split('\n'))
      if (translated.contains(line)) left << line;
  }
  QVERIFY2(left.isEmpty(), qPrintable(left.join("; ")));

  UseLanguage("English");
  v.form.SprachenEinstellen();
  QCOMPARE(ShownTexts(v.form), english);
}

void ViewerTextsTest::PrintedReportHeadsItsColumnsInTheLanguage() {
  UseLanguage("Deutsch");
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  // A printed report heads its columns as the window does.
  QTemporaryDir dir;
  const QString pdf = dir.filePath("report.pdf");
  QVERIFY(v.form.PrintPageToPdf(kDetailsPage, pdf, false) > 0);
  QProcess toText;
  toText.start("pdftotext", {"-layout", pdf, "-"});
  // waitForFinished also returns false when the program cannot be started, so a missing pdftotext
  // skips the test rather than failing it.
  if (!toText.waitForFinished(30000)) QSKIP("pdftotext (poppler-utils) is not installed");
  const QString printed = QString::fromUtf8(toText.readAllStandardOutput());
  QVERIFY2(printed.contains(German("ViewForm", "HeadCalls", "Calls")), qPrintable(printed));
  // The surrounding spaces limit the check to the English heading standing alone in the -layout
  // text.
  QVERIFY(!printed.contains(" Calls "));
}

void ViewerTextsTest::SearchPromptClearsInGerman() {
  UseLanguage("Deutsch");
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  // The loader's texts in the status panel too.
  const QString totalRT = German("ViewForm", "TotalRT", "Total RT");
  QVERIFY(totalRT != "Total RT");
  QVERIFY2(v.form.StatusPanel()->text().contains(" " + totalRT + ": "), qPrintable(v.form.StatusPanel()->text()));
  // So are the messages of "Load and View".
  QCOMPARE(v.Open(Data("demo/missing.txt")), kLoadFileError);
  QCOMPARE(v.messages, QStringList{German("MainForm", "ViewMsg8", "Error at file access")});
  QVERIFY(v.messages[0] != "Error at file access");
  // The run is loaded again, so the search fields below belong to a loaded window.
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  QLineEdit* unit = v.form.SearchField(ColUnit);
  QLineEdit* method = v.form.SearchField(ColMethod);
  QCOMPARE(unit->text(), German("ViewForm", "UnitEdit", "-Enter unit or *text"));
  QVERIFY(unit->text() != "-Enter unit or *text");
  // A click on a field showing its prompt clears it for typing.
  QTest::mouseClick(unit, Qt::LeftButton);
  QCOMPARE(unit->text(), QString());
  // A field the user typed into keeps its text through a change of language;
  // one that shows the prompt shows the prompt of the new language.
  method->setText("Grow");
  UseLanguage("English");
  v.form.SprachenEinstellen();
  QCOMPARE(method->text(), QString("Grow"));
  QCOMPARE(v.form.SearchField(ColClass)->text(), QString("-Enter class or *text"));
  QCOMPARE(unit->text(), QString());
}

void ViewerTextsTest::BrowserShowsTheTreeBesideTheTableInNameOrder() {
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  // Rows are captured straight after loading, before any sort, as the order the browser must
  // restore.
  const QStringList nameOrder = [&] {
    QStringList rows;
    for (int r = 0; r < v.Model().N; ++r) rows << v.Cell(r, ColUnit) + "." + v.Cell(r, ColClass) + "." + v.Cell(r, ColMethod);
    return rows;
  }();
  // Sort codes here are column plus 1. After loading, sortCode is 2, the value the header test
  // also expects when a click does not sort.
  v.form.SortDetails(ColCalls + 1);
  v.form.Grid(kDetailsPage)->SetSelectedRow(2);
  QVERIFY(v.Model().sortCode != 2);

  // Opening the browser sets sortCode back to 2, clears the selection, restores the row order and
  // puts zeitverbrauch into the status panel.
  v.form.BrowserButton()->click();
  TPTForm* browser = v.form.Browser();
  QVERIFY(browser->isVisible());
  QCOMPARE(v.Model().sortCode, 2);
  QCOMPARE(v.form.Grid(kDetailsPage)->SelectedRow(), -1);
  for (int r = 0; r < nameOrder.size(); ++r)
    QCOMPARE(v.Cell(r, ColUnit) + "." + v.Cell(r, ColClass) + "." + v.Cell(r, ColMethod), nameOrder[r]);
  QCOMPARE(v.form.StatusPanel()->text(), QString::fromStdString(v.Model().zeitverbrauch));

  // A class node selects the first row of that class within its unit, a unit
  // node the unit's first row.
  BrowserTreeModel* tree = browser->Model();
  QModelIndex util;
  for (int r = 0; r < tree->rowCount(); ++r)
    if (tree->index(r, 0).data().toString() == "Util") util = tree->index(r, 0);
  QVERIFY(util.isValid());
  browser->Tree()->expand(util);
  QModelIndex list;
  for (int r = 0; r < tree->rowCount(util); ++r)
    if (tree->index(r, 0, util).data().toString() == "TList") list = tree->index(r, 0, util);
  QVERIFY(list.isValid());
  browser->Tree()->setCurrentIndex(list);
  // The result must be greater than 0, which rules out both "not found" (-1) and row 0. Row 0
  // would be indistinguishable from the unit's first row.
  const int firstOfList = static_cast<int>(nameOrder.indexOf(QRegularExpression("Util\\.TList\\..*")));
  QVERIFY(firstOfList > 0);
  QCOMPARE(v.form.Grid(kDetailsPage)->SelectedRow(), firstOfList);
  browser->Tree()->setCurrentIndex(util);
  QCOMPARE(v.form.Grid(kDetailsPage)->SelectedRow(),
           static_cast<int>(nameOrder.indexOf(QRegularExpression("Util\\..*"))));

  // A new load rebuilds the open tree; a header click sorts and hides it;
  // hiding the viewer hides both trees.
  const int units = tree->rowCount();
  QVERIFY(tree->IsFilled(util.row()));
  // LadeDetails reloads the run while the browser is open. The unit count stays the same, but the
  // Util node must report unfilled, so its children are rebuilt.
  QCOMPARE(v.form.LadeDetails(ViewRequest{}), kLoadOk);
  QVERIFY(browser->isVisible());
  QCOMPARE(tree->rowCount(), units);
  QVERIFY(!tree->IsFilled(util.row()));
  // The window is shown so the header has real geometry for the click.
  v.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&v.form));
  QHeaderView* header = v.form.Grid(kDetailsPage)->horizontalHeader();
  // A click in the middle of the Calls section sorts by Calls and hides the browser.
  ClickHeaderAt(v.form, header->sectionViewportPosition(ColCalls) + header->sectionSize(ColCalls) / 2);
  QCOMPARE(v.Model().sortCode, ColCalls + 1);
  QVERIFY(!browser->isVisible());
  v.form.BrowserButton()->click();
  v.form.NeverCalledButton()->click();
  QVERIFY(browser->isVisible() && v.form.NeverCalledBrowser()->isVisible());
  // Hiding the viewer also hides both tree windows.
  v.form.hide();
  QVERIFY(!browser->isVisible() && !v.form.NeverCalledBrowser()->isVisible());
}

void ViewerTextsTest::NotCalledMethodsNeedsTheNevFile() {
  QTemporaryDir dir;
  // The .nev file is left out of the copy, so this run must leave the button disabled.
  for (const char* ext : {"txt", "tx2", "tx3"})
    std::filesystem::copy_file(Data(std::string("demo/prog.") + ext), dir.filePath(QString("prog.") + ext).toStdString());
  Viewer v;
  QCOMPARE(v.Open(dir.filePath("prog.txt").toStdString()), kLoadOk);
  QVERIFY(!v.form.NeverCalledButton()->isEnabled());
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  QVERIFY(v.form.NeverCalledButton()->isEnabled());
  v.form.NeverCalledButton()->click();
  QVERIFY(v.form.NeverCalledBrowser()->isVisible());
  QStringList units;
  for (int r = 0; r < v.form.NeverCalledBrowser()->Model()->rowCount(); ++r)
    units << v.form.NeverCalledBrowser()->Model()->index(r, 0).data().toString();
  // The never-called browser lists units at its top level, here Main and Util.
  QCOMPARE(units, QStringList({"Main", "Util"}));
  QCOMPARE(v.form.StatusPanel()->text(), QString::fromStdString(v.Model().zeitverbrauch));
}

void ViewerTextsTest::HeaderClicksNearTheColumnEdgesDoNotSort_data() {
  QTest::addColumn<bool>("fromLeft");
  QTest::addColumn<int>("distance");
  QTest::addColumn<bool>("sorts");
  // Offsets count from the section's left edge and from right, which is one past its last pixel.
  // Clicks 1 to 4 pixels from the left edge or 3 from the right do not sort; 5 and 4 do.
  QTest::newRow("left edge + 1") << true << 1 << false;
  QTest::newRow("left edge + 4") << true << 4 << false;
  QTest::newRow("left edge + 5") << true << 5 << true;
  QTest::newRow("right edge - 3") << false << 3 << false;
  QTest::newRow("right edge - 4") << false << 4 << true;
  QTest::newRow("middle") << true << -1 << true;
}

void ViewerTextsTest::HeaderClicksNearTheColumnEdgesDoNotSort() {
  QFETCH(bool, fromLeft);
  QFETCH(int, distance);
  QFETCH(bool, sorts);
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  v.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&v.form));
  QHeaderView* header = v.form.Grid(kDetailsPage)->horizontalHeader();
  const int left = header->sectionViewportPosition(ColCalls);
  const int right = left + header->sectionSize(ColCalls);
  // More than 12 pixels keeps both edge zones apart, with a middle that sorts.
  QVERIFY(right - left > 12);
  // A distance of -1 selects the section's middle, (left + right) / 2.
  const int x = distance < 0 ? (left + right) / 2 : fromLeft ? left + distance : right - distance;
  // This checks that x still falls in Calls, so a failure to sort comes from the edge rule and not
  // from hitting a neighbouring column.
  QCOMPARE(header->logicalIndexAt(x), static_cast<int>(ColCalls));
  ClickHeaderAt(v.form, x);
  // A click that does not sort leaves sortCode at 2, its value after loading.
  QCOMPARE(v.Model().sortCode, sorts ? ColCalls + 1 : 2);
}

void ViewerTextsTest::NarrowStatusPanelEndsInDotsAndShowsAll() {
  Viewer v;
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  v.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&v.form));
  // The cast relies on the status panel being a TElidingLabel.
  auto* status = static_cast<TElidingLabel*>(v.form.StatusPanel());
  // The whole total-runtime text, with the wait time, is readable at the
  // window's first size.
  QVERIFY(status->text().contains("Wait time"));
  QVERIFY2(!status->Elided(), qPrintable(status->ShownText()));
  // As narrow as the window goes, a text too long for the panel ends in dots.
  v.form.resize(v.form.minimumSize());
  // The text is made four times longer, and events are processed so the label recomputes its shown
  // text before it is read.
  status->setText(status->text().repeated(4));
  QApplication::processEvents();
  QVERIFY(status->Elided());
  // The shown text ends in the single ellipsis character U+2026.
  QVERIFY2(status->ShownText().endsWith(QChar(0x2026)), qPrintable(status->ShownText()));
  // The long text must not widen the window beyond its minimum.
  QCOMPARE(v.form.width(), v.form.minimumWidth());
}

QTEST_MAIN(ViewerTextsTest)
#include "viewer_texts_test.moc"
