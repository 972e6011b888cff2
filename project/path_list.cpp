/*
 * Text helpers for ";"-separated directory lists: normalising, removing entries, case-insensitive
 * macro replacement, and resolving "." and ".." against the project directory. Comparisons go
 * through FoldPathText ("\" form, upper case), while resolution works on "/" text from
 * ToFileSystemPath. ResolvePathList runs ResolvePathEntry and then AnchorPathEntry on each entry.
 */
#include "project/path_list.h"

#include <vector>

#include "common/ascii_text.h"

namespace kv {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// Only the space counts; tabs stay part of an entry.
bool IsBlank(char c) { return c == ' '; }

// "a/b" folds to "A\B"; the length never changes.
char FoldChar(char c) {
  if (c == '/') return '\\';
  return ToUpperAscii(c);
}

// Searches from the start again after each replacement, so ";;;" becomes ";" in two passes; the
// loop ends here because each replacement shortens the text.
void ReplaceAllRepeatedly(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from))
    text.replace(p, from.size(), to);
}

// D up to its last separator; the root for a directory right below it; D
// itself when it has no separator.
std::string ParentOf(const std::string& dir) {
  // Only "/" is looked for: "/a/b" gives "/a", "/a" gives "/", "a" gives "a".
  std::size_t last = dir.find_last_of('/');
  if (last == std::string::npos) return dir;
  if (last == 0) return "/";
  return dir.substr(0, last);
}

}  // namespace

std::string FoldPathText(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldChar(c);
  return folded;
}

// Traced: " ;;a\;b/;;" loses its leading blank and ";" to "a\;b/;;", then ";;" to "a\;b/;", the
// trailing ";" and "/" to "a\;b", and the "\" before ";" to "a;b".
std::string NormalisePathList(std::string_view list) {
  std::string text(list);
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  while (start < text.size() && text[start] == ';') ++start;
  text.erase(0, start);
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  ReplaceAllRepeatedly(text, ";;", ";");
  while (!text.empty() && text.back() == ';') text.pop_back();
  // A lone "/" is the root directory, not a trailing separator.
  auto isTrailingSeparator = [&](std::size_t at) {
    // A separator right after ";" or at the start is a whole entry such as "/" and is kept.
    return IsSeparator(text[at]) && at > 0 && text[at - 1] != ';';
  };
  while (!text.empty() && isTrailingSeparator(text.size() - 1)) text.pop_back();
  // After an erase p moves back to the ";", and the search goes on after it.
  for (std::size_t p = text.find(';'); p != std::string::npos; p = text.find(';', p + 1)) {
    std::size_t cut = p;
    while (cut > 0 && isTrailingSeparator(cut - 1)) --cut;
    text.erase(cut, p - cut);
    p = cut;
  }
  return text;
}

std::string RemovePathEntry(std::string_view list, std::string_view text) {
  const std::string wanted = FoldPathText(text);
  // An empty prefix would match every entry, so the list comes back unchanged.
  if (wanted.empty()) return std::string(list);
  std::string result(list);
  std::size_t begin = 0;
  while (begin <= result.size()) {
    std::size_t end = result.find(';', begin);
    std::size_t stop = end == std::string::npos ? result.size() : end;
    std::size_t first = begin;
    while (first < stop && IsBlank(result[first])) ++first;
    std::string_view entry = std::string_view(result).substr(first, stop - first);
    // A prefix match: removing "C:\Lib" also removes "c:/lib2". Leading blanks of the entry are
    // ignored.
    if (FoldPathText(entry).starts_with(wanted)) {
      // The entry goes with the ";" that ends it; the last one with everything after it.
      result.erase(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
      // begin stays put, since the following entry now starts there.
      continue;
    }
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return result;
}

std::string ReplaceMacro(std::string_view text, std::string_view macro, std::string_view value) {
  if (text.empty() || macro.empty()) return std::string(text);
  // Folding keeps the length, so positions in the folded copies index the original text:
  // "$(bds)\lib" with macro "$(BDS)" and value "C:\X" gives "C:\X\lib".
  const std::string upperText = FoldPathText(text);
  const std::string upperMacro = FoldPathText(macro);
  std::string result;
  std::size_t from = 0;
  for (std::size_t p = upperText.find(upperMacro); p != std::string::npos;
       p = upperText.find(upperMacro, from)) {
    result.append(text.substr(from, p - from));
    result.append(value);
    from = p + upperMacro.size();
  }
  result.append(text.substr(from));
  return result;
}

std::string ToFileSystemPath(std::string_view text) {
  std::string path(text);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// "c:" and "C:\x" qualify; "C:x" and "1:" do not.
bool StartsWithDrive(std::string_view entry) {
  if (entry.size() < 2 || entry[1] != ':') return false;
  char c = FoldChar(entry[0]);
  return c >= 'A' && c <= 'Z' && (entry.size() == 2 || IsSeparator(entry[2]));
}

std::optional<std::string> ResolvePathEntry(std::string_view entry, std::string_view projectDir) {
  const std::string dir = ToFileSystemPath(projectDir);
  std::string path = ToFileSystemPath(entry);
  // A lone "." or ".." maps to the project directory or its parent.
  if (path == ".") return dir;
  if (path == "..") return ParentOf(dir);
  // Empty and one-character entries come back as they are.
  if (path.size() < 2) return path;
  // A leading "../" or "./" is joined to the project directory: "../x" with "/p/q" gives "/p/x",
  // and "./src/../lib" with "/p" ends as "/p/lib".
  if (path.starts_with("../"))
    path = ParentOf(dir) + path.substr(2);
  else if (path.starts_with("./"))
    path = dir + path.substr(1);

  // Each ".." cancels the component in front of it; "." and empty steps go.
  const bool absolute = path.starts_with('/');
  std::vector<std::string> parts;
  std::size_t begin = absolute ? 1 : 0;
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(begin, end - begin);
    begin = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Climbing above the first part fails, and so does removing a drive: "C:/.." and "a/../.."
      // give nothing.
      if (parts.empty() || StartsWithDrive(parts.back())) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  // Absolute paths keep their leading "/"; relative ones get none.
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += '/';
    result += parts[i];
  }
  return result;
}

std::string AnchorPathEntry(std::string_view entry, std::string_view projectDir) {
  std::string path = ToFileSystemPath(entry);
  // Empty entries stay empty, so no bare project directory is produced.
  if (path.empty() || path.starts_with('/') || StartsWithDrive(path) || path.starts_with("$("))
    return path;
  return ToFileSystemPath(projectDir) + "/" + path;
}

std::optional<std::string> ResolvePathList(std::string_view list, std::string_view projectDir) {
  std::string result;
  std::size_t begin = 0;
  while (true) {
    std::size_t end = list.find(';', begin);
    // With no further ";" the substring length is npos and takes the rest of the list.
    std::string_view entry = list.substr(begin, end == std::string_view::npos ? end : end - begin);
    while (!entry.empty() && IsBlank(entry.front())) entry.remove_prefix(1);
    // Empty entries add nothing, but their ";" is still written, so "a;;b" keeps ";;".
    if (!entry.empty()) {
      std::optional<std::string> resolved = ResolvePathEntry(entry, projectDir);
      // One entry that cannot be resolved fails the whole list.
      if (!resolved) return std::nullopt;
      result += AnchorPathEntry(*resolved, projectDir);
    }
    if (end == std::string_view::npos) break;
    result += ';';
    begin = end + 1;
  }
  return result;
}

}  // namespace kv
