#pragma once
// One routine line of a result file (.txt) into a method record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/method_record.h"
#include "viewer/value_format.h"

namespace kv {

struct RunField {
  int64_t run = 0;
  bool startMark = false;  // '+' in front: no caller was recorded
  std::string text;        // the run number as written, without its marks
};

// Field 1. False when it is not a number.
bool ParseRunField(std::string_view line, RunField& out);

enum class MethodLineResult {
  ok,
  malformed,         // code -1
  noCallGraphPart,   // code -4: written by a version without call-graph data
  negativeNumber,    // code -1, with its own message
};

// Fields 2.. of a line that passed the length and separator checks; fills the
// record's names and values (percent texts with `fmt`'s separator) and appends
// its caller and callee lists to `entries`. Call lists longer than 16 entries
// and routine numbers outside 0..65503 are malformed. When it is not ok,
// `failedField` (if given) receives the 1-based number of the field at fault.
MethodLineResult ParseMethodLine(std::string_view line, const ValueFormatter& fmt,
                                 TMessDaten& rec, std::vector<TCallEntry>& entries,
                                 int* failedField = nullptr);

// What field `field` (1-based) of a routine line must hold, for an error text.
std::string MethodFieldProblem(int field);

}  // namespace kv
