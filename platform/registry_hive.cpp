/*
 * Parses a Wine .reg text file line by line into keys_. A "[key]" line selects the map that later
 * value lines fill, and ReadEscaped decodes escaped keys, names and strings into UTF-8. Lookups
 * upper-case their arguments to match the stored names. Lines of non-string types and lines
 * continuing a binary value are skipped.
 */
#include "platform/registry_hive.h"

#include <cstdint>

#include "common/ascii_text.h"
#include "common/line_split.h"
#include "common/utf8_encode.h"
#include "common/whole_file.h"

namespace kv {
namespace {

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Reads Wine's escaped text from `pos` up to the unescaped `end` character;
// `pos` ends past it. Nothing when the text is not closed.
// Escapes: \\ \" \] \[ \a \b \t \n \v \f \r \e, octal \NNN, and \xHHHH
// UTF-16 code units (pairs make one character).
std::optional<std::string> ReadEscaped(std::string_view line, std::size_t& pos, char end) {
  std::string out;
  // Holds a high surrogate from \x while it waits for its low half; anything else arriving first
  // turns it into U+FFFD.
  std::uint32_t pendingHigh = 0;
  auto flushHigh = [&] {
    if (pendingHigh) AppendUtf8(out, 0xFFFD);
    pendingHigh = 0;
  };
  while (pos < line.size()) {
    char c = line[pos++];
    if (c == end) {
      flushHigh();
      return out;
    }
    // A backslash that is the last character of the line is kept as it is.
    if (c != '\\' || pos >= line.size()) {
      flushHigh();
      out += c;
      continue;
    }
    char e = line[pos++];
    if (e == 'x') {
      std::uint32_t unit = 0;
      int digits = 0;
      // Reads at most four hex digits; \x followed by none gives unit 0.
      while (digits < 4 && pos < line.size() && IsHexDigit(line[pos])) {
        unit = unit * 16 + HexValue(line[pos++]);
        ++digits;
      }
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        flushHigh();
        pendingHigh = unit;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHigh) {
        // For example, \xD83D\xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
        pendingHigh = 0;
      } else {
        flushHigh();
        // A low surrogate with no high half before it becomes U+FFFD.
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
      }
      continue;
    }
    flushHigh();
    if (e >= '0' && e <= '7') {
      int value = e - '0';
      // Reads up to three octal digits in all, so \101 gives 65, the letter 'A'.
      for (int i = 0; i < 2 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++i)
        value = value * 8 + (line[pos++] - '0');
      out += char(value);
      continue;
    }
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'v': out += '\v'; break;
      case 'f': out += '\f'; break;
      case 'r': out += '\r'; break;
      case 'e': out += '\x1b'; break;
      default: out += e; break;  // \\ \" \[ \]
    }
  }
  return std::nullopt;
}

}  // namespace

RegistryHive RegistryHive::Load(const std::string& path) {
  std::string text;
  if (ReadWholeFile(path, text) != 0) return {};
  return Parse(text);
}

RegistryHive RegistryHive::Parse(std::string_view text) {
  RegistryHive hive;
  // Text without this header counts as foreign and gives an empty hive.
  if (!text.starts_with("WINE REGISTRY Version")) return hive;
  std::map<std::string, std::string>* current = nullptr;
  bool continuation = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::string_view line = NextLine(text, pos);
    // Long binary values go on over lines ending with a backslash.
    if (continuation) {
      // Continuation lines are skipped until one no longer ends with a backslash.
      continuation = line.ends_with('\\');
      continue;
    }
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    std::size_t at = 1;
    if (line[0] == '[') {
      std::optional<std::string> key = ReadEscaped(line, at, ']');
      // A repeated key section fills the same map. An unclosed bracket leaves no current key, so
      // the values after it are dropped up to the next key line.
      current = key ? &hive.keys_[ToUpperAscii(*key)] : nullptr;
      continue;
    }
    // This is set before the current key is checked, so a value line under no key still has its
    // continuation lines skipped.
    continuation = line.ends_with('\\');
    if (current == nullptr) continue;
    std::string name;
    if (line[0] == '@') {
      // "@" marks the default value, which is stored under the empty name.
      at = 1;
    } else if (line[0] == '"') {
      std::optional<std::string> quoted = ReadEscaped(line, at, '"');
      if (!quoted) continue;
      name = std::move(*quoted);
    } else {
      continue;
    }
    if (at >= line.size() || line[at] != '=') continue;
    std::string_view data = line.substr(at + 1);
    std::size_t quote;
    // For str(N):"..." the index moves onto the quote after the colon: in str(2):"%x%" find gives
    // 5, and adding 2 gives 7.
    if (data.starts_with('"'))
      quote = 0;
    else if (data.starts_with("str(") && (quote = data.find("):\"")) != std::string_view::npos)
      quote += 2;
    else
      continue;  // dword, hex and other binary types are not needed
    std::size_t valueAt = quote + 1;
    std::optional<std::string> value = ReadEscaped(data, valueAt, '"');
    // A name that appears twice in a key keeps its last value.
    if (value) (*current)[ToUpperAscii(name)] = std::move(*value);
  }
  return hive;
}

bool RegistryHive::KeyExists(std::string_view key) const { return keys_.contains(ToUpperAscii(key)); }

std::optional<std::string> RegistryHive::ReadString(std::string_view key, std::string_view name) const {
  // Both the key and the name are upper-cased to match how they were stored.
  auto found = keys_.find(ToUpperAscii(key));
  if (found == keys_.end()) return std::nullopt;
  auto value = found->second.find(ToUpperAscii(name));
  if (value == found->second.end()) return std::nullopt;
  return value->second;
}

}  // namespace kv
