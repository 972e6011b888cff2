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

// Every byte at every position of lines short and long (the long ones go
// sixteen bytes at a time, their last bytes in an overlapping step).
TEST(AsciiText, UpperCasingIntoABufferChangesOnlyAToZ) {
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 33u, 256u}) {
    for (int first = 0; first < 256; ++first) {
      std::string text(length, '\0');
      for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>((first + i * 7) % 256);
      std::string upper(length, '\0');
      ToUpperAsciiInto(text, upper.data());
      for (std::size_t i = 0; i < length; ++i) {
        ASSERT_EQ(upper[i], ToUpperAscii(text[i])) << "length " << length << ", byte " << i;
      }
    }
  }
}

}  // namespace
}  // namespace kv
