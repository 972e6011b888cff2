#pragma once
// The program-wide message box as a QMessageBox with the caption
// "Zantrovel". A run on the worker thread asks through it too: the box is
// then shown on the window thread and the run waits for the answer.
#include <QObject>
#include <functional>

#include "common/message_box.h"

namespace kv::shell {

class QtMessageBox : public QObject, public MessageBoxHandler {
  Q_OBJECT
 public:
  int Show(std::string_view caption, std::string_view text, int buttons, int icon) override;

  // Tests answer instead of a user: called with (caption, text, buttons),
  // returns the answer. Empty: real boxes.
  using Answerer = std::function<int(const QString&, const QString&, int)>;
  void SetAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

 private:
  int ShowHere(const QString& caption, const QString& text, int buttons, int icon);
  Answerer answerer_;
};

}  // namespace kv::shell
