/*
 * Expands "$(NAME)" macros one name per round: each round takes the first "$(" with a closing ")",
 * looks the name up and replaces every occurrence of that exact macro. The round limit bounds the
 * work.
 */
#include "project/macro_expansion.h"

#include <cstdlib>

#include "common/run_texts.h"

namespace kv {

std::string ExpandEnvironmentMacros(std::string_view text, const MacroEnvironment& env) {
  std::string result(text);
  for (int round = 0; round < kMaxMacroExpansions; ++round) {
    std::size_t open = result.find("$(");
    if (open == std::string::npos) break;
    std::size_t close = result.find(')', open + 2);
    if (close == std::string::npos) break;
    const std::string name = result.substr(open + 2, close - open - 2);

    std::string value;
    // An empty name skips the process lookup; a process value takes precedence over the IDE's.
    if (const char* fromProcess = name.empty() ? nullptr : std::getenv(name.c_str()))
      value = fromProcess;
    if (value.empty() && env.ideVariable) value = env.ideVariable(name);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (value.empty()) {
      if (env.report) {
        env.report("*** " + Localised(run_text::kEnvNotDefined) + " " + name);
        env.report(" ");
      }
      // "!(" is not searched for, so the name is not looked up again in later rounds.
      value = "!(" + name + ")";
    }

    const std::string macro = "$(" + name + ")";
    std::string replaced;
    std::size_t from = 0;
    // The inserted value is not scanned in this round, but the next round searches the whole text,
    // so a value holding "$(" is expanded later.
    for (std::size_t p = result.find(macro); p != std::string::npos; p = result.find(macro, from)) {
      replaced.append(result, from, p - from);
      replaced.append(value);
      from = p + macro.size();
    }
    replaced.append(result, from);
    result = std::move(replaced);
  }
  return result;
}

}  // namespace kv
