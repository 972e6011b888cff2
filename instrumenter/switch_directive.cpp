#include "instrumenter/switch_directive.h"

#include "common/ascii_text.h"
#include "project/compiler_switch_table.h"

namespace kv {

namespace {

bool IsSign(char c) { return c == '+' || c == '-'; }

}  // namespace

std::vector<std::string> SwitchesOfDirective(std::string_view text) {
  std::vector<std::string> switches;
  std::string upper = ToUpperAscii(TrimBlanks(text));
  std::string_view rest = upper;
  // A loop, not recursion: a hostile line may chain thousands of switches.
  while (rest.size() >= 2 && IsSign(rest[1])) {
    switches.emplace_back(rest.substr(0, 2));
    if (rest.size() <= 4) return switches;
    std::string_view tail = rest.substr(2);
    std::size_t comma = tail.find(',');
    if (comma == std::string_view::npos || comma + 1 == tail.size()) return switches;
    rest = TrimBlanks(tail.substr(comma + 1));
  }

  // Long form, also as the last link of a chain: the first word names the switch.
  std::size_t blank = rest.find_first_of(" \t");
  if (blank == std::string_view::npos) return switches;
  const CompilerSwitch* row = FindSwitchByLongName(rest.substr(0, blank));
  if (row == nullptr) return switches;
  bool on = TrimBlanks(rest.substr(blank + 1)) == "ON";
  switches.push_back(std::string{row->letter, on ? '+' : '-'});
  return switches;
}

std::string OppositeSwitch(std::string_view switchState) {
  std::string opposite(switchState);
  if (opposite.size() == 2) opposite[1] = opposite[1] == '+' ? '-' : '+';
  return opposite;
}

}  // namespace kv
