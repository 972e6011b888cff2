#pragma once
// A panel label whose text, when the panel is narrower than the text, ends in
// "..." instead of being cut, and whose tooltip then shows the whole text
// above the panel's hint.
#include <QLabel>

namespace kv::ui {

class TElidingLabel : public QLabel {
 public:
  explicit TElidingLabel(QWidget* parent = nullptr);
  // The text as painted now.
  QString ShownText() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};

}  // namespace kv::ui
