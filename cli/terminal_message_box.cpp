/*
 * Implements the command-line message box. Show writes the text line by line under the caption
 * and, for a question, settles the answer through the policy that AnswerPolicyFor chose. The fixed
 * Choice tables tie each button set to its words and answer codes. ChoicesOf picks a table,
 * PromptOf builds the prompt from it, Match maps a typed reply back to it, and WordOf finds the
 * word for the answer assumed under --yes.
 */
#include "cli/terminal_message_box.h"

#include <unistd.h>

#include <istream>
#include <ostream>
#include <span>
#include <string>

#include "common/ascii_text.h"

namespace kv::cli {
namespace {

// The word's first letter is both the bracketed shortcut in the prompt and an accepted reply, so
// the words in one table need distinct first letters for each shortcut to reach its own answer.
struct Choice {
  std::string_view word;
  int answer;
};

constexpr Choice kYesNo[] = {{"yes", kAnswerYes}, {"no", kAnswerNo}};
constexpr Choice kYesNoCancel[] = {{"yes", kAnswerYes}, {"no", kAnswerNo}, {"cancel", kAnswerCancel}};
constexpr Choice kRetryCancel[] = {{"retry", kAnswerOther}, {"cancel", kAnswerCancel}};

// Any button code other than the two yes/no sets falls back to retry/cancel, kButtonsOk included.
std::span<const Choice> ChoicesOf(int buttons) {
  if (buttons == kButtonsYesNo) return kYesNo;
  if (buttons == kButtonsYesNoCancel) return kYesNoCancel;
  return kRetryCancel;
}

// "[y]es/[n]o/[c]ancel"
std::string PromptOf(std::span<const Choice> choices) {
  std::string prompt;
  for (const Choice& c : choices) {
    if (!prompt.empty()) prompt += '/';
    prompt += '[';
    prompt += c.word.front();
    prompt += ']';
    prompt += c.word.substr(1);
  }
  return prompt + "? ";
}

// Whole word or its first letter, in any case.
const Choice* Match(std::span<const Choice> choices, std::string_view typed) {
  // The reply is trimmed of blanks and upper-cased before comparing, so " y " matches yes. An
  // empty reply matches nothing, which sends Ask back to its prompt.
  const std::string word = ToUpperAscii(TrimBlanks(typed));
  for (const Choice& c : choices)
    if (!word.empty() && (word == ToUpperAscii(c.word) || word == ToUpperAscii(c.word.substr(0, 1))))
      return &c;
  return nullptr;
}

// Returns an empty word when the button set has no choice with that answer code.
std::string_view WordOf(int buttons, int answer) {
  for (const Choice& c : ChoicesOf(buttons))
    if (c.answer == answer) return c.word;
  return "";
}

}  // namespace

AnswerPolicy AnswerPolicyFor(bool yesOption) {
  if (yesOption) return AnswerPolicy::kAssumeYes;
  return ::isatty(STDIN_FILENO) ? AnswerPolicy::kAskOnTerminal : AnswerPolicy::kRefuse;
}

TerminalMessageBox::TerminalMessageBox(AnswerPolicy policy, std::ostream& out, std::istream& in)
    : policy_(policy), out_(out), in_(in) {}

int TerminalMessageBox::Show(std::string_view caption, std::string_view text, int buttons,
                             int icon) {
  // One output line per line of the text, whatever its line ends.
  for (std::size_t pos = 0;;) {
    // Splits at CR, LF or CRLF. For example, "a\r\nb\n" prints "a" and then "b": the CRLF pair
    // advances pos by two, and a break at the very end stops the loop without an extra empty line.
    // An empty text still prints one line holding just the caption.
    const std::size_t end = text.find_first_of("\r\n", pos);
    out_ << caption << ": " << text.substr(pos, end - pos) << '\n';
    if (end == std::string_view::npos) break;
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (pos == text.size()) break;
  }
  if (buttons == kButtonsOk) {
    out_.flush();
    return kAnswerOk;
  }
  // Starts as the unanswered result, which the kRefuse case returns unchanged.
  int answer = UnansweredBox(buttons);
  switch (policy_) {
    case AnswerPolicy::kAssumeYes:
      // Under --yes, the two yes/no sets answer Yes and every other set answers Cancel. The chosen
      // word is echoed so that the log shows the answer.
      answer = buttons == kButtonsYesNo || buttons == kButtonsYesNoCancel ? kAnswerYes : kAnswerCancel;
      out_ << caption << ": " << WordOf(buttons, answer) << " (--yes)\n";
      break;
    case AnswerPolicy::kAskOnTerminal:
      answer = Ask(caption, buttons);
      break;
    case AnswerPolicy::kRefuse:
      out_ << caption << ": no terminal to answer this question; run with --yes to answer yes\n";
      break;
  }
  out_.flush();
  return answer;
}

int TerminalMessageBox::Ask(std::string_view caption, int buttons) {
  const std::span<const Choice> choices = ChoicesOf(buttons);
  const std::string prompt = PromptOf(choices);
  std::string typed;
  for (;;) {
    out_ << caption << ": " << prompt << std::flush;
    if (!std::getline(in_, typed)) {
      // End of input closes the box unanswered.
      out_ << '\n';
      return UnansweredBox(buttons);
    }
    // An unrecognised reply loops back to the same prompt without any message.
    if (const Choice* c = Match(choices, typed)) return c->answer;
  }
}

}  // namespace kv::cli
