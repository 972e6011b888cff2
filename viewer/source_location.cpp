/*
 * Finds where a measured method's source lies. LookUpSource finds the first record whose unit,
 * class and method texts match, and passes its ProzNr as the routine number to FindNavigationText.
 * FindNavigationText reads the .tx3 file line by line as "<number>,<text>" and returns the text of
 * the first line with that number. SplitNavigationText then cuts such a text into file and line.
 * Every failure comes back as a status plus a message, and none of them throws.
 */
#include "viewer/source_location.h"

#include <charconv>
#include <filesystem>

#include "common/ascii_text.h"
#include "common/line_reader.h"
#include "viewer/field_cursor.h"
#include "viewer/result_loader.h"

namespace kv {
namespace {

// The routine defaults to 0 for failures that happen before a routine is known.
SourceLookup Failed(SourceLookupStatus status, std::string message, int routine = 0) {
  SourceLookup result;
  result.status = status;
  result.routine = routine;
  result.message = std::move(message);
  return result;
}

}  // namespace

bool IsWaitMethod(std::string_view unit, std::string_view klass) { return unit == "Mevlor" && klass == "Waiting"; }

SourceLookup LookUpSource(const RunModel& model, std::string_view unit, std::string_view klass,
                          std::string_view method) {
  // The wait pseudo-method returns before the model is scanned, with an empty message.
  if (IsWaitMethod(unit, klass)) return Failed(SourceLookupStatus::waitMethod, {});
  // Records are numbered 1..N. The scan is linear, and the first record with all three texts equal
  // decides.
  for (int i = 1; i <= model.N; ++i) {
    const TMessDaten& r = model.Record(i);
    if (r.Text(ColUnit) == unit && r.Text(ColClass) == klass && r.Text(ColMethod) == method) {
      // The .tx3 file is the one SiblingFile derives from the run's file path setting.
      return FindNavigationText(SiblingFile(model.settings.FDateiPfad, "3"), r.ProzNr);
    }
  }
  return Failed(SourceLookupStatus::methodNotLoaded, "The method " + std::string(unit) + "-" + std::string(klass) +
                                                         "." + std::string(method) + " is not in the loaded run");
}

SourceLookup FindNavigationText(const std::string& tx3Path, int routine) {
  const std::string name = std::filesystem::path(tx3Path).filename().string();
  const std::string notFound = "No source line for routine " + std::to_string(routine) + " in " + name;
  LineFileReader file(tx3Path, std::size_t{1} << 16, kResultFileLimits);
  std::string_view line;
  while (file.Next(line)) {
    const std::size_t comma = line.find(',');
    // Example: the line "17,C:\src\a.pas;42" gives the number 17 and the navigation text
    // "C:\src\a.pas;42".
    const std::optional<int64_t> number = comma == std::string_view::npos
                                              ? std::nullopt
                                              : ParseInt64(line.substr(0, comma));
    // A line with no ',' or with a prefix that is not an integer stops the scan at once, and later
    // lines are never read.
    if (!number) {
      return Failed(SourceLookupStatus::notFound,
                    notFound + " (line " + std::to_string(file.LineNumber()) + " is malformed)", routine);
    }
    // Only the first line with the routine's number counts; later duplicates are not reached.
    if (*number != routine) continue;
    SourceLookup result;
    result.routine = routine;
    result.navigationText = std::string(line.substr(comma + 1));
    // Checking for a ';' here means a found status always has a text that SplitNavigationText can
    // at least cut.
    if (result.navigationText.find(';') == std::string::npos) {
      return Failed(SourceLookupStatus::noSemicolon,
                    name + ", line " + std::to_string(file.LineNumber()) + ": no ';' before the line number",
                    routine);
    }
    result.status = SourceLookupStatus::found;
    return result;
  }
  // The loop ends either at the end of the file or on a read error; Error() tells the two apart.
  if (file.Error() != 0) {
    return Failed(SourceLookupStatus::tx3Unreadable, std::string(TrimBlanks(ReadFailureText(tx3Path, file))),
                  routine);
  }
  return Failed(SourceLookupStatus::notFound, notFound, routine);
}

std::optional<SourcePosition> SplitNavigationText(std::string_view text) {
  const std::size_t semicolon = text.rfind(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const std::string_view file = TrimBlanks(text.substr(0, semicolon));
  const std::string_view lineText = TrimBlanks(text.substr(semicolon + 1));
  int line = 0;
  const auto [end, ec] = std::from_chars(lineText.data(), lineText.data() + lineText.size(), line);
  // The end check rejects "42x". An overflow sets ec, and a leading '-' parses but then fails the
  // test line <= 0.
  if (file.empty() || lineText.empty() || ec != std::errc() || end != lineText.data() + lineText.size() ||
      line <= 0) {
    return std::nullopt;
  }
  return SourcePosition{std::string(file), line};
}

}  // namespace kv
