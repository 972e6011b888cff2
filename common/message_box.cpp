#include "common/message_box.h"

#include <iostream>

namespace kv {
namespace {

MessageBoxHandler* installedHandler = nullptr;

}  // namespace

MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler) {
  MessageBoxHandler* previous = installedHandler;
  installedHandler = handler;
  return previous;
}

int ShowMessageBox(std::string_view caption, std::string_view text, int buttons, int icon) {
  if (installedHandler != nullptr) return installedHandler->Show(caption, text, buttons, icon);
  // A front end that installed nothing still must not lose the message.
  std::cerr << caption << ": " << text << std::endl;
  return UnansweredBox(buttons);
}

}  // namespace kv
