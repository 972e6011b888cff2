#pragma once
// The hint shown when minimum and maximum times are switched on: why a first
// call's maximum runtime is far above its average.
#include <QDialog>

#include "viewer/ui/window_texts.h"

class QCheckBox;

namespace kv::ui {

class TCacheForm : public QDialog {
 public:
  explicit TCacheForm(QWidget* parent = nullptr);
  bool DontShowAgain() const;

  // The program's flag behind "Dont show this message anymore" (the setting
  // CACHEWARNING, which the main window reads at start and writes at the end).
  static bool Suppressed();
  static void SetSuppressed(bool suppressed);
  // Shows the window modally unless suppressed; its check box sets the flag.
  void ShowUnlessSuppressed();

  const WindowTexts& Texts() const { return texts_; }
  void SprachenEinstellen() { texts_.Retext(); }

 private:
  WindowTexts texts_{"CacheForm"};
  QCheckBox* dontShow_;
};

}  // namespace kv::ui
