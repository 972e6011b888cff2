/*
 * Looks up user-visible texts for the chosen language. SetLanguage decides whether to translate
 * and opens the language INI file once. Translate reads each key from that file with the English
 * text as the fallback, replaces ill-formed UTF-8, and turns underscores into blanks. One
 * function-local instance serves the whole program through the free Translate.
 */
#include "common/translate.h"

#include <algorithm>
#include <array>

#include "common/ascii_text.h"
#include "common/ini_file.h"
#include "common/utf8_repair.h"

namespace kv {
namespace {

// The language files are named with this spelling.
constexpr std::array<std::string_view, 5> kLanguages = {"Deutsch", "English", "Nederlands",
                                                        "Francais", "Italiano"};

std::string BlanksForUnderscores(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

}  // namespace

Translator::Translator() = default;
Translator::~Translator() = default;

void Translator::SetLanguage(std::string_view language, const std::string& directory) {
  const std::string upper = ToUpperAscii(language);
  // The comparison is on the upper-cased text, so "english" also turns translation off, while any
  // other text, even an unknown name, turns it on.
  translating_ = upper != "ENGLISH";
  germanGuide_ = upper == "DEUTSCH" || upper == "NEDERLANDS";
  // Clearing before the early returns means that a switch back to English, or a rejected name,
  // drops the previous file.
  languageFilePath_.clear();
  languageFile_.reset();
  if (!translating_) return;
  std::string name(language);
  // A known name in any case takes its listed spelling, so "deutsch" reads "Deutsch.LAN"; an
  // unknown name is kept as typed.
  for (std::string_view known : kLanguages)
    if (EqualsIgnoringAsciiCase(known, language)) name = known;
  // The setting is the user's text: it names a file beside the program, never
  // a path elsewhere.
  if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
    return;
  languageFilePath_ = directory + "/" + name + ".LAN";
  languageFile_ = std::make_unique<IniFile>(languageFilePath_);
}

std::string Translator::Translate(std::string_view section, std::string_view key,
                                  std::string_view englishDefault) const {
  // This also covers a rejected name, where translating_ is true but no file was opened.
  if (!translating_ || !languageFile_) return BlanksForUnderscores(std::string(englishDefault));
  return BlanksForUnderscores(RepairUtf8(languageFile_->ReadString(section, key, englishDefault)));
}

Translator& ProgramTranslator() {
  static Translator translator;
  return translator;
}

std::string Translate(std::string_view section, std::string_view key,
                      std::string_view englishDefault) {
  return ProgramTranslator().Translate(section, key, englishDefault);
}

}  // namespace kv
