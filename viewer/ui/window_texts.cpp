/*
 * Keeps, for one window, a list of bindings, each a key with its English default and a setter, and
 * applies the translated text when it is bound and again on Retext. Texts built on demand go
 * through Get, which records their keys so that Keys lists them after the bound ones.
 */
#include "viewer/ui/window_texts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "common/translate.h"

namespace kv::ui {

void WindowTexts::Bind(std::string key, std::string english, std::function<void(const QString&)> apply) {
  bindings_.push_back({std::move(key), std::move(english), std::move(apply)});
  // The reference is used before any further push_back, which could move the stored bindings.
  const Binding& b = bindings_.back();
  b.apply(QString::fromStdString(Translate(section_, b.key, b.english)));
}

void WindowTexts::Text(QWidget* widget, std::string key, std::string english) {
  Bind(std::move(key), std::move(english), [widget](const QString& text) {
    // The kinds are checked in this order, and a widget of none of them gets the text as its
    // window title.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget)) group->setTitle(text);
    else widget->setWindowTitle(text);
  });
}

void WindowTexts::Hint(QWidget* widget, std::string key, std::string english) {
  Bind(std::move(key), std::move(english), [widget](const QString& text) { widget->setToolTip(text); });
}

void WindowTexts::Title(QWidget* window, std::string key, std::string english) {
  Bind(std::move(key), std::move(english),
       [window](const QString& text) { window->setWindowTitle("Zantrovel - " + text); });
}

QString WindowTexts::Get(const std::string& key, const std::string& english) const {
  const auto known = [&](const TextKey& k) { return k.key == key; };
  // Each key is recorded once, compared by key alone, since the section is always this window's.
  if (std::none_of(asked_.begin(), asked_.end(), known)) asked_.push_back({section_, key, english});
  return QString::fromStdString(Translate(section_, key, english));
}

void WindowTexts::Retext() const {
  for (const Binding& b : bindings_) b.apply(QString::fromStdString(Translate(section_, b.key, b.english)));
}

std::vector<TextKey> WindowTexts::Keys() const {
  std::vector<TextKey> keys;
  for (const Binding& b : bindings_) keys.push_back({section_, b.key, b.english});
  keys.insert(keys.end(), asked_.begin(), asked_.end());
  return keys;
}

}  // namespace kv::ui
