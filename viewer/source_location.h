#pragma once
// Where a measured method's source lies: the run's .tx3 file holds, per
// routine number, the navigation text "<source file>;<line>" that the
// development environment is asked to open.
#include <optional>
#include <string>
#include <string_view>

#include "viewer/run_model.h"

namespace kv {

enum class SourceLookupStatus {
  found,
  waitMethod,       // the wait pseudo-method has no source: nothing to do
  methodNotLoaded,  // no loaded method with these names
  tx3Unreadable,    // missing, not a regular file, or a read error
  notFound,         // no line for the routine (or a malformed line ended the search)
  noSemicolon,      // the routine's line has no ';'
};

struct SourceLookup {
  SourceLookupStatus status = SourceLookupStatus::notFound;
  int routine = 0;
  std::string navigationText;  // found: the text after the line's first ','
  std::string message;         // why not, in words (empty when found or waitMethod)
};

// The wait pseudo-method: unit "Mevlor" with class "Waiting".
bool IsWaitMethod(std::string_view unit, std::string_view klass);

// The navigation text of the first loaded method whose unit, class and
// method texts equal the arguments, from the run's .tx3 file.
SourceLookup LookUpSource(const RunModel& model, std::string_view unit, std::string_view klass,
                          std::string_view method);

// The navigation text of `routine` in the .tx3 file `tx3Path`: its first line
// with that number; a line without ',' or with a number that is not an
// integer ends the search.
SourceLookup FindNavigationText(const std::string& tx3Path, int routine);

struct SourcePosition {
  std::string file;
  int line = 0;
};

// "<file>;<line>" split at its last ';'; nothing when the line is not a
// positive number or the file name is empty.
std::optional<SourcePosition> SplitNavigationText(std::string_view text);

}  // namespace kv
