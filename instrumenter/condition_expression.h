#pragma once
// The value of a $IF / $ELSEIF expression as far as it can be known without
// compiling: DEFINED(...) is looked up, NOT / AND / OR combine terms from the
// left without precedence, and any other term (a comparison, DECLARED(...), a
// constant) counts as true and ends the expression.
#include <functional>
#include <string_view>

namespace kv {

using SymbolLookup = std::function<bool(std::string_view upperSymbol)>;

bool EvaluateConditionExpression(std::string_view expression, const SymbolLookup& isDefined);

}  // namespace kv
