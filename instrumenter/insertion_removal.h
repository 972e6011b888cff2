#pragma once
// Recognises what an earlier instrumentation put into a line, by its marks
// alone: lines holding "{$IFDEF PROFILE}" were inserted and go, lines holding
// "{$IFNDEF PROFILE}" were edited and get their user text back.
#include <string>
#include <string_view>

namespace kv {

// An inserted line (or the first line of an inserted block).
bool IsInsertedLine(std::string_view line);
// The last line of an inserted block.
inline bool ClosesInsertedBlock(std::string_view line) {
  return line.find("{$ENDIF") != std::string_view::npos;
}

// Restores a line edited by a uses-clause edit or a call substitution. With
// `dropTextBefore` (lines inside a "//PROFILE-NO" region) the text before
// the mark goes with it. Returns false when the line carries no edit mark.
bool RepairEditedLine(std::string& line, bool dropTextBefore = false);

}  // namespace kv
