#pragma once
// "$(NAME)" macros in directory texts. Names are environment variables; what
// the process environment lacks may come from the IDE's own environment
// variables (its registry key). An undefined name is reported and left as
// "!(NAME)", so the directory is not found later and the run says so there.
#include <functional>
#include <string>
#include <string_view>

namespace kv {

struct MacroEnvironment {
  // The IDE's value of a variable, empty when it has none (may be unset).
  std::function<std::string(std::string_view name)> ideVariable;
  // Receives each log line of an undefined variable (may be unset). A line
  // starting with "*** " counts one error in the run log.
  std::function<void(std::string_view line)> report;
};

// Expansions per call at most: a variable that refers to itself would never end.
inline constexpr int kMaxMacroExpansions = 100;

std::string ExpandEnvironmentMacros(std::string_view text, const MacroEnvironment& env);

}  // namespace kv
