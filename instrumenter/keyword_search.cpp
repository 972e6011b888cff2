/*
 * Finds keywords in a line by substring search, in plain or whole-word style, and checks what
 * stands on either side of a hit against a boundary rule. The rule-checked search moves on through
 * later hits until one passes or its tries are used up.
 */
#include "instrumenter/keyword_search.h"

#include <string>

#include "common/ascii_text.h"

namespace kv {
namespace {

bool IsIdentLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool OneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// "Start" and "end" always satisfy their side; otherwise the neighbour must be
// a blank or one of `allowed`.
bool BeforeOk(std::string_view text, std::size_t pos, std::string_view allowed) {
  return pos == 0 || IsBlankChar(text[pos - 1]) || OneOf(text[pos - 1], allowed);
}

bool AfterOk(std::string_view text, std::size_t end, std::string_view allowed) {
  return end >= text.size() || IsBlankChar(text[end]) || OneOf(text[end], allowed);
}

std::string_view LeftTrimmed(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlankChar(s[i])) ++i;
  return s.substr(i);
}

// A class type, not a class member (method heading, class destructor, class
// field or property) or a forward declaration.
bool ClassTypeTailOk(std::string_view text, std::size_t end) {
  // Looks at what follows the keyword: ";" marks a forward declaration, and a member heading marks
  // a class member, as in "CLASS FUNCTION F" or "CLASS VAR X". "= CLASS(TOBJECT)" passes. Every
  // heading is longer than seven characters, so a shorter tail is not compared against them.
  std::string_view rest = LeftTrimmed(end < text.size() ? text.substr(end) : std::string_view{});
  if (!rest.empty() && rest[0] == ';') return false;
  if (rest.size() > 7) {
    for (std::string_view heading : {"FUNCTION", "PROCEDURE", "CONSTRUCTOR", "OPERATOR",
                                     "DESTRUCTOR", "PROPERTY", "THREADVAR"})
      if (rest.substr(0, heading.size()) == heading) return false;
  }
  // "class var" opens a section of class fields inside a class type.
  if (rest.substr(0, 3) == "VAR" && (rest.size() == 3 || IsBlankChar(rest[3]))) return false;
  return true;
}

}  // namespace

bool BoundaryOk(std::string_view text, std::size_t pos, std::size_t keywordLength,
                BoundaryRule rule) {
  const std::size_t end = pos + keywordLength;
  switch (rule) {
    case BoundaryRule::A: return BeforeOk(text, pos, "") && AfterOk(text, end, "{");
    case BoundaryRule::B: return BeforeOk(text, pos, "") && AfterOk(text, end, ";{");
    case BoundaryRule::C: return BeforeOk(text, pos, "):;") && AfterOk(text, end, ";{");
    case BoundaryRule::D:
      return BeforeOk(text, pos, "=") && AfterOk(text, end, "(") && ClassTypeTailOk(text, end);
    case BoundaryRule::E: return BeforeOk(text, pos, "=") && AfterOk(text, end, "(");
    case BoundaryRule::F: return BeforeOk(text, pos, "(:;=}") && AfterOk(text, end, "(");
    case BoundaryRule::G: return BeforeOk(text, pos, ":;") && AfterOk(text, end, "({");
    case BoundaryRule::H: return BeforeOk(text, pos, "):;]") && AfterOk(text, end, "),.;]");
    case BoundaryRule::I: return AfterOk(text, end, "");
  }
  return false;
}

std::size_t FindKeyword(std::string_view text, std::string_view keyword, SearchStyle style,
                        std::size_t from) {
  // An empty keyword is never found.
  if (keyword.empty()) return std::string_view::npos;
  for (std::size_t pos = text.find(keyword, from); pos != std::string_view::npos;
       pos = text.find(keyword, pos + 1)) {
    if (style == SearchStyle::Plain) return pos;
    const std::size_t end = pos + keyword.size();
    // Only letters and "_" count as touching, so a digit beside the keyword does not reject it:
    // "X1CLASS" finds CLASS at 2.
    const bool letterBefore = pos > 0 && IsIdentLetter(text[pos - 1]);
    const bool letterAfter = end < text.size() && IsIdentLetter(text[end]);
    if (!letterBefore && !letterAfter) return pos;
  }
  return std::string_view::npos;
}

std::size_t FindKeyword(std::string_view text, std::string_view keyword, SearchStyle style,
                        BoundaryRule rule, int tries, std::size_t from) {
  std::size_t pos = FindKeyword(text, keyword, style, from);
  // At most `tries` hits are checked, each search starting one past the last; with `tries` of 0 or
  // less the result is npos.
  for (int i = 0; i < tries && pos != std::string_view::npos; ++i) {
    if (BoundaryOk(text, pos, keyword.size(), rule)) return pos;
    pos = FindKeyword(text, keyword, style, pos + 1);
  }
  return std::string_view::npos;
}

}  // namespace kv
