#include "instrumenter/line_comments.h"

#include "common/ascii_text.h"

namespace kv {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Steps over the string literal or closed comment starting at `i` (the
// position of its last character is returned), or returns npos when a
// comment starting there is not closed in `text`. Any other character: `i`.
std::size_t SkipPiece(std::string_view text, std::size_t i) {
  if (text[i] == '\'') {
    const std::size_t close = text.find('\'', i + 1);
    return close == npos ? text.size() - 1 : close;
  }
  if (text[i] == '{') return text.find('}', i);
  if (text.substr(i, 2) == "(*") {
    const std::size_t close = text.find("*)", i + 2);
    return close == npos ? npos : close + 1;
  }
  return i;
}

}  // namespace

std::size_t OpenCommentAfter(std::string_view line, std::size_t from) {
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line.substr(i, 2) == "//") return i;
    const std::size_t last = SkipPiece(line, i);
    if (last == npos) return i;
    i = last;
  }
  return line.size();
}

bool OnlyClosedComments(std::string_view text) {
  if (HoldsDirective(text)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsBlankChar(text[i])) continue;
    if (text.substr(i, 2) == "//") return true;
    if (text[i] != '{' && text.substr(i, 2) != "(*") return false;
    const std::size_t last = SkipPiece(text, i);
    if (last == npos) return false;
    i = last;
  }
  return true;
}

bool HoldsDirective(std::string_view text) {
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') inString = !inString;
    if (!inString && (text.substr(i, 2) == "{$" || text.substr(i, 3) == "(*$")) return true;
  }
  return false;
}

}  // namespace kv
