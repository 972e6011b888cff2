#include "common/ascii_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

TEST(AsciiText, ContainsIgnoringCaseTable) {
  struct Case {
    const char* text;
    const char* upperNeedle;
    bool holds;
  };
  const Case cases[] = {
      {"x := 1; //profile-no", "//PROFILE-NO", true},
      {"//Profile-No", "//PROFILE-NO", true},
      {"// see // PROFILE-NO", "//PROFILE-NO", false},
      {"// note //profile-activate here", "//PROFILE-ACTIVATE", true},
      {"///profile-no", "//PROFILE-NO", true},  // the second "/" starts it
      {"//profile-n", "//PROFILE-NO", false},   // cut off at the end
      {"", "//PROFILE-NO", false},
      {"abc", "", true},
      {"tthread", "TTHREAD", true},  // a needle led by a letter
      {"xTThreaD", "TTHREAD", true},
      {"tthrea", "TTHREAD", false},
      {"\xff//PROFILE-NO\xfe", "//PROFILE-NO", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContainsIgnoringAsciiCase(c.text, c.upperNeedle), c.holds) << c.text << " / " << c.upperNeedle;
  }
}

TEST(AsciiText, UpperCasingIntoABufferChangesOnlyAToZ) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string upper(all.size(), '\0');
  ToUpperAsciiInto(all, upper.data());
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(upper[static_cast<std::size_t>(c)], ToUpperAscii(static_cast<char>(c))) << c;
  }
}

}  // namespace
}  // namespace kv
