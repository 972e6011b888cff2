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

}  // namespace kv
