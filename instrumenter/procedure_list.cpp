/*
 * Reads lines of the procedure list back into entries and reduces them to upper-cased unit, class
 * and method. It keeps their activation marks in a hash map keyed by those three parts, which
 * routines being listed query through Marked. It also builds the fixed first line of a new list.
 */
#include "instrumenter/procedure_list.h"

#include <charconv>

#include "common/ascii_text.h"
#include "common/qualified_name.h"
#include "instrumenter/probe_texts.h"

namespace kv {

std::optional<ProcedureListEntry> ParseProcedureListLine(std::string_view line) {
  ProcedureListEntry entry;
  std::string_view rest = line;
  if (rest.starts_with('+')) {
    entry.active = true;
    rest.remove_prefix(1);
  }
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos || comma == 0) return std::nullopt;
  // The number must fill everything before the first comma; "+7,..." reaches here as "7", and
  // "x7,..." is rejected.
  auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + comma, entry.number);
  if (ec != std::errc() || ptr != rest.data() + comma) return std::nullopt;
  rest.remove_prefix(comma + 1);
  const std::size_t semi = rest.find(';');
  if (semi == std::string_view::npos) return std::nullopt;
  entry.name = rest.substr(0, semi);
  rest.remove_prefix(semi + 1);
  // The path may hold ";" itself: the line number follows the last one.
  const std::size_t last = rest.rfind(';');
  if (last == std::string_view::npos) return std::nullopt;
  entry.path = rest.substr(0, last);
  // "+7,Main-TForm1.Click;/src/a;b.pas;42" gives name "Main-TForm1.Click", path "/src/a;b.pas" and
  // rest "42"; the name itself cannot hold ";".
  entry.rest = rest.substr(last + 1);
  return entry;
}

PreviousEntry PreviousEntryFrom(const ProcedureListEntry& entry) {
  PreviousEntry previous;
  previous.active = entry.active;
  const ListNameParts parts = SplitListName(entry.name);
  previous.unit = ToUpperAscii(parts.unit);
  previous.klass = ToUpperAscii(parts.klass);
  previous.method = ToUpperAscii(parts.method);
  return previous;
}

namespace {

// Lines never hold a line break, so it cannot be part of a name.
std::string MarkKey(std::string_view unit, std::string_view klass, std::string_view method) {
  std::string key;
  key.reserve(unit.size() + klass.size() + method.size() + 2);
  // The separator keeps "AB","C" and "A","BC" apart, which plain concatenation would merge.
  key.append(unit).append(1, '\n').append(klass).append(1, '\n').append(method);
  return key;
}

}  // namespace

void PreviousMarks::Add(const PreviousEntry& entry) {
  // emplace leaves an existing key untouched, so the first entry wins.
  marks_.emplace(MarkKey(entry.unit, entry.klass, entry.method), entry.active);
}

bool PreviousMarks::Marked(std::string_view unit, std::string_view klass,
                           std::string_view name) const {
  std::string c = klass.empty() ? std::string("---") : ToUpperAscii(klass);
  // A trailing dot is dropped before the lookup: "TForm1." and "TForm1" both look up "TFORM1"; a
  // lone "." is kept.
  if (c.size() > 1 && c.back() == '.') c.pop_back();
  const auto found = marks_.find(MarkKey(ToUpperAscii(unit), c, ToUpperAscii(name)));
  return found != marks_.end() && found->second;
}

std::string FirstProcedureListEntry(ClassLibrary library, std::string_view outputDir) {
  // Routine 1 is named after the interface unit with the library's letter;
  // the path names the interface unit's source as it is spelled on disk.
  const char* letter = library == ClassLibrary::Fmx ? "F" : library == ClassLibrary::Clx ? "C" : "";
  const char* line = library == ClassLibrary::Fmx ? "228" : library == ClassLibrary::Clx ? "424" : "357";
  // For CLX and output directory "/out":
  // "1,MevlorC-Application.Process/HandleMessages;/out/Mevlorc.pas;424".
  return std::string("1,Mevlor") + letter + "-Application.Process/HandleMessages;" +
         std::string(outputDir) + "/" + InterfaceNamesFor(library).usesName + ".pas;" + line;
}

}  // namespace kv
