#pragma once
// Turns the text of a switch directive ("R+", "O-,W+", "RANGECHECKS ON") into
// the switch states it sets, each a letter and a sign ("R+").
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// `text` is the directive's text between "{$" and "}". Short forms may chain
// with "," ("O-,W+"); a long name is looked up in CompilerSwitchTable and gives
// "+" only for ON. Texts that set no switch (a resource file, an application
// type) give an empty list.
std::vector<std::string> SwitchesOfDirective(std::string_view text);

// "R+" -> "R-" and back.
std::string OppositeSwitch(std::string_view switchState);

}  // namespace kv
