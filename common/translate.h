#pragma once
// Every user-visible text is looked up by section (a window) and key with its
// English text as the default. English is built in; the other languages come
// from a language file beside the program, "<language>.LAN": an INI file whose
// values are UTF-8 and in which "_" stands for a blank, so that leading and
// trailing blanks survive the INI format.
#include <memory>
#include <string>
#include <string_view>

namespace kv {

class IniFile;

class Translator {
 public:
  Translator();  // English
  ~Translator();
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // `language` as the LANGUAGE setting holds it: "Deutsch", "English",
  // "Nederlands", "Francais", "Italiano", in any case. Any language but English
  // reads `directory` + "/" + language + ".LAN" (the five names with the
  // spelling above). The file is read here once; a missing or unreadable file
  // leaves every text at its English default.
  void SetLanguage(std::string_view language, const std::string& directory);

  // The translation of `key` in `section`, or `englishDefault` when there is
  // none (English, no file, no section, no key); either way with "_" as blank.
  std::string Translate(std::string_view section, std::string_view key,
                        std::string_view englishDefault) const;

  // Not English.
  bool Translating() const { return translating_; }
  // The German user guide serves Deutsch and Nederlands.
  bool GermanGuide() const { return germanGuide_; }
  // Empty for English.
  const std::string& LanguageFilePath() const { return languageFilePath_; }

 private:
  bool translating_ = false;
  bool germanGuide_ = false;
  std::string languageFilePath_;
  std::unique_ptr<IniFile> languageFile_;
};

// The program's translator. The program runs its texts on one thread.
Translator& ProgramTranslator();

// ProgramTranslator().Translate(...): the lookup every window and message uses.
std::string Translate(std::string_view section, std::string_view key,
                      std::string_view englishDefault);

}  // namespace kv
