#pragma once
// The program-wide message and question box. The core asks through
// ShowMessageBox; each front end installs how a box is shown (a dialog in the
// window program, stderr and a prompt in the headless one).
#include <string_view>

namespace kv {

// Buttons.
inline constexpr int kButtonsOk = 1;
inline constexpr int kButtonsYesNo = 2;
inline constexpr int kButtonsYesNoCancel = 3;
inline constexpr int kButtonsRetryCancel = 4;  // any other value as well
// Icons.
inline constexpr int kIconNone = 0;
inline constexpr int kIconWarning = 1;
inline constexpr int kIconError = 2;
// Answers. kAnswerOther (Retry, or the box closed without an answer) is a
// refusal to every caller.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerNo = 2;
inline constexpr int kAnswerYes = 3;
inline constexpr int kAnswerCancel = 4;
inline constexpr int kAnswerOther = 5;

// The answer of a box that nobody answers: Cancel where the box has it, a
// refusal otherwise, OK for a plain message.
inline int UnansweredBox(int buttons) {
  if (buttons == kButtonsOk) return kAnswerOk;
  return buttons == kButtonsYesNo ? kAnswerOther : kAnswerCancel;
}

inline constexpr std::string_view kMessageCaption = "Zantrovel";

class MessageBoxHandler {
 public:
  virtual ~MessageBoxHandler() = default;
  // `text` may hold line breaks ("\n", "\r\n" or "\r").
  virtual int Show(std::string_view caption, std::string_view text, int buttons, int icon) = 0;
};

// Installs the front end's boxes (nullptr: none) and returns the one before.
MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler);

// Shows the box and returns the answer. Without a handler the text goes to
// stderr and a question is refused.
int ShowMessageBox(std::string_view caption, std::string_view text, int buttons, int icon);
inline int ShowMessageBox(std::string_view text, int buttons, int icon) {
  return ShowMessageBox(kMessageCaption, text, buttons, icon);
}

}  // namespace kv
