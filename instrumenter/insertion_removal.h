#pragma once
// Recognises what an earlier instrumentation put into the user's text, by
// the exact shapes of the inserted texts (probe_texts.h), and takes it out
// again. Anything else is the user's and stays byte for byte, even when it
// holds "{$IFDEF PROFILE}" or "{$IFNDEF PROFILE}"; a user line that merely
// looks like an insertion is kept and logged.
#include <functional>
#include <string>
#include <string_view>

#include "instrumenter/text_stream.h"

namespace kv {

class LineSource;
class RunLog;

// The length of `shape` (placeholders filled) matched at `text[from]`, or
// npos when it does not match there.
std::size_t MatchShape(std::string_view shape, std::string_view text, std::size_t from = 0);

// A line of its own that an instrumentation inserted: one of the shapes,
// from its first character, with nothing but blanks after it.
bool IsInsertedLine(std::string_view line);
// Cuts the pieces an instrumentation put into a line of the user (probes
// beside the user's statements, a wrapped call, a requires or uses entry).
// Pieces inside string literals or comments are left alone. Returns whether
// it cut any.
bool CutInsertedPieces(std::string& line);
// Gives a uses clause edited by an instrumentation its ";" back.
bool RepairUsesEdit(std::string& line);
// When `profiled` and `edited` are the two lines of a call substitution, the
// user's line they came from.
bool UndoSubstitution(std::string_view profiled, std::string_view edited, std::string& user);
// A line holding one of our marks that looks like a damaged insertion.
bool LooksLikeInsertion(std::string_view line);

// Reads the user's lines from a line source with the insertions of earlier
// instrumentations taken out: inserted lines are dropped (each handed to
// `dropped` first, and uncounted), edited lines repaired.
class InsertionRemover {
 public:
  using DroppedLine = std::function<void(const std::string&)>;
  InsertionRemover(LineSource& source, RunLog& log) : source_(source), log_(log) {}

  // The next line and its end; false when the file has no line left.
  bool Read(std::string& line, LineEnd& end, const DroppedLine& dropped);

 private:
  void Drop(const std::string& line, const DroppedLine& dropped);
  void LogKept();

  LineSource& source_;
  RunLog& log_;
};

}  // namespace kv
