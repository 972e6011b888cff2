#pragma once
// The texts of one window, each looked up by the window's section and its
// key with the English text as default, so that a change of language re-texts
// the window without building it again.
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kv::ui {

struct TextKey {
  std::string section;
  std::string key;
  std::string english;
};

class WindowTexts {
 public:
  explicit WindowTexts(std::string section) : section_(std::move(section)) {}

  // `apply` receives the text in the current language, now and on every Retext.
  void Bind(std::string key, std::string english, std::function<void(const QString&)> apply);
  // Shorthands for the common cases: a button's or label's text, a hint, a title.
  void Text(QWidget* widget, std::string key, std::string english);
  void Hint(QWidget* widget, std::string key, std::string english);
  // "Zantrovel - " + the translated name.
  void Title(QWidget* window, std::string key, std::string english);

  // The text of `key` now (for texts that are built, not bound).
  QString Get(const std::string& key, const std::string& english) const;

  void Retext() const;
  // Every key this window asks for.
  std::vector<TextKey> Keys() const;
  const std::string& Section() const { return section_; }

 private:
  struct Binding {
    std::string key;
    std::string english;
    std::function<void(const QString&)> apply;
  };
  std::string section_;
  std::vector<Binding> bindings_;
  // Keys looked up through Get, for the key list.
  mutable std::vector<TextKey> asked_;
};

}  // namespace kv::ui
