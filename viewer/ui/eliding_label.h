#pragma once
// A panel label that wraps its text over the lines the panel has room for and,
// when even those are too few, ends the last one in "..." instead of cutting
// it; its tooltip then shows the whole text above the panel's hint.
#include <QLabel>

namespace kv::ui {

class TElidingLabel : public QLabel {
 public:
  explicit TElidingLabel(QWidget* parent = nullptr);
  // The text as painted now, "\n" where a line ends.
  QString ShownText() const;
  // Part of the text is left out.
  bool Elided() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect TextRoom() const;
};

}  // namespace kv::ui
