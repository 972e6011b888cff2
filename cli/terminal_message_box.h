#pragma once
// Message boxes of korvantis-cli: the text on stderr, each line headed by the
// caption; a question is answered by --yes, by the user at the terminal, or,
// with nobody there to ask, refused.
#include <iosfwd>

#include "common/message_box.h"

namespace kv::cli {

enum class AnswerPolicy {
  kAssumeYes,      // --yes: every question is answered Yes, Retry/Cancel with Cancel
  kAskOnTerminal,  // the user types the answer
  kRefuse,         // no terminal: nobody can answer
};

// --yes wins; otherwise ask when standard input is a terminal.
AnswerPolicy AnswerPolicyFor(bool yesOption);

class TerminalMessageBox : public MessageBoxHandler {
 public:
  // Boxes are written to `out`; answers are read from `in` (kAskOnTerminal).
  TerminalMessageBox(AnswerPolicy policy, std::ostream& out, std::istream& in);

  int Show(std::string_view caption, std::string_view text, int buttons, int icon) override;

 private:
  int Ask(std::string_view caption, int buttons);

  AnswerPolicy policy_;
  std::ostream& out_;
  std::istream& in_;
};

}  // namespace kv::cli
