#pragma once
// The value of a $IF / $ELSEIF expression as far as it can be known without
// compiling: DEFINED(...) is looked up, NOT / AND / OR combine terms from the
// left without precedence, and any other term (a comparison, DECLARED(...), a
// constant) counts as true and ends the expression. A comparison of a symbol
// whose number is known (Free Pascal's FPC_FULLVERSION, say) with a number is
// evaluated, and the expression goes on after it.
#include <functional>
#include <optional>
#include <string_view>

namespace kv {

using SymbolLookup = std::function<bool(std::string_view upperSymbol)>;
// The number a symbol stands for in expressions, when it has one.
using NumberLookup = std::function<std::optional<long long>(std::string_view upperSymbol)>;

bool EvaluateConditionExpression(std::string_view expression, const SymbolLookup& isDefined,
                                 const NumberLookup& numberOf = nullptr);

}  // namespace kv
