#pragma once
// The warning labels of the main window: a warning that is on is an enabled
// label, one that is off a disabled label drawn once in the grey-text colour
// (never embossed).
#include <QLabel>

namespace kv::shell {

class TTrueLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TTrueLabel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kv::shell
