/*
 * Tests how TerminalMessageBox turns a message box into terminal lines and picks its answer.
 * OK-only boxes return at once without reading input. The kAssumeYes and kRefuse policies answer
 * questions without reading. kAskOnTerminal prompts until a typed line matches a button or the
 * input ends. Each case has its own string streams, so output is compared byte for byte and tellg
 * shows whether input was consumed.
 */
#include "cli/terminal_message_box.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kv::cli {
namespace {

TEST(TerminalMessageBoxTest, MessageLinesCarryTheCaptionAndWaitForNobody) {
  std::ostringstream out;
  std::istringstream in("y\n");
  TerminalMessageBox box(AnswerPolicy::kAskOnTerminal, out, in);
  // Each line of the text, split at CR LF, becomes an output line led by the caption and ": ". An
  // OK-only box returns kAnswerOk without reading.
  EXPECT_EQ(box.Show("Zantrovel", "Exe output directory does not exist !!!\r\nWill be created "
                     "by compilation !", kButtonsOk, kIconWarning),
            kAnswerOk);
  // A caption that already holds text gets the message after ": " on the same line, and the text's
  // final line break adds no empty line.
  EXPECT_EQ(box.Show("Zantrovel: File does not exist", "/p/a.dpr\n", kButtonsOk, kIconNone),
            kAnswerOk);
  // A lone CR splits too, and the empty line between the two LFs still gets its caption: a, b,
  // empty, c.
  EXPECT_EQ(box.Show("Zantrovel", "a\rb\n\nc", kButtonsOk, kIconNone), kAnswerOk);
  EXPECT_EQ(out.str(),
            "Zantrovel: Exe output directory does not exist !!!\n"
            "Zantrovel: Will be created by compilation !\n"
            "Zantrovel: File does not exist: /p/a.dpr\n"
            "Zantrovel: a\nZantrovel: b\nZantrovel: \nZantrovel: c\n");
  // The typed answer is still there for a question.
  EXPECT_EQ(in.tellg(), 0);
}

TEST(TerminalMessageBoxTest, AnswersWithoutAskingFollowThePolicy) {
  const struct {
    AnswerPolicy policy;
    int buttons;
    int answer;
    const char* lastLine;
  } cases[] = {
      {AnswerPolicy::kAssumeYes, kButtonsYesNo, kAnswerYes, "Zantrovel: yes (--yes)\n"},
      {AnswerPolicy::kAssumeYes, kButtonsYesNoCancel, kAnswerYes, "Zantrovel: yes (--yes)\n"},
      // Retrying by itself could go on for ever.
      {AnswerPolicy::kAssumeYes, kButtonsRetryCancel, kAnswerCancel, "Zantrovel: cancel (--yes)\n"},
      {AnswerPolicy::kRefuse, kButtonsYesNo, kAnswerOther, nullptr},
      {AnswerPolicy::kRefuse, kButtonsYesNoCancel, kAnswerCancel, nullptr},
      {AnswerPolicy::kRefuse, kButtonsRetryCancel, kAnswerCancel, nullptr},
  };
  // kAssumeYes answers Yes where Yes is offered and Cancel for Retry/Cancel. kRefuse gives
  // kAnswerOther or kAnswerCancel and writes some line naming --yes.
  for (const auto& c : cases) {
    std::ostringstream out;
    std::istringstream in("no\n");
    TerminalMessageBox box(c.policy, out, in);
    EXPECT_EQ(box.Show("Zantrovel", "Do you really want to continue ?", c.buttons, kIconNone),
              c.answer);
    const std::string text = out.str();
    EXPECT_TRUE(text.starts_with("Zantrovel: Do you really want to continue ?\n")) << text;
    if (c.lastLine) EXPECT_TRUE(text.ends_with(c.lastLine)) << text;
    else EXPECT_NE(text.find("--yes"), std::string::npos) << text;
    EXPECT_EQ(in.tellg(), 0);
  }
}

TEST(TerminalMessageBoxTest, TheUserTypesTheAnswer) {
  const struct {
    int buttons;
    const char* typed;
    int answer;
    int prompts;
  } cases[] = {
      {kButtonsYesNo, "y\n", kAnswerYes, 1},
      {kButtonsYesNo, "maybe\n  NO \n", kAnswerNo, 2},
      {kButtonsYesNo, "c\n", kAnswerOther, 2},  // no Cancel to choose; then the input ends
      {kButtonsYesNoCancel, "Cancel\n", kAnswerCancel, 1},
      {kButtonsYesNoCancel, "\nyes\n", kAnswerYes, 2},
      {kButtonsYesNoCancel, "", kAnswerCancel, 1},
      {kButtonsRetryCancel, "r\n", kAnswerOther, 1},
      {kButtonsRetryCancel, "y\nc\n", kAnswerCancel, 2},
  };
  // In the second case "maybe" matches no choice and brings a second prompt, then "  NO " is
  // trimmed and matched regardless of case. Empty input ends in Cancel after one prompt, and "r"
  // for Retry returns kAnswerOther.
  for (const auto& c : cases) {
    std::ostringstream out;
    std::istringstream in(c.typed);
    TerminalMessageBox box(AnswerPolicy::kAskOnTerminal, out, in);
    EXPECT_EQ(box.Show("Zantrovel", "Did you back up the source code ?", c.buttons, kIconWarning),
              c.answer)
        << c.typed;
    const std::string text = out.str();
    const std::string prompt = c.buttons == kButtonsYesNo        ? "[y]es/[n]o? "
                               : c.buttons == kButtonsYesNoCancel ? "[y]es/[n]o/[c]ancel? "
                                                                  : "[r]etry/[c]ancel? ";
    int prompts = 0;
    // Counts each occurrence of the prompt in the output, one per answer asked for.
    for (std::size_t at = text.find(prompt); at != std::string::npos; at = text.find(prompt, at + 1))
      ++prompts;
    EXPECT_EQ(prompts, c.prompts) << c.typed << "\n" << text;
  }
}

}  // namespace
}  // namespace kv::cli
