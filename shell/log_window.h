#pragma once
// The log window: the lines of a run as it writes them, with "Abort" (the
// run stops between two files), "Close" once the run is over, and "Copy".
#include <QDialog>
#include <memory>

#include "viewer/ui/window_texts.h"

class QListView;
class QPushButton;

namespace kv::shell {

class LogModel;
class WindowRunLog;

class TLogForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLogForm(QWidget* parent = nullptr);
  ~TLogForm() override;

  // The log a run reports to; lives as long as the window.
  WindowRunLog& RunLog() { return *runLog_; }
  LogModel& Model() { return *model_; }

  // Shows the window for a new run: texts, an empty list, no abort.
  void StartRun();
  // The operations the run's log calls (on this window's thread).
  void AddLine(const QString& line);
  void DeleteLast();
  void EndPosition();
  void RunFinished();

  void SprachenEinstellen() { texts_.Retext(); }
  const ui::WindowTexts& Texts() const { return texts_; }

  QPushButton* AbortBut() const { return abortBut_; }
  QPushButton* CloseBut() const { return closeBut_; }
  QPushButton* CopyBut() const { return copyBut_; }

 signals:
  void AbortRequested();
  // The run's place in the files of its current directory.
  void Progressed(int done, int total);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Abort();
  void Copy();

  ui::WindowTexts texts_{"LogForm"};
  LogModel* model_;
  QListView* list_;
  QPushButton* abortBut_;
  QPushButton* closeBut_;
  QPushButton* copyBut_;
  std::unique_ptr<WindowRunLog> runLog_;
  bool running_ = false;
};

}  // namespace kv::shell
