#pragma once
// The compiler's switch letters with their long directive names and the .dproj
// element names that carry them, and the per-letter states of a project.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

struct CompilerSwitch {
  char letter;
  std::string_view longName;      // {$RANGECHECKS ON} and friends
  std::string_view dprojElement;  // empty when the .dproj has no element for it
  int defaultState;               // used when the .dproj element is absent
};

// Twenty rows in their fixed order; lookups scan from the first row.
extern const std::array<CompilerSwitch, 20> CompilerSwitchTable;

// One state per letter A to Y: 0 off, 1 on, 2 not applicable.
enum : std::uint8_t { kSwitchOff = 0, kSwitchOn = 1, kSwitchNotApplicable = 2 };
using SwitchStates = std::array<std::uint8_t, 25>;

// A to Y off, E F K N not applicable: the state before a project is read.
SwitchStates ResetSwitchStates();
// Every letter not applicable: nothing known about the project's switches.
SwitchStates UnknownSwitchStates();

const CompilerSwitch* FindSwitchByLongName(std::string_view upperName);
const CompilerSwitch* FindSwitchByLetter(char upperLetter);

}  // namespace kv
