#pragma once
// The window the loader opens when a run's probes carried different time stamps.
#include <QDialog>

#include "viewer/ui/window_texts.h"

class QCheckBox;

namespace kv::ui {

class TTSWarnForm : public QDialog {
 public:
  explicit TTSWarnForm(QWidget* parent = nullptr);
  // "Don't show this message in the future" was checked.
  bool DontShowAgain() const;

  const WindowTexts& Texts() const { return texts_; }
  void SprachenEinstellen() { texts_.Retext(); }

 private:
  // The viewer opens it while loading; its texts belong to the viewer's.
  WindowTexts texts_{"ViewForm"};
  QCheckBox* dontShow_;
};

}  // namespace kv::ui
