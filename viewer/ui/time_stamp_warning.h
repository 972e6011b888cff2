#pragma once
// The window the loader opens when a run's probes carried different time stamps.
#include <QDialog>

class QCheckBox;

namespace kv::ui {

class TTSWarnForm : public QDialog {
 public:
  explicit TTSWarnForm(QWidget* parent = nullptr);
  // "Don't show this message in the future" was checked.
  bool DontShowAgain() const;

 private:
  QCheckBox* dontShow_;
};

}  // namespace kv::ui
