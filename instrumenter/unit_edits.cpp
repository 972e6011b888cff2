// Edits made once per file: the unit heading, the uses clause (or an added
// uses line), a package's requires clause, the wrapping of Application.Run
// and the substitution of message-loop and dialog calls.
#include <algorithm>

#include "common/ascii_text.h"
#include "common/run_texts.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/include_files.h"
#include "instrumenter/insertion_removal.h"
#include "instrumenter/text_stream.h"
#include "instrumenter/keyword_search.h"
#include "instrumenter/line_comments.h"
#include "instrumenter/line_source.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace {

constexpr std::size_t npos = std::string::npos;
constexpr int kEveryOccurrence = 1 << 20;

bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankChar);
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierChar(char c) {
  return IsDigitChar(c) || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool HoldsLibraryHeading(const std::string& u) {
  for (std::size_t p = u.find("LIBRARY"); p != npos; p = u.find("LIBRARY", p + 1)) {
    const std::size_t end = p + 7;
    const bool before = p == 0 || IsBlankChar(u[p - 1]) || u[p - 1] == '}' || u[p - 1] == ';';
    const bool after = end >= u.size() || IsBlankChar(u[end]) || u[end] == ';' || u[end] == '{';
    if (before && after) return true;
  }
  return false;
}

}  // namespace

int FileInstrumenter::FindUnitHeading(std::string& unitName) {
  Line line;
  while (NextLine(line)) {
    const std::size_t p = FindKeyword(line.upper, "UNIT", SearchStyle::Plain, BoundaryRule::C);
    if (p == npos) {
      Write(line);
      continue;
    }
    const std::size_t semi = line.upper.find(';', p);
    if (semi != npos) {
      std::size_t from = p + 4;
      while (from < line.raw.size() && IsBlankChar(line.raw[from])) ++from;
      std::size_t to = from;
      while (to < line.raw.size() && !IsBlankChar(line.raw[to]) && line.raw[to] != ';') ++to;
      unitName = line.raw.substr(from, to - from);
    }
    // "unit U7; interface ...": the uses-clause edit reads the line again.
    if (semi != npos && FindKeyword(line.upper, "INTERFACE", SearchStyle::Word, BoundaryRule::A,
                                    kEveryOccurrence, semi) != npos) {
      unread_ = std::move(line);
    } else {
      Write(line);
    }
    return semi == npos ? 7 : 1;
  }
  return 0;
}

// The interface unit goes into the interface section's uses clause, or in a
// uses line of its own right after "interface". In the implementation
// section it would break units whose generic routines are specialised in
// other units (those must see every unit they call from the interface).
int FileInstrumenter::EditUnitUses() {
  Line line;
  std::size_t interfacePos = npos;
  for (;;) {
    if (!NextLine(line)) return 0;
    if (FindKeyword(line.upper, "IMPLEMENTATION", SearchStyle::Plain, BoundaryRule::A) != npos) {
      Write(line);
      return 0;
    }
    interfacePos =
        FindKeyword(line.upper, "INTERFACE", SearchStyle::Word, BoundaryRule::A, kEveryOccurrence);
    if (interfacePos != npos) break;
    Write(line);
  }
  std::size_t usesPos =
      FindKeyword(line.upper, "USES", SearchStyle::Plain, BoundaryRule::A, 1, interfacePos + 9);
  if (usesPos == npos) {
    Write(line);
    switch (FindUsesOrAddUsesLine(line, usesPos)) {
      case UsesPlace::EndOfFile: return 0;
      case UsesPlace::AddedBeforeInclude: return CopyToImplementation(std::nullopt);
      case UsesPlace::AddedBeforeLine: return CopyToImplementation(line);
      case UsesPlace::UsesFollows: break;
    }
  }
  if (FinishUsesClause(line, usesPos, false, false) != 1) return 0;
  return CopyToImplementation(std::nullopt);
}

// Blank, comment and directive lines where a uses clause may start are held
// back, so the added uses line can go where it is safe: after every mode
// and modeswitch directive among them (they must precede any uses clause;
// "{$IFDEF FPC} {$MODE DELPHI} {$ENDIF}" too), never inside a comment they
// open, and at the conditional nesting of "interface", so it is never
// compiled away. Only lines of this file are held: an include level may
// close before its lines could be written.
FileInstrumenter::UsesPlace FileInstrumenter::FindUsesOrAddUsesLine(Line& line,
                                                                    std::size_t& usesPos) {
  const int level = source_.CurrentLevel();
  struct Held {
    Line line;
    bool safeAfter;  // no comment open and the nesting of "interface" after it
  };
  std::vector<Held> held;
  const int depth = evaluator_.Depth();
  auto safeNow = [&] {
    return !cleaner_.InBraceComment() && !cleaner_.InParenComment() && evaluator_.Depth() == depth;
  };
  const bool safeAtStart = safeNow();
  auto writeHeld = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) Write(held[i].line);
  };
  auto flushHeld = [&] {
    writeHeld(0, held.size());
    held.clear();
  };
  auto insertUsesAndFlush = [&] {
    std::size_t afterModes = 0;
    std::vector<bool> conditional(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
      const std::string upper = ToUpperAscii(held[i].line.raw);
      if (upper.find("{$MODE") != npos || upper.find("(*$MODE") != npos) afterModes = i + 1;
      conditional[i] = upper.find("{$IF") != npos || upper.find("(*$IF") != npos;
    }
    auto safeBefore = [&](std::size_t i) { return i == 0 ? safeAtStart : held[i - 1].safeAfter; };
    // Right before the declarations or the first conditional directive after
    // the modes; when that is not safe, the nearest safe place after the
    // modes, earlier ones first.
    std::size_t preferred = afterModes;
    while (preferred < held.size() && !conditional[preferred]) ++preferred;
    std::size_t split = preferred;
    for (std::size_t i = preferred + 1; i-- > afterModes && !safeBefore(split);) split = i;
    for (std::size_t i = preferred; i <= held.size() && !safeBefore(split); ++i) split = i;
    if (!safeBefore(split)) split = preferred;
    writeHeld(0, split);
    Insert(AddedUsesLine(names_.usesName));
    writeHeld(split, held.size());
    held.clear();
  };
  for (;;) {
    if (!ReadLineCleaned(line)) {
      flushHeld();
      return UsesPlace::EndOfFile;
    }
    if (line.include != npos) {
      // An include file shared by several files must not get the uses line:
      // unless it starts with a uses clause or holds no declaration at all,
      // the line goes into this file, before it.
      bool shortLog = false;
      const std::string path = includes_.Locate(IncludeName(line.raw, line.include), shortLog);
      if (!path.empty() && IncludeContentOf(path) == IncludeContent::Declarations) {
        insertUsesAndFlush();
        FollowInclude(line);
        return UsesPlace::AddedBeforeInclude;
      }
      flushHeld();
      FollowInclude(line);
      continue;
    }
    if (IsBlankText(line.cleaned)) {
      if (source_.CurrentLevel() == level) held.push_back({line, safeNow()});
      else Write(line);
      continue;
    }
    usesPos = FindKeyword(line.upper, "USES", SearchStyle::Plain, BoundaryRule::A);
    if (usesPos != npos) {
      flushHeld();
      return UsesPlace::UsesFollows;
    }
    if (source_.CurrentLevel() == level) {
      insertUsesAndFlush();
    } else {
      // The first declaration is in an include file after all.
      flushHeld();
      Insert(AddedUsesLine(names_.usesName));
    }
    return UsesPlace::AddedBeforeLine;
  }
}

FileInstrumenter::IncludeContent FileInstrumenter::IncludeContentOf(
    const std::string& path) const {
  TTextStream reader(path, TTextStream::kReaderMode);
  if (reader.IOResult != 0) return IncludeContent::Declarations;
  // A look ahead: its own cleaner and conditional state, so this file's
  // state is not touched.
  LineCleaner cleaner;
  cleaner.StartFile();
  ConditionalEvaluator evaluator;
  evaluator.StartFile(options_.defines, options_.switches);
  std::string line, cleaned;
  while (!reader.Eof()) {
    reader.ReadLn(line);
    if (IsInsertedLine(line)) continue;
    if (cleaner.CleanFull(line, evaluator, cleaned) != npos) return IncludeContent::Declarations;
    if (IsBlankText(cleaned)) continue;
    return FindKeyword(ToUpperAscii(cleaned), "USES", SearchStyle::Plain, BoundaryRule::A) != npos
               ? IncludeContent::UsesClause
               : IncludeContent::Declarations;
  }
  return IncludeContent::Nothing;
}

int FileInstrumenter::CopyToImplementation(std::optional<Line> first) {
  Line line;
  for (bool haveLine = first.has_value(); ; haveLine = false) {
    if (haveLine) line = std::move(*first);
    else if (!NextLine(line)) return 0;
    Write(line);
    if (FindKeyword(line.upper, line.letters, "IMPLEMENTATION", SearchStyle::Plain, BoundaryRule::A) !=
        npos) {
      sectionFlag_ = true;
      return 1;
    }
  }
}

int FileInstrumenter::EditProgramUses(bool mainProgram) {
  Line line;
  std::size_t usesPos = npos;
  // The heading ends at the first ";" after "program" or "library". When
  // only blank, comment and directive lines follow it, a uses clause may
  // start there.
  bool headingSeen = false;
  bool headingEnded = false;
  while (NextLine(line)) {
    if (HoldsLibraryHeading(line.upper)) libraryFlag_ = true;
    usesPos = FindKeyword(line.upper, "USES", SearchStyle::Plain, BoundaryRule::A);
    if (usesPos != npos) break;
    Write(line);
    if (FindKeyword(line.upper, "IMPLEMENTATION", SearchStyle::Plain, BoundaryRule::A) != npos) {
      sectionFlag_ = true;
    }
    if (headingEnded) continue;
    if (libraryFlag_ ||
        FindKeyword(line.upper, "PROGRAM", SearchStyle::Plain, BoundaryRule::C) != npos) {
      headingSeen = true;
    }
    const std::size_t semi = headingSeen ? line.upper.find(';') : npos;
    if (semi == npos) continue;
    headingEnded = true;
    if (!IsBlankText(std::string_view(line.cleaned).substr(semi + 1))) continue;
    // Without a uses clause the main program and libraries get a uses line
    // of their own: their routines are measured like those of units.
    if (!mainProgram && !libraryFlag_) continue;
    switch (FindUsesOrAddUsesLine(line, usesPos)) {
      case UsesPlace::EndOfFile: return 0;
      case UsesPlace::AddedBeforeInclude: return 1;
      case UsesPlace::AddedBeforeLine: unread_ = std::move(line); return 1;
      case UsesPlace::UsesFollows: break;
    }
    break;
  }
  if (usesPos == npos) {
    // No uses clause (or none where the heading allows one): the main
    // program and libraries keep their header lines; any other program stays
    // as it was, as it does with a uses clause.
    return !libraryFlag_ && !mainProgram ? 6 : 0;
  }
  if (!libraryFlag_ && !mainProgram) {
    Write(line);
    CopyRest();
    return 6;
  }
  return FinishUsesClause(line, usesPos, true, mainProgram && !libraryFlag_);
}

void FileInstrumenter::CollectUses(const Line& line, std::size_t from, std::size_t to,
                                   bool firstLine) {
  std::string text = line.cleaned.substr(from, to - from);
  // The cleaner blanked the literal of an "in 'path'" part: put it back.
  if (const std::size_t q1 = text.find('\''); q1 != npos) {
    if (const std::size_t q2 = text.find('\'', q1 + 1); q2 != npos) {
      text.replace(q1 + 1, q2 - q1 - 1, line.raw.substr(from + q1 + 1, q2 - q1 - 1));
    }
  }
  const std::string_view trimmed = TrimBlanks(text);
  if (firstLine && !run_.collectedUses.empty()) run_.collectedUses += ",";
  run_.collectedUses += trimmed;
}

int FileInstrumenter::FinishUsesClause(Line& line, std::size_t usesPos, bool collect,
                                       bool doNotDeleteLine) {
  // The clause's lines are held until its end is seen; an include directive
  // inside the clause ends the holding (the lines so far are written).
  const int depthAtUses = evaluator_.Depth();
  std::vector<Line> held;
  bool holding = true;
  auto writeOrHold = [&](const Line& l) {
    if (holding) held.push_back(l);
    else Write(l);
  };
  std::size_t from = usesPos + 4;
  bool firstLine = true;
  std::size_t semi;
  for (;;) {
    semi = line.upper.find(';', from);
    if (collect) CollectUses(line, from, semi == npos ? line.cleaned.size() : semi, firstLine);
    if (semi != npos) break;
    writeOrHold(line);
    for (;;) {
      if (!ReadLineCleaned(line)) {
        for (const Line& h : held) Write(h);
        return 0;
      }
      if (line.include == npos) break;
      if (holding) {
        for (const Line& h : held) Write(h);
        held.clear();
        holding = false;
      }
      FollowInclude(line);
    }
    from = 0;
    firstLine = false;
  }
  if (holding && !held.empty() && evaluator_.Depth() != depthAtUses) {
    // The clause ends inside a conditional region (alternative endings, one
    // per branch): the interface unit goes first, right after the keyword,
    // so every branch gets it.
    const Line& first = held.front();
    const std::size_t keywordEnd = usesPos + 4;
    if (OnlyClosedComments(std::string_view(first.raw).substr(keywordEnd))) {
      Write(first);
      Insert(std::string(kProfileMark) + " " + names_.usesName + ", {$ENDIF}");
    } else {
      Write(first.raw.substr(0, keywordEnd) + std::string(kProfileMark) + " " + names_.usesName + ",{$ENDIF}" +
                first.raw.substr(keywordEnd),
            first.end);
    }
    for (std::size_t i = 1; i < held.size(); ++i) Write(held[i]);
    Write(line);
  } else {
    for (const Line& h : held) Write(h);
    Write(line.raw.substr(0, semi) + "{$IFNDEF PROFILE};{$ELSE}{}," + names_.usesName + ";{$ENDIF}" +
              line.raw.substr(semi + 1),
          line.end);
  }
  if (doNotDeleteLine) Insert(kDoNotDeleteInterfaceLine);
  if (evaluator_.OptimisationFlag() && !cleaner_.InBraceComment() && !cleaner_.InParenComment() &&
      !options_.permitOptimisation) {
    Insert(kOptimisationOffLine);
    evaluator_.SetOptimisationFlag(false);
  }
  return 1;
}

int FileInstrumenter::EditRequiresClause() {
  Line line;
  while (NextLine(line)) {
    if (line.upper.find("CONTAINS") != npos) {
      Insert("{$IFDEF PROFILE}requires MevlorPack; {$ENDIF}");
      Write(line);
      return 1;
    }
    const std::size_t keyword = line.upper.find("REQUIRES");
    if (keyword == npos) {
      Write(line);
      continue;
    }
    const std::size_t keywordEnd = keyword + 8;
    if (line.upper.find(';', keywordEnd) == npos && OnlyClosedComments(std::string_view(line.raw).substr(keywordEnd))) {
      // The list goes on in the next lines: the interface package on a
      // line of its own, first in the list.
      Write(line);
      Insert("{$IFDEF PROFILE} MevlorPack, {$ENDIF}");
    } else {
      // The list starts (or ends) on this line: first in it, on this line.
      Write(line.raw.substr(0, keywordEnd) + std::string(kRequiresInline) + line.raw.substr(keywordEnd), line.end);
    }
    return 1;
  }
  return 0;
}

void FileInstrumenter::InsertInto(Line& line, std::size_t pos, std::string_view text) {
  line.raw.insert(pos, text);
  // A directive: blanks in the cleaned line, which stays as long as the line.
  line.cleaned.insert(pos, text.size(), ' ');
  line.upper.insert(pos, text.size(), ' ');
}

void FileInstrumenter::LogNotSubstituted() {
  log_.AddLine("   " + Localised(run_text::kNotSubstituted) + " " + source_.Current().fileName + " (" +
               Localised(run_text::kLine) + " " + std::to_string(LineCounter()) + ")");
}

bool FileInstrumenter::WrapRunCall(Line& line) {
  static constexpr Keyword kRunCalls[] = {"APPLICATION.RUN", "GUITESTRUNNER.RUN"};
  const std::string& u = line.upper;
  std::size_t d = npos, n = 0;
  for (const Keyword& call : kRunCalls) {
    d = FindKeyword(u, line.letters, call, SearchStyle::Word);
    if (d == npos) continue;
    n = call.text.size();
    // Application.Running and the like are not the call.
    if (d + n < u.size() && (IsDigitChar(u[d + n]) || u[d + n] == '.')) d = npos;
    if (d != npos) break;
  }
  if (d == npos) return false;
  // The call as written, with its unit qualifiers and an empty argument list.
  std::size_t from = d;
  while (from > 0 && (u[from - 1] == '.' || IsIdentifierChar(u[from - 1]))) --from;
  std::size_t to = d + n;
  std::size_t after = to;
  while (after < u.size() && IsBlankChar(u[after])) ++after;
  if (after < u.size() && u[after] == '(') {
    const std::size_t close = u.find(')', after);
    if (close == npos) {
      LogNotSubstituted();
      return false;
    }
    to = close + 1;
  }
  std::size_t before = from;
  while (before > 0 && IsBlankChar(u[before - 1])) --before;
  if (before > 0 && std::string_view("@=(,[+-").find(u[before - 1]) != std::string_view::npos) {
    // Not a statement (a method pointer, an argument): left as it is.
    LogNotSubstituted();
    return false;
  }
  std::size_t semi = to;
  while (semi < u.size() && IsBlankChar(u[semi])) ++semi;
  const bool aloneWithSemicolon = before == 0 && semi < u.size() && u[semi] == ';' &&
                                  IsBlankText(std::string_view(u).substr(semi + 1)) && !line.startsInComment &&
                                  !HoldsDirective(line.raw) &&
                                  OnlyClosedComments(std::string_view(line.raw).substr(semi + 1));
  run_.consoleFlag = false;
  if (aloneWithSemicolon) {
    // The call is the line's one statement: the online window is opened
    // and closed on lines of their own around it.
    Insert("{$IFDEF PROFILE} BEGIN " + names_.onlinePrefix + ".ProfOnlineOperation; {$ENDIF}");
    Write(line);
    Insert("{$IFDEF PROFILE} " + names_.onlinePrefix + ".ProfCloseOnlineOperation; END; {$ENDIF}");
    return true;
  }
  // Anywhere else (without ";", before "else", beside other statements) the
  // call itself becomes a compound statement, within the line.
  InsertInto(line, to, RunWrapClosing(names_.onlinePrefix));
  InsertInto(line, from, RunWrapOpening(names_.onlinePrefix));
  line.letters = LetterMask(line.upper);
  return false;
}

bool FileInstrumenter::SubstituteCalls(Line& line) {
  for (const CallSubstitution& s : kCallSubstitutions) {
    const std::size_t d = FindKeyword(line.upper, line.letters, s.name, SearchStyle::Word);
    if (d == npos) continue;
    const std::size_t n = s.name.text.size();
    if (!BoundaryOk(line.upper, d, n, s.rule)) return false;
    const std::string& raw = line.raw;
    if (line.startsInComment || HoldsDirective(raw)) {
      // The profiled copy would start inside the comment, or change which
      // code a directive selects.
      LogNotSubstituted();
      return false;
    }
    const std::size_t q = OpenCommentAfter(raw, d + n);
    const std::string replacement =
        names_.probePrefix + "." + (s.replacement.empty() ? raw.substr(d, n) : std::string(s.replacement));
    // A comment that runs on into the next lines stays with the user's line
    // only: in the profiled copy it would swallow that line.
    const bool commentRunsOn = q < raw.size() && raw.compare(q, 2, "//") != 0;
    Insert(std::string(kProfileMark) + raw.substr(0, d) + replacement + raw.substr(d + n, q - d - n) + "{$ENDIF}" +
           (commentRunsOn ? std::string() : raw.substr(q)));
    line.raw = std::string(kNotProfileMark) + raw.substr(0, q) + "{$ENDIF}" + raw.substr(q);
    return true;
  }
  return false;
}

}  // namespace kv
