/*
 * Checks that program-wide message boxes reach whatever handler is installed, with caption, text,
 * button and icon codes passed through, and what happens once none is installed.
 * SetMessageBoxHandler returns the handler it replaces, so the test puts the earlier one back
 * before checking the unhandled path.
 */
#include "common/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

class RecordingBox : public MessageBoxHandler {
 public:
  int Show(std::string_view caption, std::string_view text, int buttons, int icon) override {
    seen = std::string(caption) + "|" + std::string(text) + "|" + std::to_string(buttons) + "|" +
           std::to_string(icon);
    // A fixed answer, so the test can see that ShowMessageBox hands back the handler's answer
    // unchanged.
    return kAnswerNo;
  }
  std::string seen;
};

TEST(MessageBoxTest, TheProgramWideBoxGoesToTheInstalledFrontEnd) {
  RecordingBox box;
  MessageBoxHandler* before = SetMessageBoxHandler(&box);
  EXPECT_EQ(ShowMessageBox("See Log for Warnings !!!", kButtonsYesNo, kIconError), kAnswerNo);
  EXPECT_EQ(box.seen, "Zantrovel|See Log for Warnings !!!|2|2");
  EXPECT_EQ(ShowMessageBox("Zantrovel: Commandline parameters", "x", kButtonsOk, kIconNone),
            kAnswerNo);
  EXPECT_EQ(box.seen, "Zantrovel: Commandline parameters|x|1|0");
  EXPECT_EQ(SetMessageBoxHandler(before), &box);
  // Nobody installed: a question is refused, never taken as Yes.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ShowMessageBox("Continue ?", kButtonsYesNo, kIconNone), kAnswerOther);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Zantrovel: Continue ?\n");
}

}  // namespace
}  // namespace kv
