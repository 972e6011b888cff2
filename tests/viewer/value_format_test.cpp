/*
 * Tests NumberFormat and ValueFormatter. NumberFormat is built either from a C++ locale's numpunct
 * facet or from three strings, and its output is checked for digit grouping, round-half-even
 * results and exact agreement with std::to_chars over fixed and random doubles. ValueFormatter is
 * checked for time texts in each unit mode at a fixed clock rate, and for percent texts written
 * with a local separator.
 */
#include "viewer/value_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <locale>
#include <random>
#include <string>
#include <vector>

namespace kv {
namespace {

// A locale with German separators, built from a facet so the test does not
// depend on the locales installed on the machine.
struct GermanPunct : std::numpunct<wchar_t> {
  // Groups of three: a grouping string whose last size repeats for every further group, so "\3"
  // groups the whole integer part.
  wchar_t do_decimal_point() const override { return L','; }
  wchar_t do_thousands_sep() const override { return L'.'; }
  std::string do_grouping() const override { return "\3"; }
};
// Its separator is a wide character outside ASCII, so FromLocale must turn it into a multi-byte
// narrow string, which the narrow case expects between the groups.
struct NarrowSpacePunct : std::numpunct<wchar_t> {
  wchar_t do_decimal_point() const override { return L','; }
  wchar_t do_thousands_sep() const override { return L'\u202F'; }
  std::string do_grouping() const override { return "\3"; }
};

// Arguments in order: group separator, decimal point, group sizes.
NumberFormat English() { return {",", ".", "\3"}; }

TEST(NumberFormatTest, GroupsThroughTheCppLocale) {
  // The locale takes ownership of the facet it is given; only numpunct differs from the classic
  // locale.
  NumberFormat german = NumberFormat::FromLocale(std::locale(std::locale::classic(), new GermanPunct));
  EXPECT_EQ(german.Format(1234567, 0), "1.234.567");
  // Grouping applies to the integer part only, and the fraction is padded with zeros to three
  // places.
  EXPECT_EQ(german.Format(1234.5, 3), "1.234,500");
  NumberFormat narrow =
      NumberFormat::FromLocale(std::locale(std::locale::classic(), new NarrowSpacePunct));
  EXPECT_EQ(narrow.Format(1234567, 0), "1\xE2\x80\xAF" "234\xE2\x80\xAF" "567");
  // The classic locale groups nothing.
  EXPECT_EQ(NumberFormat::FromLocale(std::locale::classic()).Format(1234567, 0), "1234567");
  // .25 is exact in binary, so rounding to one place is a true half and goes to the even digit,
  // giving .2.
  EXPECT_EQ(English().Format(-1234567.25, 1), "-1,234,567.2");
  EXPECT_EQ(English().Format(999, 0), "999");
  // A result that rounds to all zeros drops its minus sign.
  EXPECT_EQ(English().Format(-0.0001, 3), "0.000");
  // Indian grouping: 3 then 2 repeating.
  NumberFormat indian{",", ".", "\3\2"};
  // Sizes apply from the right: 678 first, then 45, 23 and 1 in repeating groups of two.
  EXPECT_EQ(indian.Format(12345678, 0), "1,23,45,678");
}

TEST(NumberFormatTest, RoundsHalvesToEven) {
  // Halves go to the even neighbour on both sides of zero, so -2.5 gives -2, not -3.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  // 0.125 is 12.5 hundredths exactly, a true half, so it rounds down to the even 12; 0.375 gives
  // 37.5 and rounds up to 38.
  EXPECT_EQ(English().Format(0.125, 2), "0.12");  // exactly representable half
  EXPECT_EQ(English().Format(0.375, 2), "0.38");
  EXPECT_EQ(English().Format(2.5, 0), "2");
}

// Format takes a shortcut through integers; it must write what to_chars writes
// for every value, halves and near-halves included.
TEST(NumberFormatTest, MatchesToCharsForAnyValue) {
  // With an empty grouping no separators are written, so the output can be compared with to_chars
  // character for character.
  const NumberFormat plain{",", ".", ""};
  // A fixed seed keeps every failing value reproducible.
  std::mt19937_64 random(7);
  // Decimal near-halves that binary cannot hold exactly, 2^52 - 0.5 (the largest double with a
  // half fraction), values near the top of int64 and of double, the smallest subnormal, and
  // negatives that round to zero.
  std::vector<double> values = {0.0005, 0.0015, 0.0025, 1.0005, 2.675, 1e15 + 0.5, 8.9e15,
                                4503599627370495.5, 9.1e18, 1.7e308, 5e-324, -0.0004, -0.0};
  for (int i = 0; i < 20000; ++i) {
    // Cycle counts below 2e12 divided by a rate of 1000 to 5999, as when cycles are turned into
    // times.
    double cycles = static_cast<double>(random() % 2000000000000ull);
    values.push_back(cycles / (1000 + static_cast<double>(random() % 5000)));  // times
    // Multiples of 1/2048 below one plus an integer: exact binary fractions, so 0 to 3 decimals
    // meet exact halves.
    values.push_back(std::ldexp(static_cast<double>(random() % 2048), -11) +
                     static_cast<double>(random() % 100000));  // exact halves and eighths
    // The sign bit is always set, so these are negative doubles of every exponent; infinities and
    // NaNs are skipped.
    double any = std::bit_cast<double>(random() | 1ull << 63);  // any magnitude
    if (std::isfinite(any)) values.push_back(any);
  }
  for (double v : values) {
    for (int decimals = 0; decimals <= 3; ++decimals) {
      // Large enough for 1.7e308 in fixed notation: 309 integer digits, a sign, a point and three
      // decimals.
      char buffer[400];
      auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed,
                               decimals).ptr;
      std::string expected(buffer, end);
      // to_chars keeps the minus on an all-zero result such as -0.0 or -0.0004 at 3 decimals;
      // Format does not.
      if (expected.find_first_of("123456789") == std::string::npos && expected[0] == '-') {
        expected.erase(0, 1);  // a negative zero is shown unsigned
      }
      // ASSERT stops at the first mismatch instead of reporting thousands.
      ASSERT_EQ(plain.Format(v, decimals), expected) << v << " with " << decimals;
    }
  }
}

// One expected text for a set of options (cycle mode, unit mode, decimals) and a cycle count.
struct TimeCase {
  DisplayOptions options;
  double cycles;
  const char* text;
};

TEST(ValueFormatterTest, TimeTextsByMode) {
  // At 1000 MHz: 59.5e9 cycles are 59.5 s, 90e9 are 90 s and so 1.5 m, 3600e9 stay at 60 minutes
  // and 7200e9 become hours; in automatic mode s, m and h are followed by a space. In cycle mode
  // the raw count is grouped.
  const TimeCase cases[] = {
      // Automatic units at 1000 MHz: 1000 cycles are 1 µs.
      {{false, TimeUnitMode::Automatic, 3}, 999e3, "999.000 \xC2\xB5s"},
      {{false, TimeUnitMode::Automatic, 3}, 1000e3, "1.000 ms"},
      {{false, TimeUnitMode::Automatic, 3}, 999999e3, "999.999 ms"},
      {{false, TimeUnitMode::Automatic, 3}, 59.5e9, "59.500 s "},
      {{false, TimeUnitMode::Automatic, 3}, 90e9, "1.500 m "},
      {{false, TimeUnitMode::Automatic, 3}, 3600e9, "60.000 m "},
      {{false, TimeUnitMode::Automatic, 3}, 7200e9, "2.000 h "},
      {{false, TimeUnitMode::Automatic, 0}, 1234567e3, "1 s "},
      {{false, TimeUnitMode::Seconds, 0}, 400e6, "0 s"},
      {{false, TimeUnitMode::Milliseconds, 1}, 1234567e3, "1,234.6 ms"},
      {{false, TimeUnitMode::Microseconds, 2}, 1500, "1.50 \xC2\xB5s"},
      {{true, TimeUnitMode::Automatic, 3}, 1234567, "1,234,567"},
  };
  for (const TimeCase& c : cases) {
    // A fresh formatter per case, so no case sees state left by another.
    ValueFormatter f;
    f.options = c.options;
    f.number = English();
    f.effectiveMhz = 1000;
    EXPECT_EQ(f.Time(c.cycles), c.text) << c.cycles;
  }
}

TEST(ValueFormatterTest, PercentagesUseTheLocalSeparator) {
  ValueFormatter f;
  f.percentSeparator = ",";
  // Two decimals, with the decimal point replaced: 12.3456 gives 12,35.
  EXPECT_EQ(f.Percent(12.3456), "12,35");
  // The second argument pads with a leading space: 5.5 gives " 5,50".
  EXPECT_EQ(f.Percent(5.5, true), " 5,50");
  // A percent text read from a file, written with '.', only has its separator replaced.
  EXPECT_EQ(f.PercentFromFile("12.35"), "12,35");
  EXPECT_EQ(f.PercentFromFile("0.00"), "0,00");
}

}  // namespace
}  // namespace kv
