#pragma once
// Comments and directives within one line of Pascal text, for the places
// where an insertion goes into or beside a user's line: it must neither land
// in a comment nor change which code a directive selects.
#include <cstddef>
#include <string_view>

namespace kv {

// Where the first comment starting at or after `from` that runs past the
// line begins ("//", or a brace or paren comment not closed on it), or the
// line's length. String literals are stepped over.
std::size_t OpenCommentAfter(std::string_view line, std::size_t from);

// `text` holds nothing but blanks and comments that close within it ("//"
// runs to its end), and no compiler directive.
bool OnlyClosedComments(std::string_view text);

// `text` holds a compiler directive ("{$" or "(*$") outside string literals.
bool HoldsDirective(std::string_view text);

}  // namespace kv
