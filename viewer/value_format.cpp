/*
 * Turns counts, cycle times and percentages into display text. Time converts cycles to
 * microseconds through effectiveMhz and picks the unit from the options. Percentages are formatted
 * with two decimals and then get the local separator swapped in.
 */
#include "viewer/value_format.h"

#include <cmath>
#include <cstdio>

namespace kv {

std::string ValueFormatter::Count(double value) const { return number.Format(value, 0); }

std::string ValueFormatter::Time(double cycles) const {
  if (options.cycleMode) return Count(cycles);
  // A rate of zero or less falls back to 1, so the cycles are shown as microseconds.
  const double mhz = effectiveMhz > 0 ? effectiveMhz : 1;
  double us = cycles / mhz;
  double shown = us;
  const char* suffix = " \xC2\xB5s";
  switch (options.unitMode) {
    case TimeUnitMode::Microseconds:
      break;
    case TimeUnitMode::Milliseconds:
      shown = us / 1000;
      suffix = " ms";
      break;
    case TimeUnitMode::Seconds:
      shown = us / 1000000;
      suffix = " s";
      break;
    case TimeUnitMode::Automatic:
      if (us < 1000) {
      } else if (us < 1000000) {
        shown = us / 1000;
        suffix = " ms";
      } else {
        double seconds = us / 1000000;
        if (seconds < 60) {
          shown = seconds;
          suffix = " s ";
        } else if (seconds / 60 > 60) {
          shown = seconds / 3600;
          suffix = " h ";
        } else {
          shown = seconds / 60;
          suffix = " m ";
        }
      }
      break;
  }
  std::string text = number.Format(shown, options.decimals);
  text += suffix;
  return text;
}

static std::string LocalSeparator(std::string text, const std::string& separator) {
  // The character before the last two digits is the decimal point.
  if (text.size() >= 3) text.replace(text.size() - 3, 1, separator);
  return text;
}

std::string ValueFormatter::Percent(double value, bool width5) const {
  if (!std::isfinite(value)) value = 0;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, width5 ? "%5.2f" : "%.2f", value);
  return LocalSeparator(buffer, percentSeparator);
}

std::string ValueFormatter::PercentFromFile(std::string_view text) const {
  return LocalSeparator(std::string(text), percentSeparator);
}

}  // namespace kv
