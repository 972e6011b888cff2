/*
 * Takes the insertions of earlier instrumentations out of the user's lines by matching the fixed
 * shapes of probe_texts.h, whose placeholders MatchFrom fills by backtracking. InCode keeps marks
 * that stand inside string literals or comments out of every test. InsertionRemover::Read tests
 * each line from the LineSource in a fixed order: a line without "{$" passes untouched, a whole
 * inserted line is dropped, and a substituted call is merged with its next line back into the
 * user's line. After that, inserted pieces are cut, a uses edit is repaired and any remaining
 * lookalike is logged.
 */
#include "instrumenter/insertion_removal.h"

#include <algorithm>

#include "common/ascii_text.h"
#include "common/run_texts.h"
#include "instrumenter/keyword_search.h"
#include "instrumenter/line_source.h"
#include "instrumenter/probe_texts.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Where `shape` from `si` on ends in `text` when it starts at `ti`, or npos.
std::size_t MatchFrom(std::string_view shape, std::string_view text, std::size_t ti) {
  // The literal text up to the first placeholder must match byte for byte; a shape without
  // placeholders ends right after it.
  const std::size_t open = shape.find('<');
  const std::string_view literal = shape.substr(0, open);
  if (text.substr(ti, literal.size()) != literal) return npos;
  ti += literal.size();
  if (open == npos) return ti;
  const std::size_t close = shape.find('>', open);
  const std::string_view name = shape.substr(open + 1, close - open - 1);
  const std::string_view rest = shape.substr(close + 1);
  // Each placeholder tries the rest of the shape after every candidate length, so a word that fits
  // here but leaves the rest unmatched is given up for the next one.
  auto tryRest = [&](std::size_t length) { return MatchFrom(rest, text, ti + length); };
  auto tryWords = [&](const auto& words) {
    for (std::string_view word : words) {
      if (text.substr(ti, word.size()) != word) continue;
      if (const std::size_t end = tryRest(word.size()); end != npos) return end;
    }
    return npos;
  };
  if (name == "P") return tryWords(kProbeCallForms);
  if (name == "U") return tryWords(kUsesNames);
  if (name == "SELF") return tryWords(std::initializer_list<std::string_view>{"@self", "NIL"});
  // <N> is an optional minus sign and at least one decimal digit, <S> a dollar sign and at least
  // one hex digit. The digits are taken greedily, with no shorter runs tried: shape "X<N>;" on
  // "X-12;" takes "-12" and ends at 5.
  if (name == "N" || name == "S") {
    std::size_t i = ti;
    if (name == "S" && (i >= text.size() || text[i++] != '$')) return npos;
    // A file whose numbers ran out held numbers below zero until it was cleaned.
    if (name == "N" && i < text.size() && text[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < text.size() && (name == "N" ? IsDigit(text[i]) : IsHexDigit(text[i]))) ++i;
    return i == digits ? npos : tryRest(i - ti);
  }
  // <T>: a trace line, or nothing.
  constexpr std::string_view kTraceStart = "WriteLn('";
  if (text.substr(ti, kTraceStart.size()) == kTraceStart) {
    std::size_t i = ti + kTraceStart.size();
    // A doubled quote is an escaped quote inside the trace text, so both are skipped and only a
    // lone quote ends the literal.
    while (i < text.size() && (text[i] != '\'' || (i + 1 < text.size() && text[i + 1] == '\''))) {
      i += text[i] == '\'' ? 2 : 1;
    }
    if (text.substr(i, 3) == "');") {
      if (const std::size_t end = tryRest(i + 3 - ti); end != npos) return end;
    }
  }
  // With no trace line, or when the rest fails after one, the placeholder matches empty.
  return tryRest(0);
}

// Whether `pos` lies in the code of `line`: outside its string literals and
// comments (our insertions never stand in either).
bool InCode(std::string_view line, std::size_t pos) {
  // Each literal or comment opening before `pos` is skipped whole; if it is unclosed or reaches
  // `pos`, the position lies inside it. A doubled quote works out as a literal closing and
  // reopening.
  for (std::size_t i = 0; i < pos; ++i) {
    std::size_t close = i;
    if (line[i] == '\'') {
      close = line.find('\'', i + 1);
    } else if (line.substr(i, 2) == "//") {
      return false;
    } else if (line[i] == '{') {
      close = line.find('}', i);
    } else if (line.substr(i, 2) == "(*") {
      close = line.find("*)", i + 2);
      if (close != npos) ++close;
    }
    if (close == npos || close >= pos) return false;
    i = close;
  }
  return true;
}

bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankChar);
}

}  // namespace

std::size_t MatchShape(std::string_view shape, std::string_view text, std::size_t from) {
  const std::size_t end = MatchFrom(shape, text, from);
  return end == npos ? npos : end - from;
}

bool IsInsertedLine(std::string_view line) {
  if (!line.starts_with(kProfileMark)) return false;
  auto matches = [&](const auto& shapes) {
    for (std::string_view shape : shapes) {
      const std::size_t n = MatchShape(shape, line);
      if (n != npos && IsBlankText(line.substr(n))) return true;
    }
    return false;
  };
  return matches(kInsertedLineShapes) || matches(kInsertedPieceShapes);
}

bool CutInsertedPieces(std::string& line) {
  bool cut = false;
  // After a cut the search resumes at the same place, so a piece right behind the cut one is found
  // too, and InCode is asked again on the shortened line; a mark that matches no shape is stepped
  // over.
  for (std::size_t p = line.find(kProfileMark); p != npos; p = line.find(kProfileMark, p)) {
    std::size_t n = npos;
    if (InCode(line, p)) {
      for (std::string_view shape : kInsertedPieceShapes) {
        n = MatchShape(shape, line, p);
        if (n != npos) break;
      }
    }
    if (n == npos) {
      p += kProfileMark.size();
      continue;
    }
    line.erase(p, n);
    cut = true;
  }
  return cut;
}

bool RepairUsesEdit(std::string& line) {
  // Only the first matching edit that stands in code is repaired, its whole matched text becoming
  // one ";".
  for (std::size_t p = line.find(kNotProfileMark); p != npos; p = line.find(kNotProfileMark, p + 1)) {
    const std::size_t n = MatchShape(kUsesEditShape, line, p);
    if (n == npos || !InCode(line, p)) continue;
    line.replace(p, n, ";");
    return true;
  }
  return false;
}

bool UndoSubstitution(std::string_view profiled, std::string_view edited, std::string& user) {
  if (!profiled.starts_with(kProfileMark) || !edited.starts_with(kNotProfileMark)) return false;
  const std::string_view p = profiled.substr(kProfileMark.size());
  const std::string_view q = edited.substr(kNotProfileMark.size());
  constexpr std::string_view kEndIf = "{$ENDIF}";
  // The edited line is the user's line with "{$ENDIF}" put in at one place;
  // the profiled line is the same with the call replaced (and, where the
  // rest opened a comment, without that rest).
  for (std::size_t e = q.find(kEndIf); e != npos; e = q.find(kEndIf, e + 1)) {
    const std::string_view head = q.substr(0, e);
    const std::string_view tail = q.substr(e + kEndIf.size());
    const std::string upper = ToUpperAscii(head);
    for (const CallSubstitution& s : kCallSubstitutions) {
      const std::string_view name = s.name.text;
      const std::size_t d = FindKeyword(upper, name, SearchStyle::Word);
      if (d == npos) continue;
      const std::string_view asWritten = head.substr(d, name.size());
      for (std::string_view form : kProbeCallForms) {
        std::string expected(head.substr(0, d));
        expected += form;
        expected += s.replacement.empty() ? asWritten : s.replacement;
        expected += head.substr(d + name.size());
        expected += kEndIf;
        if (p == expected || p == expected + std::string(tail)) {
          user = std::string(head) + std::string(tail);
          return true;
        }
      }
    }
  }
  return false;
}

bool LooksLikeInsertion(std::string_view line) {
  auto holdsMark = [&](std::string_view mark) {
    for (std::size_t p = line.find(mark); p != npos; p = line.find(mark, p + 1)) {
      if (InCode(line, p)) return true;
    }
    return false;
  };
  if (!holdsMark(kProfileMark) && !holdsMark(kNotProfileMark)) return false;
  // A mark in code is not enough: the line must also hold one of the insertion words somewhere.
  return std::any_of(std::begin(kInsertionWords), std::end(kInsertionWords),
                     [&](std::string_view word) { return line.find(word) != npos; });
}

void InsertionRemover::Drop(const std::string& line, const DroppedLine& dropped) {
  if (dropped) dropped(line);
  // The dropped line is taken back off the current level's lineCounter, so it goes uncounted.
  --source_.Current().lineCounter;
}

void InsertionRemover::LogKept() {
  log_.AddLine("   " + Localised(run_text::kKeptLookalike) + " " + source_.Current().fileName + " (" +
               Localised(run_text::kLine) + " " + std::to_string(source_.Current().lineCounter) + ")");
}

bool InsertionRemover::Read(std::string& line, LineEnd& end, const DroppedLine& dropped) {
  for (;;) {
    if (source_.AtEnd()) return false;
    end = source_.ReadLine(line);
    // Every insertion is a directive.
    if (line.find("{$") == npos) return true;
    if (IsInsertedLine(line)) {
      Drop(line, dropped);
      continue;
    }
    std::string edited;
    // The next line is only peeked at. It is consumed just when the pair is a substitution, its
    // line end replacing the profiled line's. Since only the profiled line is dropped, the pair
    // counts as one line.
    if (line.starts_with(kProfileMark) && source_.PeekLine(edited)) {
      std::string user;
      if (UndoSubstitution(line, edited, user)) {
        Drop(line, dropped);
        end = source_.ReadLine(edited);
        line = std::move(user);
      }
    }
    CutInsertedPieces(line);
    RepairUsesEdit(line);
    if (LooksLikeInsertion(line)) LogKept();
    return true;
  }
}

}  // namespace kv
