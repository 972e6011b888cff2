#pragma once
// Imitates the compiler's conditional compilation from what can be known
// without compiling: the project's symbols and switches, and the $DEFINE,
// $UNDEF and switch directives met so far in the file. What cannot be
// evaluated (constant expressions) counts as true, so such code is instrumented.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/compiler_switch_table.h"

namespace kv {

class ConditionalEvaluator {
 public:
  static constexpr std::size_t kMaxSymbols = 401;
  static constexpr int kMaxDepth = 50;

  // Empties the symbol set and the condition stack, then seeds the set from
  // the project's defines text and the switch states (letters not 2). A
  // word "NAME=NUMBER" defines NAME and gives it the number for $IF
  // comparisons.
  void StartFile(std::string_view projectDefines, const SwitchStates& states);

  int Depth() const;
  // True inside a region the compiler skips.
  bool Inactive() const;

  void IfDefined(std::string_view symbol);
  void IfNotDefined(std::string_view symbol);
  void IfOption(std::string_view switchText);
  void If(std::string_view expression);
  void ElseIf(std::string_view expression);
  void Else();
  void EndIf();

  // The cleaner calls these only while the text is active.
  void Define(std::string_view symbol);
  void Undefine(std::string_view symbol);
  void SwitchDirective(std::string_view upperText);

  // Symbol set: upper-case texts, no duplicates, file order.
  bool Add(std::string_view text);  // false when the set is full
  void Remove(std::string_view text);
  bool Contains(std::string_view text) const;
  const std::vector<std::string>& Symbols() const { return symbols_; }

  // True while the last change to the letter O made it O+.
  bool OptimisationFlag() const { return optimisation_; }
  void SetOptimisationFlag(bool on) { optimisation_ = on; }

  // $IF / $ELSEIF expression value, term by term from the left.
  bool Evaluate(std::string_view expression) const;

  // Limits of the data model were passed in this file: symbols beyond the
  // set's size were dropped, or conditions nested deeper than kMaxDepth were
  // taken as true. The run reports these.
  bool SymbolSetOverflowed() const { return symbolOverflow_; }
  bool DepthOverflowed() const { return depthOverflowSeen_; }

 private:
  struct Level { bool active; bool taken; };

  void Push(bool condition);
  void RecomputeOverall();

  std::vector<std::string> symbols_;
  std::vector<std::pair<std::string, long long>> numbers_;
  std::array<Level, kMaxDepth + 1> levels_{};
  int depth_ = 0;
  int overflowDepth_ = 0;  // levels opened beyond kMaxDepth, all taken as true
  bool overall_ = true;
  bool optimisation_ = false;
  bool symbolOverflow_ = false;
  bool depthOverflowSeen_ = false;
};

}  // namespace kv
