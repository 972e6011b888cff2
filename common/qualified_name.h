#pragma once
// Routine names as the procedure list holds them: "Class.Method", where the
// class may be a nested type ("TBase.TInner") or generic
// ("TNode<K, TTree>"), and a generic method carries its own type parameters
// ("Bar<T>"). The instrumenter, the runtime and the list readers split them
// by this one rule.
#include <cstddef>
#include <string_view>

namespace kv {

// The dot between the class and the method: the last dot outside type
// parameter lists, or npos when the name has no class.
std::size_t ClassDotOf(std::string_view qualified);

// A procedure-list name "unit-class.method" or "unit-routine" in its parts,
// as the list's readers in the program split it: the unit before the first
// "-" (empty without one, the whole name then being the rest), the class
// "---" when the rest has no class dot.
struct ListNameParts {
  std::string_view unit;
  std::string_view klass;
  std::string_view method;
};
ListNameParts SplitListName(std::string_view name);

}  // namespace kv
