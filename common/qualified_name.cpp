/*
 * Finds the class dot outside "<...>" nesting and splits procedure-list names into unit, class and
 * method, all as views into the given name.
 */
#include "common/qualified_name.h"

namespace kv {

std::size_t ClassDotOf(std::string_view qualified) {
  std::size_t dot = std::string_view::npos;
  int depth = 0;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    const char c = qualified[i];
    // Dots inside type parameters are skipped; the last dot outside wins: "TBase.TInner.Foo" gives
    // 12.
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    else if (c == '.' && depth == 0) dot = i;
  }
  return dot;
}

ListNameParts SplitListName(std::string_view name) {
  ListNameParts parts;
  const std::size_t dash = name.find('-');
  std::string_view rest = name;
  if (dash != std::string_view::npos) {
    parts.unit = name.substr(0, dash);
    rest = name.substr(dash + 1);
  }
  // Only the first "-" splits off the unit.
  const std::size_t dot = ClassDotOf(rest);
  if (dot == std::string_view::npos) {
    parts.klass = "---";
    parts.method = rest;
  } else {
    parts.klass = rest.substr(0, dot);
    parts.method = rest.substr(dot + 1);
  }
  return parts;
}

}  // namespace kv
