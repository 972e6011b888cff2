/*
 * Classifies file names by extension, matched case-insensitively, and checks a file's first word.
 * HasExtension serves every name test, and HasProgramHeading reads the file itself.
 */
#include "project/source_kinds.h"

#include <fstream>
#include <initializer_list>

#include "common/ascii_text.h"

namespace kv {
namespace {

bool HasExtension(std::string_view name, std::initializer_list<std::string_view> extensions) {
  for (std::string_view ext : extensions) {
    // A bare ".pas" names no unit.
    if (name.size() > ext.size() && EqualsIgnoringAsciiCase(name.substr(name.size() - ext.size()), ext))
      return true;
  }
  return false;
}

}  // namespace

bool IsProgramSourceName(std::string_view name) { return HasExtension(name, {".dpr", ".lpr"}); }

bool IsUnitSourceName(std::string_view name) { return HasExtension(name, {".pas", ".pp", ".p"}); }

bool IsPackageSourceName(std::string_view name) { return HasExtension(name, {".dpk"}); }

bool IsPascalSourceName(std::string_view name) { return IsProgramSourceName(name) || IsUnitSourceName(name); }

// Only the first 4096 bytes are examined. A file that cannot be read leaves the text empty and
// gives false.
bool HasProgramHeading(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::size_t i = 0;
  // A UTF-8 byte order mark is skipped before the blanks and the three comment forms.
  if (text.starts_with("\xEF\xBB\xBF")) i = 3;
  while (i < text.size()) {
    if (IsBlankChar(text[i])) {
      ++i;
    } else if (text[i] == '{') {
      const std::size_t end = text.find('}', i);
      // A comment unclosed within the bytes read gives false, and so does a // comment with no
      // newline after it.
      if (end == std::string::npos) return false;
      i = end + 1;
    } else if (text.compare(i, 2, "(*") == 0) {
      const std::size_t end = text.find("*)", i + 2);
      if (end == std::string::npos) return false;
      i = end + 2;
    } else if (text.compare(i, 2, "//") == 0) {
      const std::size_t end = text.find('\n', i);
      if (end == std::string::npos) return false;
      i = end + 1;
    } else {
      break;
    }
  }
  std::size_t end = i;
  while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z'))) ++end;
  const std::string_view word = std::string_view(text).substr(i, end - i);
  return EqualsIgnoringAsciiCase(word, "program") || EqualsIgnoringAsciiCase(word, "library");
}

bool IsFreePascalOnlyName(std::string_view name) { return HasExtension(name, {".lpr", ".pp", ".p", ".lpi"}); }

}  // namespace kv
