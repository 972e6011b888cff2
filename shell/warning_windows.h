#pragma once
// The small windows that warn or instruct at fixed moments: the backup
// question, the library warning, the important hint, the start hint, the
// first steps and the multiple-projects explanation; and the speed index
// measured at start.
#include <QDialog>
#include <memory>
#include <vector>

#include "viewer/ui/window_texts.h"

class QCheckBox;

namespace kv {
class SettingsStore;
}

namespace kv::shell {

// A window of fixed lines on a coloured background with its buttons.
class LinesWindow : public QDialog {
  Q_OBJECT
 public:
  struct Line {
    const char* key;
    const char* english;
  };
  // `colour`: the background, invalid for the usual one.
  LinesWindow(QWidget* parent, const char* section, const char* objectName, const char* titleKey,
              const char* titleEnglish, std::vector<Line> lines, QColor colour);

  ui::WindowTexts& Texts() { return texts_; }
  QLayout* ButtonRow() const { return buttons_; }

 private:
  ui::WindowTexts texts_;
  QLayout* buttons_;
};

class WarningWindows {
 public:
  WarningWindows(QWidget* owner, SettingsStore& store);
  ~WarningWindows();

  // TSaveForm: Yes 3, No 2, Cancel 4. Tests answer through SetBackupAnswer.
  int AskBackup();
  void SetBackupAnswer(int answer) { backupAnswer_ = answer; }
  void ShowLibraryWarning();    // TLibWarnForm, modal
  void ShowImportantHint();     // TWarnForm
  void ShowMultipleProjects();  // TMultiForm, modal
  void ShowStartHint();         // TAppStartForm, unless IDEWARN
  void ShowFirstSteps();        // TStepForm
  // Modal windows are shown without waiting for a user (tests, screenshots).
  void SetModalShownOnly(bool on) { modalShownOnly_ = on; }
  int ModalShownCount() const { return modalShown_; }

  // LOCALINDEX from the speed-index tool beside the program; the message
  // and false when it cannot be had within 5000 ms.
  bool MeasureSpeedIndex(const std::string& programDir);

  void SprachenEinstellen();
  std::vector<ui::TextKey> TextKeys() const;
  std::vector<QWidget*> All() const;
  LinesWindow* Window(const char* objectName) const;

 private:
  int RunModal(QDialog* window);

  QWidget* owner_;
  SettingsStore& store_;
  std::vector<LinesWindow*> windows_;
  QCheckBox* nixWarnung_ = nullptr;
  int backupAnswer_ = 0;
  bool modalShownOnly_ = false;
  int modalShown_ = 0;
};

}  // namespace kv::shell
