#pragma once
// Text of counts, times and percentages as every viewer table shows them.
#include <string>
#include <string_view>

#include "viewer/number_format.h"

namespace kv {

enum class TimeUnitMode { Automatic = 0, Microseconds = 1, Milliseconds = 2, Seconds = 3 };

struct DisplayOptions {
  bool cycleMode = false;  // raw cycle counts instead of times
  TimeUnitMode unitMode = TimeUnitMode::Automatic;
  int decimals = 3;  // 0..3
};

class ValueFormatter {
 public:
  DisplayOptions options;
  NumberFormat number;                 // counts and times
  std::string percentSeparator = ".";  // percentages only
  double effectiveMhz = 1;             // cycles per microsecond

  // Count: grouped, no decimals.
  std::string Count(double value) const;
  // Time of `cycles`: a count in cycle mode, else a number with the chosen
  // decimals and its unit suffix (" µs", " ms", " s", or automatic " s ", " m ", " h ").
  std::string Time(double cycles) const;
  // Two decimals with the local separator; `width5` pads to five characters.
  std::string Percent(double value, bool width5 = false) const;
  // The two-decimal text of a result file with its separator made local.
  std::string PercentFromFile(std::string_view text) const;
};

}  // namespace kv
