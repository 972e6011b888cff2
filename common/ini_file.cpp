/*
 * Keeps an INI file as a list of lines, read whole on construction or Reload, and answers lookups
 * by scanning those lines. A section runs from its header to the next header; names are compared
 * ignoring ASCII case, and the first match wins. Each change builds a modified copy of the lines,
 * and Commit writes the copy whole with CRLF ends and the original byte order mark. The copy
 * replaces the stored lines only after a successful write. A read error other than a missing file
 * blocks every change, while a missing file simply starts empty.
 */
#include "common/ini_file.h"

#include <cerrno>
#include <climits>
#include <utility>

#include "common/line_split.h"
#include "common/whole_file.h"

namespace kv {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Trims only spaces and tabs; other control characters stay part of names and values.
std::string_view Trim(std::string_view s) {
  std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool IsBlank(std::string_view line) { return Trim(line).empty(); }

// The name of a "[name]" line; nothing for any other line.
std::optional<std::string_view> SectionHeader(std::string_view line) {
  // "[ name ] x" gives "name". Without a ']', the rest of the line is the name, so "[abc" gives
  // "abc".
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.find(']')));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;  // trimmed, quotes still on
};

// A "key=value" line; nothing for comments, headers and other text.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  // Lines starting with ';' or '#' after trimming are comments. The first '=' splits the line, so
  // "a=b=c" gives key "a" and value "b=c".
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' ||
      trimmed.front() == '[')
    return std::nullopt;
  std::size_t eq = trimmed.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(trimmed.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, Trim(trimmed.substr(eq + 1))};
}

// Strips one pair of matching quotes only. A lone quote or a mismatched pair stays as written, so
// "'x\"" is returned whole.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that the reader would not give back as written.
bool WritableEntry(std::string_view section, std::string_view key, std::string_view value) {
  // Each test matches a way the reader would misread the entry. A line break would split it, ']'
  // would cut the section name short and '=' would split the key. A key starting with '[', ';' or
  // '#' would read as a header or a comment.
  std::string_view s = Trim(section);
  std::string_view k = Trim(key);
  if (s.empty() || k.empty()) return false;
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  if (s.find(']') != std::string_view::npos || k.find('=') != std::string_view::npos) return false;
  return k.front() != '[' && k.front() != ';' && k.front() != '#';
}

// Leading decimal number with optional sign, saturated to the 64-bit range.
long long LeadingInteger(std::string_view text) {
  // Digits after the first non-digit are ignored: "12abc" gives 12, and "abc" or "-" gives 0.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The negative limit is one more than LLONG_MAX, so "-9223372036854775808" reaches LLONG_MIN
  // without overflow.
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : static_cast<unsigned long long>(LLONG_MAX);
  unsigned long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    unsigned digit = static_cast<unsigned>(text[i] - '0');
    // Checks before multiplying, so magnitude*10+digit never passes limit. A value longer than
    // "9223372036854775807" saturates to LLONG_MAX, and the remaining digits are skipped.
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return static_cast<long long>(magnitude);
  // LLONG_MAX+1 cannot be negated as a long long, so it is returned as LLONG_MIN directly.
  if (magnitude == limit) return LLONG_MIN;
  return -static_cast<long long>(magnitude);
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) { Reload(); }

// Starts over on each call. A missing file (ENOENT) leaves an empty but writable file. Any other
// read error is kept in loadError_ with no lines.
void IniFile::Reload() {
  lines_.clear();
  byteOrderMark_ = false;
  loadError_ = 0;
  std::string bytes;
  int err = ReadWholeFile(path_, bytes);
  if (err != 0) {
    if (err != ENOENT) loadError_ = err;
    return;
  }
  std::string_view text = bytes;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    byteOrderMark_ = true;
    text.remove_prefix(kByteOrderMark.size());
  }
  // Each NextLine call moves pos past one line, so an empty file yields no lines.
  for (std::size_t pos = 0; pos < text.size();) lines_.emplace_back(NextLine(text, pos));
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
  section = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::optional<std::string_view> name = SectionHeader(lines_[i]);
    if (name && SameName(*name, section)) return i;
  }
  return std::nullopt;
}

// Returns the index of the next header, or lines_.size(). A repeated header for the same section
// also ends it, so keys under a second "[a]" are invisible to FindKey, which searches the first.
std::size_t IniFile::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !SectionHeader(lines_[i])) ++i;
  return i;
}

std::optional<std::size_t> IniFile::FindKey(std::size_t header, std::string_view key) const {
  key = Trim(key);
  std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    std::optional<KeyLine> entry = ParseKeyLine(lines_[i]);
    if (entry && SameName(entry->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string_view> IniFile::Value(std::string_view section,
                                               std::string_view key) const {
  std::optional<std::size_t> header = FindSection(section);
  if (!header) return std::nullopt;
  std::optional<std::size_t> line = FindKey(*header, key);
  if (!line) return std::nullopt;
  return Unquoted(ParseKeyLine(lines_[*line])->value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  return std::string(Value(section, key).value_or(def));
}

long long IniFile::ReadInteger(std::string_view section, std::string_view key,
                               long long def) const {
  std::optional<std::string_view> value = Value(section, key);
  if (!value || value->empty()) return def;
  return LeadingInteger(*value);
}

bool IniFile::SectionExists(std::string_view section) const {
  return FindSection(section).has_value();
}

bool IniFile::KeyExists(std::string_view section, std::string_view key) const {
  std::optional<std::size_t> header = FindSection(section);
  return header && FindKey(*header, key);
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  std::optional<std::size_t> header = FindSection(section);
  if (!header) return keys;
  std::size_t end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i) {
    std::optional<KeyLine> entry = ParseKeyLine(lines_[i]);
    // Lists a key only at its first line, so a key written twice, or in two spellings of case,
    // appears once.
    if (entry && FindKey(*header, entry->key) == i) keys.emplace_back(entry->key);
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> sections;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::optional<std::string_view> name = SectionHeader(lines_[i]);
    // Likewise lists each section name once, at its first header.
    if (name && FindSection(*name) == i) sections.emplace_back(*name);
  }
  return sections;
}

int IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Invalid entries are refused with EINVAL before any load error is considered.
  if (!WritableEntry(section, key, value)) return EINVAL;
  std::vector<std::string> lines = lines_;
  std::optional<std::size_t> header = FindSection(section);
  if (!header) {
    // Adds one blank line to separate the new section, unless the file is empty or already ends
    // with a blank line.
    if (!lines.empty() && !IsBlank(lines.back())) lines.emplace_back();
    lines.push_back("[" + std::string(Trim(section)) + "]");
    lines.push_back(std::string(Trim(key)) + "=" + std::string(value));
  } else if (std::optional<std::size_t> line = FindKey(*header, key)) {
    // The key keeps its spelling and place; only the value changes.
    lines[*line] = std::string(ParseKeyLine(lines_[*line])->key) + "=" + std::string(value);
  } else {
    std::size_t at = SectionEnd(*header);
    while (at > *header + 1 && IsBlank(lines[at - 1])) --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                 std::string(Trim(key)) + "=" + std::string(value));
  }
  return Commit(std::move(lines));
}

int IniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
  return WriteString(section, key, std::to_string(value));
}

int IniFile::DeleteKey(std::string_view section, std::string_view key) {
  if (loadError_ != 0) return loadError_;
  std::optional<std::size_t> header = FindSection(section);
  if (!header || !FindKey(*header, key)) return 0;
  std::vector<std::string> lines;
  lines.reserve(lines_.size());
  std::size_t end = SectionEnd(*header);
  std::string_view wanted = Trim(key);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Drops every line of that key, repeats included, but only within the first section of that
    // name.
    if (i > *header && i < end) {
      std::optional<KeyLine> entry = ParseKeyLine(lines_[i]);
      if (entry && SameName(entry->key, wanted)) continue;
    }
    lines.push_back(lines_[i]);
  }
  return Commit(std::move(lines));
}

int IniFile::EraseSection(std::string_view section) {
  if (loadError_ != 0) return loadError_;
  if (!FindSection(section)) return 0;
  std::string_view wanted = Trim(section);
  std::vector<std::string> lines;
  lines.reserve(lines_.size());
  bool inErased = false;
  // Drops every section with that name, repeats included, together with all lines up to the next
  // differently named header. Lines before the first header belong to no section and stay.
  for (const std::string& line : lines_) {
    if (std::optional<std::string_view> name = SectionHeader(line))
      inErased = SameName(*name, wanted);
    if (!inErased) lines.push_back(line);
  }
  return Commit(std::move(lines));
}

int IniFile::Commit(std::vector<std::string> lines) {
  // Never replace a file whose content we could not see.
  if (loadError_ != 0) return loadError_;
  std::string bytes;
  // Every line is written with CRLF, whatever line end it had when read.
  if (byteOrderMark_) bytes = kByteOrderMark;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  int err = WriteWholeFile(path_, bytes);
  // lines_ changes only on success, so after a failed write the object still holds the lines it
  // had before.
  if (err == 0) lines_ = std::move(lines);
  return err;
}

}  // namespace kv
