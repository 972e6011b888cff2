/*
 * Builds the log dialog around a LogModel shown in a QListView and drives its buttons through a
 * run. StartRun clears the list and enables Abort, AddLine appends a line and scrolls to it, and
 * RunFinished or Abort disable Abort and enable Close. The WindowRunLog made here is given this
 * window, and its abort flag is what AddLine checks before touching the buttons. A close is
 * refused while running_ is set; an accepted close empties the list.
 */
#include "shell/log_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/log_model.h"
#include "shell/window_run_log.h"

namespace kv::shell {

TLogForm::TLogForm(QWidget* parent)
    : QDialog(parent, Qt::Tool), model_(new LogModel(this)), runLog_(std::make_unique<WindowRunLog>(*this)) {
  setObjectName("LogForm");
  setSizeGripEnabled(true);
  list_ = new QListView(this);
  list_->setObjectName("ListBox1");
  list_->setModel(model_);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setUniformItemSizes(true);  // fast with many thousand lines
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QPalette cream = list_->palette();
  cream.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
  cream.setColor(QPalette::Text, Qt::black);
  list_->setPalette(cream);

  abortBut_ = new QPushButton(this);
  abortBut_->setObjectName("AbortBut");
  closeBut_ = new QPushButton(this);
  closeBut_->setObjectName("CloseBut");
  // Close starts disabled; only RunFinished and Abort enable it.
  closeBut_->setEnabled(false);
  copyBut_ = new QPushButton(this);
  copyBut_->setObjectName("CopyBut");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(abortBut_);
  buttons->addStretch();
  buttons->addWidget(copyBut_);
  buttons->addWidget(closeBut_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);

  texts_.Title(this, "Form", "Log");
  texts_.Text(abortBut_, "AbortBut", "Abort");
  texts_.Text(closeBut_, "CloseBut", "Close");
  texts_.Text(copyBut_, "CopyBut", "Copy");
  texts_.Hint(copyBut_, "CopyButHint", "Copy content to clipboard");

  connect(abortBut_, &QPushButton::clicked, this, &TLogForm::Abort);
  connect(closeBut_, &QPushButton::clicked, this, &TLogForm::close);
  connect(copyBut_, &QPushButton::clicked, this, &TLogForm::Copy);
  // Sized in font lines: a 16-pixel line gives 720 by 448 pixels.
  const int line = fontMetrics().height();
  resize(line * 45, line * 28);
}

TLogForm::~TLogForm() = default;

void TLogForm::StartRun() {
  // Retext picks up a language changed since the window was last shown.
  texts_.Retext();
  model_->Clear();
  runLog_->Reset();
  running_ = true;
  abortBut_->setEnabled(true);
  closeBut_->setEnabled(false);
  show();
  raise();
}

void TLogForm::AddLine(const QString& line) {
  model_->Append(line);
  // After "Abort" the run still reports where it stopped; the buttons stay as
  // "Abort" left them.
  if (running_ && !runLog_->AbortRequested()) {
    abortBut_->setEnabled(true);
    closeBut_->setEnabled(false);
  }
  // Each new line is scrolled into view, so the newest report stays visible.
  list_->scrollToBottom();
}

void TLogForm::DeleteLast() { model_->RemoveLast(); }

void TLogForm::EndPosition() {
  // Puts the last line at the top of the view; on an empty list nothing happens.
  if (model_->rowCount() > 0) list_->scrollTo(model_->index(model_->rowCount() - 1), QAbstractItemView::PositionAtTop);
}

void TLogForm::RunFinished() {
  running_ = false;
  abortBut_->setEnabled(false);
  closeBut_->setEnabled(true);
  list_->viewport()->update();
}

void TLogForm::Abort() {
  runLog_->Abort();
  abortBut_->setEnabled(false);
  closeBut_->setEnabled(true);
  // The run log is told first, so the flag AddLine checks is set before anyone receives the
  // signal.
  emit AbortRequested();
}

void TLogForm::Copy() {
  const QStringList& lines = model_->Lines();
  if (lines.isEmpty()) return;
  QString text;
  // Every line, the last one included, ends with CR LF: lines "a" and "b" give "a\r\nb\r\n".
  for (const QString& l : lines) text += l + "\r\n";
  QApplication::clipboard()->setText(text);
  list_->clearSelection();
}

void TLogForm::closeEvent(QCloseEvent* event) {
  // A running run is stopped by "Abort", never by closing its log.
  if (running_) {
    event->ignore();
    return;
  }
  // Every accepted close empties the list, so a reopened window starts blank.
  model_->Clear();
  QDialog::closeEvent(event);
}

}  // namespace kv::shell
