/*
 * Shows the program's message boxes through Qt. Show takes UTF-8 caption and text, shortens the
 * text and runs the box on this object's thread, blocking a caller on any other thread until the
 * box is answered. ShowHere builds the QMessageBox from the button and icon codes, or asks the
 * test answerer instead, and maps the pressed button back to an answer code.
 */
#include "shell/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace kv::shell {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

int QtMessageBox::Show(std::string_view caption, std::string_view text, int buttons, int icon) {
  const QString c = FromUtf8(caption);
  // The box's text is limited to 255 characters, as the program always had it.
  const QString t = FromUtf8(text).left(255);
  // From another thread the box is queued to this object's thread and the caller blocks. answer
  // keeps UnansweredBox(buttons) if the lambda does not run.
  if (QThread::currentThread() == thread()) return ShowHere(c, t, buttons, icon);
  int answer = UnansweredBox(buttons);
  QMetaObject::invokeMethod(
      this, [&] { answer = ShowHere(c, t, buttons, icon); }, Qt::BlockingQueuedConnection);
  return answer;
}

int QtMessageBox::ShowHere(const QString& caption, const QString& text, int buttons, int icon) {
  if (answerer_) return answerer_(caption, text, buttons);
  // Any icon code other than warning or error shows no icon.
  QMessageBox box(icon == kIconWarning ? QMessageBox::Warning
                  : icon == kIconError ? QMessageBox::Critical
                                       : QMessageBox::NoIcon,
                  caption, text);
  switch (buttons) {
    case kButtonsOk: box.setStandardButtons(QMessageBox::Ok); break;
    case kButtonsYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case kButtonsYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    // Any other button code gets Retry and Cancel; Retry then maps to kAnswerOther.
    default: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
  }
  // Task-modal: the box blocks every window of the program.
  box.setWindowModality(Qt::ApplicationModal);
  switch (box.exec()) {
    case QMessageBox::Ok: return kAnswerOk;
    case QMessageBox::No: return kAnswerNo;
    case QMessageBox::Yes: return kAnswerYes;
    case QMessageBox::Cancel: return kAnswerCancel;
    default: return kAnswerOther;
  }
}

}  // namespace kv::shell
