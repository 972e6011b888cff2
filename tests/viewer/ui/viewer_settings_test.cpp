// The viewer window's settings: what a settings file holds is what "Load and
// View" shows (placement, switches), and what the user changes goes back.
#include <filesystem>
#include <fstream>

#include <QCheckBox>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/settings_store.h"
#include "viewer/result_loader.h"
#include "viewer/ui/cache_hint_form.h"
#include "viewer/ui/open_viewer.h"
#include "viewer/ui/view_form.h"

using namespace kv;
using namespace kv::ui;

namespace {

std::string Data(const std::string& name) { return std::string(KV_TEST_DATA_DIR) + "/" + name; }

// A window on a temporary settings file whose dialogs are recorded, not shown.
struct Viewer {
  SettingsStore& store;
  TViewForm form;
  int timeStampWarnings = 0;
  bool silenceTimeStamps = false;

  explicit Viewer(SettingsStore& s) : store(s) {
    form.Dialogs().message = [](const QString&, const QString&) {};
    form.Dialogs().timeStampWarning = [this] {
      ++timeStampWarnings;
      return silenceTimeStamps;
    };
    form.Dialogs().cacheWarning = [] {};
    form.UseSettings(store);
  }
  int Open(const std::string& file) {
    ViewerStart start;
    start.resultFile = file;
    return OpenViewer(form, start);
  }
};

// A run whose probes carried different time stamps: every load asks for the warning.
std::string MixedStampRun(const QTemporaryDir& dir) {
  const std::string base = dir.path().toStdString() + "/p";
  std::ofstream(base + ".tx2") << "+-1;1000;MINMAXOFF;CALLGROFF;;\r\n";
  std::ofstream(base + ".tx3") << "1,u.pas;1\r\n";
  std::ofstream(base + ".txt") << "+0;U;---;M;0.00;1;0;10;0;10;0;10;0;10;0.00;1;0;0;\r\n";
  return base + ".txt";
}

}  // namespace

class ViewerSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { TCacheForm::SetSuppressed(false); }
  void StoredValuesComeBackInTheWindow();
  void MissingValuesGiveTheDefaultsAndKeepThePosition();
  void ClosingAndProgramEndWriteTheChangesBack();
  void SilencedTimeStampWarningIsStoredAndHonoured();
};

void ViewerSettingsTest::StoredValuesComeBackInTheWindow() {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("settings.ini").toStdString());
  store.WriteInteger("VIEWLEFT", 40);
  store.WriteInteger("VIEWTOP", 50);
  store.WriteInteger("VIEWWIDTH", 760);
  store.WriteInteger("VIEWHEIGHT", 520);
  store.WriteInteger("CACHEWARNING", 1);
  store.WriteInteger("HINTS", 0);
  store.WriteInteger("TSWARN", 0);
  Viewer v(store);
  QVERIFY(TCacheForm::Suppressed());
  QVERIFY(!v.form.ShowHints()->isChecked());
  QVERIFY(v.form.Grid(kDetailsPage)->toolTip().isEmpty());
  QVERIFY(!v.form.Session().model.settings.tsWarn);
  // The placement is taken when "Load and View" shows the window, not before.
  QVERIFY(v.form.size() != QSize(760, 520));
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  QCOMPARE(v.form.pos(), QPoint(40, 50));
  QCOMPARE(v.form.size(), QSize(760, 520));  // the client area
  // TSWARN 0: the mixed-stamp run loads without the warning.
  QTemporaryDir runDir;
  QCOMPARE(v.Open(MixedStampRun(runDir)), kLoadOk);
  QCOMPARE(v.timeStampWarnings, 0);
}

void ViewerSettingsTest::MissingValuesGiveTheDefaultsAndKeepThePosition() {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("settings.ini").toStdString());
  store.WriteString("VIEWLEFT", "left");  // not a number: as if missing
  Viewer v(store);
  QVERIFY(!TCacheForm::Suppressed());
  QVERIFY(v.form.ShowHints()->isChecked());
  QVERIFY(v.form.Session().model.settings.tsWarn);
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  QVERIFY(!v.form.testAttribute(Qt::WA_Moved));  // placed by the window system
  v.form.move(33, 44);
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  QCOMPARE(v.form.pos(), QPoint(33, 44));
  QCOMPARE(v.form.size(), QSize(814, 523));
}

void ViewerSettingsTest::ClosingAndProgramEndWriteTheChangesBack() {
  QTemporaryDir dir;
  SettingsStore store(dir.filePath("settings.ini").toStdString());
  Viewer v(store);
  QCOMPARE(v.Open(Data("demo/prog.txt")), kLoadOk);
  v.form.move(61, 72);
  v.form.resize(790, 540);
  // A failed load hides the window: that is not closing it, nothing is
  // written. Its long status text does not widen the window either.
  QCOMPARE(v.Open(dir.filePath("missing.txt").toStdString()), kLoadFileError);
  QVERIFY(!v.form.isVisible());
  QCOMPARE(store.ReadOptionalInteger("VIEWLEFT"), std::nullopt);
  v.form.show();
  v.form.close();
  QCOMPARE(store.ReadInteger("VIEWLEFT", -1), 61);
  QCOMPARE(store.ReadInteger("VIEWTOP", -1), 72);
  QCOMPARE(store.ReadInteger("VIEWWIDTH", -1), 790);
  QCOMPARE(store.ReadInteger("VIEWHEIGHT", -1), 540);
  QCOMPARE(store.ReadString("CACHEWARNING", "unset"), std::string("unset"));

  // The program's end stores the switches as the user left them.
  v.form.ShowHints()->setChecked(false);
  TCacheForm::SetSuppressed(true);
  v.form.resize(810, 550);
  v.form.SaveSettingsAtEnd();
  QCOMPARE(store.ReadString("HINTS", ""), std::string("0"));
  QCOMPARE(store.ReadString("CACHEWARNING", ""), std::string("1"));
  QCOMPARE(store.ReadInteger("VIEWWIDTH", -1), 810);
  // ... and the next viewer starts from them.
  TCacheForm::SetSuppressed(false);
  Viewer next(store);
  QVERIFY(TCacheForm::Suppressed());
  QVERIFY(!next.form.ShowHints()->isChecked());
  QCOMPARE(next.Open(Data("demo/prog.txt")), kLoadOk);
  QCOMPARE(next.form.pos(), QPoint(61, 72));
  QCOMPARE(next.form.size(), QSize(810, 550));
}

void ViewerSettingsTest::SilencedTimeStampWarningIsStoredAndHonoured() {
  QTemporaryDir dir, runDir;
  SettingsStore store(dir.filePath("settings.ini").toStdString());
  const std::string run = MixedStampRun(runDir);
  Viewer v(store);
  QCOMPARE(v.Open(run), kLoadOk);
  QCOMPARE(v.timeStampWarnings, 1);
  QCOMPARE(store.ReadString("TSWARN", "unset"), std::string("unset"));  // shown, not silenced
  v.silenceTimeStamps = true;
  QCOMPARE(v.Open(run), kLoadOk);
  QCOMPARE(v.timeStampWarnings, 2);
  QCOMPARE(store.ReadString("TSWARN", ""), std::string("0"));
  // A window made later (the program started again) reads the switch.
  Viewer later(store);
  QCOMPARE(later.Open(run), kLoadOk);
  QCOMPARE(later.timeStampWarnings, 0);
}

QTEST_MAIN(ViewerSettingsTest)
#include "viewer_settings_test.moc"
