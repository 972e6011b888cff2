#pragma once
// Turns a source line into its cleaned line: same length, with tabs, comments,
// string-literal contents, compiler directives and inactive conditional text
// replaced by blanks. The recognisers search keywords in the cleaned line; the
// line as read is what gets written.
#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

class ConditionalEvaluator;

class LineCleaner {
 public:
  // Comment and inactive-region state are per file: StartFile clears them.
  void StartFile();

  // Full cleaner: hands conditional and switch directives to `evaluator` and
  // blanks inactive text. Returns the position (0-based) of an include file
  // name in `line`, or npos. `cleaned` receives the cleaned line.
  std::size_t CleanFull(std::string_view line, ConditionalEvaluator& evaluator,
                        std::string& cleaned);
  // Plain cleaner of the cleaning pass: no conditional handling; "{$" directives
  // other than includes stay visible.
  std::size_t CleanPlain(std::string_view line, std::string& cleaned);

  bool InBraceComment() const { return inBrace_; }
  bool InParenComment() const { return inParen_; }

  // Set when a cleaned line mentions TTHREAD; the run warns about it at its end.
  bool ThreadsUsed() const { return threadsUsed_; }
  void ClearThreadsUsed() { threadsUsed_ = false; }

 private:
  class LineScan;
  // The character scan of both cleaners; `evaluator` is null for the plain one.
  std::size_t Scan(std::string& cleaned, ConditionalEvaluator* evaluator);
  // Classifies and blanks the directive at `p`; returns where the scan goes on.
  std::size_t FullDirective(LineScan& scan, std::size_t p, ConditionalEvaluator& evaluator,
                            std::size_t& include);
  std::size_t PlainDirective(LineScan& scan, std::size_t p, std::size_t& include);
  void FollowEvaluator(const ConditionalEvaluator& evaluator, bool afterEndIf);
  // Upper-cased, trimmed text of [from, to), kept in directiveText_.
  std::string_view DirectiveText(const LineScan& scan, std::size_t from, std::size_t to);

  std::string directiveText_;  // reused, so directives do not allocate per line
  bool inBrace_ = false;
  bool inParen_ = false;
  bool inactive_ = false;
  bool threadsUsed_ = false;
};

// The include file name of a directive whose name starts at `pos` in `line`
// (the line as read); empty when there is none.
std::string IncludeName(std::string_view line, std::size_t pos);

}  // namespace kv
