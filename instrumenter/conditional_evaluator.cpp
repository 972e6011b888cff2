#include "instrumenter/conditional_evaluator.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <limits>

#include "common/ascii_text.h"
#include "instrumenter/condition_expression.h"
#include "instrumenter/switch_directive.h"

namespace kv {

void ConditionalEvaluator::StartFile(std::string_view projectDefines, const SwitchStates& states) {
  symbols_.clear();
  depth_ = 0;
  overflowDepth_ = 0;
  overall_ = true;
  symbolOverflow_ = false;
  depthOverflowSeen_ = false;

  std::string defines = ToUpperAscii(projectDefines);
  for (char& c : defines)
    if (c == ',' || c == ';') c = ' ';
  numbers_.clear();
  std::string_view rest = defines;
  while (!(rest = TrimBlanks(rest)).empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsBlankChar(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    // "NAME=30202" or "NAME:=30202" (as fpc's -d takes it): a symbol with a
    // number, for comparisons in $IF.
    const std::size_t equals = word.find('=');
    if (equals != std::string_view::npos && equals > 0) {
      std::string_view name = word.substr(0, word[equals - 1] == ':' ? equals - 1 : equals);
      std::string_view digits = word.substr(equals + 1);
      long long value = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (!name.empty() && ec == std::errc() && p == digits.data() + digits.size()) {
        Add(name);
        numbers_.emplace_back(std::string(name), value);
        continue;
      }
    }
    Add(word);
  }

  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i] == kSwitchNotApplicable) continue;
    // Any state other than off counts as on, as the project reader treats it.
    Add(std::string{char('A' + i), states[i] == kSwitchOff ? '-' : '+'});
  }
}

int ConditionalEvaluator::Depth() const { return depth_ + overflowDepth_; }

bool ConditionalEvaluator::Inactive() const { return Depth() > 0 && !overall_; }

void ConditionalEvaluator::IfDefined(std::string_view symbol) {
  Push(Contains(ToUpperAscii(TrimBlanks(symbol))));
}

void ConditionalEvaluator::IfNotDefined(std::string_view symbol) {
  Push(!Contains(ToUpperAscii(TrimBlanks(symbol))));
}

void ConditionalEvaluator::IfOption(std::string_view switchText) {
  std::vector<std::string> switches = SwitchesOfDirective(switchText);
  // A switch text that names no switch cannot be read: taken as true.
  Push(switches.empty() || Contains(switches.front()));
}

void ConditionalEvaluator::If(std::string_view expression) { Push(Evaluate(expression)); }

void ConditionalEvaluator::ElseIf(std::string_view expression) {
  if (overflowDepth_ > 0 || depth_ == 0) return;
  Level& level = levels_[depth_];
  if (level.taken) {
    level.active = false;
  } else if (Evaluate(expression)) {
    level.active = true;
    level.taken = true;
  }
  RecomputeOverall();
}

void ConditionalEvaluator::Else() {
  if (overflowDepth_ > 0 || depth_ == 0) return;
  Level& level = levels_[depth_];
  level.active = !level.taken;
  RecomputeOverall();
}

void ConditionalEvaluator::EndIf() {
  if (overflowDepth_ > 0) {
    --overflowDepth_;
    return;
  }
  if (depth_ == 0) return;
  --depth_;
  RecomputeOverall();
}

void ConditionalEvaluator::Define(std::string_view symbol) {
  std::string upper = ToUpperAscii(TrimBlanks(symbol));
  if (!upper.empty()) Add(upper);
}

void ConditionalEvaluator::Undefine(std::string_view symbol) {
  Remove(ToUpperAscii(TrimBlanks(symbol)));
}

void ConditionalEvaluator::SwitchDirective(std::string_view upperText) {
  for (const std::string& state : SwitchesOfDirective(upperText)) {
    // Dropping the opposite state before adding gives the same list as adding
    // first, but cannot fail for want of room when the set is full.
    Remove(OppositeSwitch(state));
    Add(state);
  }
}

bool ConditionalEvaluator::Add(std::string_view text) {
  if (!Contains(text)) {
    if (symbols_.size() >= kMaxSymbols) {
      // A refused O switch leaves the flag alone: the set did not change.
      symbolOverflow_ = true;
      return false;
    }
    symbols_.emplace_back(text);
  }
  if (text == "O+") optimisation_ = true;
  if (text == "O-") optimisation_ = false;
  return true;
}

void ConditionalEvaluator::Remove(std::string_view text) {
  auto it = std::find(symbols_.begin(), symbols_.end(), text);
  if (it != symbols_.end()) symbols_.erase(it);
}

bool ConditionalEvaluator::Contains(std::string_view text) const {
  return std::find(symbols_.begin(), symbols_.end(), text) != symbols_.end();
}

bool ConditionalEvaluator::Evaluate(std::string_view expression) const {
  return EvaluateConditionExpression(
      expression, [this](std::string_view symbol) { return Contains(symbol); },
      [this](std::string_view symbol) -> std::optional<long long> {
        // A symbol undefined since keeps no number.
        if (!Contains(symbol)) return std::nullopt;
        for (const auto& [name, value] : numbers_)
          if (name == symbol) return value;
        return std::nullopt;
      });
}

void ConditionalEvaluator::Push(bool condition) {
  if (depth_ >= kMaxDepth) {
    // Deeper levels are only counted, each taken as true like an unreadable
    // condition, so the levels below stay intact and every $ENDIF still pairs.
    depthOverflowSeen_ = true;
    if (overflowDepth_ < std::numeric_limits<int>::max() - kMaxDepth) ++overflowDepth_;
    return;
  }
  ++depth_;
  levels_[depth_] = Level{condition, condition};
  RecomputeOverall();
}

void ConditionalEvaluator::RecomputeOverall() {
  overall_ = true;
  for (int level = 1; level <= depth_; ++level) overall_ = overall_ && levels_[level].active;
}

}  // namespace kv
