/*
 * Checks the translations against every text key that the main window and a run declare. AllKeys
 * joins the window's keys with RunTextKeys, and ShownTexts gathers the strings a user can read
 * from a widget tree. The tests look each key up in the .LAN files through IniFile, switch a live
 * window between languages with ChangeLanguage, and check that Translate falls back to English
 * when no language file exists. Each test builds its own Scratch, so it starts from a fresh
 * settings store and window.
 */
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <map>

#include "common/ini_file.h"
#include "common/translate.h"
#include "shell/excl_form.h"
#include "shell/log_window.h"
#include "shell/run_text_keys.h"
#include "shell_fixture.h"
#include "shell_tests.h"

using namespace kv;
using namespace kv::shell;

namespace {

// Duplicates are kept here; a key that appears in both lists is reported once only because the
// caller removes duplicates later.
std::vector<ui::TextKey> AllKeys(TZantrovel& window) {
  std::vector<ui::TextKey> keys = window.TextKeys();
  for (const ui::TextKey& k : RunTextKeys()) keys.push_back(k);
  return keys;
}

// Every text a user reads on the window: captions, labels, titles, tabs, hints.
QStringList ShownTexts(QWidget* window) {
  QStringList texts{window->windowTitle()};
  // findChildren searches recursively, so widgets on every tab are included, and one widget can
  // add several entries, such as a button text plus its tooltip. The list keeps child order, which
  // makes the before and after comparison in englishAfterGermanRestoresTheTexts an ordered one.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
    if (auto* t = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    if (!w->toolTip().isEmpty()) texts << w->toolTip();
  }
  return texts;
}

}  // namespace

void LanguageTest::everyLanguageFileHasEveryKey_data() {
  QTest::addColumn<QString>("language");
  for (const char* language : {"Deutsch", "Nederlands", "Francais", "Italiano"}) QTest::newRow(language) << language;
}

void LanguageTest::everyLanguageFileHasEveryKey() {
  QFETCH(QString, language);
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  const IniFile file(std::string(KV_LANGUAGE_DIR) + "/" + language.toStdString() + ".LAN");
  QStringList missing;
  for (const ui::TextKey& k : AllKeys(*window))
    if (!file.KeyExists(k.section, k.key)) missing << QString::fromStdString("[" + k.section + "] " + k.key);
  // The same section and key can come from both the window and the run keys, so each missing key
  // is listed once.
  missing.removeDuplicates();
  QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
}

void LanguageTest::germanLeavesNoEnglishText() {
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  window->ChangeLanguage("Deutsch");
  QCOMPARE(scratch.Store().ReadString("LANGUAGE", ""), std::string("Deutsch"));
  const IniFile german(std::string(KV_SHELL_DIR) + "/Deutsch.LAN");
  // English texts that the German file translates differently.
  std::map<QString, std::string> translated;
  for (const ui::TextKey& k : AllKeys(*window)) {
    // The English text is the default, so a key absent from the German file reads back equal to
    // the English and is not counted; only texts the German file really changes are searched for
    // on screen.
    const std::string value = german.ReadString(k.section, k.key, k.english);
    if (value != k.english) translated[QString::fromStdString(k.english)] = k.section + "/" + k.key;
  }
  // Guards against an empty map, for example from a wrong file path, which would let the check
  // below pass with nothing to compare.
  QVERIFY(translated.size() > 100);
  QStringList english;
  for (QWidget* w : window->Windows())
    for (const QString& text : ShownTexts(w)) {
      QString plain = text;
      // "Zantrovel - " is 12 characters, so mid(12) strips the program name from a window title
      // and leaves the part that is looked up.
      if (plain.startsWith("Zantrovel - ")) plain = plain.mid(12);
      if (translated.count(plain)) english << plain + " (" + QString::fromStdString(translated[plain]) + ")";
    }
  QVERIFY2(english.isEmpty(), qPrintable(english.join("; ")));
  QCOMPARE(window->Tabs()->tabText(2), QString::fromStdString(Translate("MainForm", "TabSheet3", "Clean sources")));
  QVERIFY(window->Tabs()->tabText(2) != "Clean sources");
}

void LanguageTest::englishAfterGermanRestoresTheTexts() {
  test::Scratch scratch;
  auto window = scratch.Window(scratch.CopyDemo());
  const QStringList before = ShownTexts(window.get());
  window->ChangeLanguage("Deutsch");
  QVERIFY(ShownTexts(window.get()) != before);
  window->ChangeLanguage("English");
  QCOMPARE(ShownTexts(window.get()), before);
}

void LanguageTest::missingLanguageFileKeepsEnglish() {
  test::Scratch scratch;
  // A program directory without language files.
  kv::ProgramTranslator().SetLanguage("Francais", scratch.Dir());
  // Even without a file, the fallback turns the underscores into spaces: "_Class Library_" comes
  // back as " Class Library ".
  QCOMPARE(Translate("MainForm", "RTLBut", "_Class Library_"), std::string(" Class Library "));
  QCOMPARE(Translate("MainForm", "TabSheet1", "Profiling"), std::string("Profiling"));
}
