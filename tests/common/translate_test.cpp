#include "common/translate.h"

#include <gtest/gtest.h>

#include <string>

#include "common/utf8_repair.h"

namespace kv {
namespace {

const std::string kDataDir = KV_TEST_DATA_DIR;

struct Lookup {
  const char* section;
  const char* key;
  const char* englishDefault;
  const char* expected;
};

TEST(TranslateTest, GermanFileGivesItsTextsAndDefaultsForTheRest) {
  Translator german;
  german.SetLanguage("Deutsch", kDataDir);
  EXPECT_TRUE(german.Translating());
  EXPECT_TRUE(german.GermanGuide());
  EXPECT_EQ(german.LanguageFilePath(), kDataDir + "/Deutsch.LAN");
  const Lookup cases[] = {
      {"MainForm", "Lab1", "Select the project", "Projekt w\xC3\xA4hlen"},
      // Sections and keys compare without case.
      {"LogForm", "Logform22", "Environment variable not defined:",
       "Umgebungsvariable nicht definiert:"},
      {"MainForm", "LabLib", "_Class Library_", " Klassenbibliothek "},
      {"MainForm", "Quoted", "Path:", "  Pfad:  "},
      // Bytes that are no UTF-8 cannot pass on to a terminal or a widget.
      {"MainForm", "Broken", "Greetings", "Gr\xEF\xBF\xBD\xEF\xBF\xBD" "e"},
      {"LogForm", "Empty", "Abort", ""},
      {"MainForm", "NoSuchKey", "_Class Library_", " Class Library "},
      {"ViewForm", "Lab1", "Net time", "Net time"},
  };
  for (const Lookup& c : cases)
    EXPECT_EQ(german.Translate(c.section, c.key, c.englishDefault), c.expected)
        << c.section << "/" << c.key;
}

TEST(TranslateTest, LanguageChoiceAndMissingFiles) {
  Translator t;
  // Built-in English: no file is read, not even an English one beside the program.
  EXPECT_FALSE(t.Translating());
  EXPECT_EQ(t.Translate("MainForm", "Lab1", "Select_the project"), "Select the project");

  // The setting may hold the name in any case; the file keeps its spelling.
  t.SetLanguage("DEUTSCH", kDataDir);
  EXPECT_EQ(t.Translate("MainForm", "Lab1", "Select the project"), "Projekt w\xC3\xA4hlen");

  // Back to English without a restart.
  t.SetLanguage("English", kDataDir);
  EXPECT_FALSE(t.Translating());
  EXPECT_FALSE(t.GermanGuide());
  EXPECT_EQ(t.LanguageFilePath(), "");
  EXPECT_EQ(t.Translate("MainForm", "Lab1", "Select the project"), "Select the project");

  // A language without a file: the English defaults, underscores as blanks.
  t.SetLanguage("Francais", kDataDir);
  EXPECT_TRUE(t.Translating());
  EXPECT_FALSE(t.GermanGuide());
  EXPECT_EQ(t.Translate("MainForm", "LabLib", "_Class Library_"), " Class Library ");

  t.SetLanguage("Nederlands", "/nonexistent-dir");
  EXPECT_TRUE(t.GermanGuide());
  EXPECT_EQ(t.Translate("MainForm", "Lab1", "Select the project"), "Select the project");

  // A setting that names a path never reads a file outside the program's directory.
  t.SetLanguage("../data/Deutsch", kDataDir);
  EXPECT_EQ(t.LanguageFilePath(), "");
  EXPECT_EQ(t.Translate("MainForm", "Lab1", "Select the project"), "Select the project");
}

TEST(TranslateTest, ProgramWideLookupFollowsTheProgramTranslator) {
  EXPECT_EQ(Translate("MainForm", "Lab1", "Select the project"), "Select the project");
  ProgramTranslator().SetLanguage("Deutsch", kDataDir);
  EXPECT_EQ(Translate("MainForm", "Lab1", "Select the project"), "Projekt w\xC3\xA4hlen");
  ProgramTranslator().SetLanguage("English", kDataDir);
  EXPECT_EQ(Translate("MainForm", "Lab1", "Select the project"), "Select the project");
}

TEST(Utf8RepairTest, IllFormedSequencesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a\x80" "b", "a" + r + "b"},           // stray continuation byte
      {"a\xC3", "a" + r},                     // cut at the end
      {"\xE2\x82" "x", r + "x"},              // cut in the middle: one replacement
      {"\xC0\xAF", r + r},                    // overlong
      {"\xED\xA0\x80", r + r + r},            // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},    // above U+10FFFF
      {"\xFF", r},
  };
  for (const auto& c : cases) EXPECT_EQ(RepairUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kv
