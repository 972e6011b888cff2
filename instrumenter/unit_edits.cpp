// Edits made once per file: the unit heading, the uses clause (or an added
// uses line), a package's requires clause, the wrapping of Application.Run
// and the substitution of message-loop and dialog calls.
#include <algorithm>

#include "common/ascii_text.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/include_files.h"
#include "instrumenter/insertion_removal.h"
#include "instrumenter/text_stream.h"
#include "instrumenter/keyword_search.h"
#include "instrumenter/line_source.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace {

constexpr std::size_t npos = std::string::npos;
constexpr int kEveryOccurrence = 1 << 20;

bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankChar);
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

// Where "{$ENDIF}" goes in a substituted line: before the first comment that
// starts at or after `from` and runs past the line ("//", or a brace or paren
// comment not closed on it); else the end. String literals are stepped over.
std::size_t OpenCommentAfter(const std::string& line, std::size_t from) {
  bool inString = false;
  for (std::size_t i = from; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (c == '\'') inString = false;
      continue;
    }
    if (c == '\'') {
      inString = true;
    } else if (line.compare(i, 2, "//") == 0) {
      return i;
    } else if (c == '{') {
      const std::size_t close = line.find('}', i);
      if (close == npos) return i;
      i = close;
    } else if (line.compare(i, 2, "(*") == 0) {
      const std::size_t close = line.find("*)", i + 2);
      if (close == npos) return i;
      i = close + 1;
    }
  }
  return line.size();
}

}  // namespace

int FileInstrumenter::FindUnitHeading(std::string& unitName) {
  Line line;
  while (NextLine(line)) {
    const std::size_t p = FindKeyword(line.upper, "UNIT", SearchStyle::Plain, BoundaryRule::C);
    if (p == npos) {
      Write(line.raw);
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
      Write(line.raw);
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
      Write(line.raw);
      return 0;
    }
    interfacePos =
        FindKeyword(line.upper, "INTERFACE", SearchStyle::Word, BoundaryRule::A, kEveryOccurrence);
    if (interfacePos != npos) break;
    Write(line.raw);
  }
  std::size_t usesPos =
      FindKeyword(line.upper, "USES", SearchStyle::Plain, BoundaryRule::A, 1, interfacePos + 9);
  if (usesPos == npos) {
    Write(line.raw);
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
    std::string raw;
    bool safeAfter;  // no comment open and the nesting of "interface" after it
  };
  std::vector<Held> held;
  const int depth = evaluator_.Depth();
  auto safeNow = [&] {
    return !cleaner_.InBraceComment() && !cleaner_.InParenComment() && evaluator_.Depth() == depth;
  };
  const bool safeAtStart = safeNow();
  auto writeHeld = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) Write(held[i].raw);
  };
  auto flushHeld = [&] {
    writeHeld(0, held.size());
    held.clear();
  };
  auto insertUsesAndFlush = [&] {
    std::size_t afterModes = 0;
    std::vector<bool> conditional(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
      const std::string upper = ToUpperAscii(held[i].raw);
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
      if (source_.CurrentLevel() == level) held.push_back({line.raw, safeNow()});
      else Write(line.raw);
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
    Write(line.raw);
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
    Write(line.raw);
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
    Write(line.raw);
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
  std::vector<std::string> held;
  bool holding = true;
  auto writeOrHold = [&](const std::string& raw) {
    if (holding) held.push_back(raw);
    else Write(raw);
  };
  std::size_t from = usesPos + 4;
  bool firstLine = true;
  std::size_t semi;
  for (;;) {
    semi = line.upper.find(';', from);
    if (collect) CollectUses(line, from, semi == npos ? line.cleaned.size() : semi, firstLine);
    if (semi != npos) break;
    writeOrHold(line.raw);
    for (;;) {
      if (!ReadLineCleaned(line)) {
        for (const std::string& h : held) Write(h);
        return 0;
      }
      if (line.include == npos) break;
      if (holding) {
        for (const std::string& h : held) Write(h);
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
    // per branch): the interface unit goes first, on a line of its own
    // after the keyword, so every branch gets it.
    const std::string& first = held.front();
    const std::size_t keywordEnd = usesPos + 4;
    Write(std::string_view(first).substr(0, keywordEnd));
    Insert(std::string(kProfileMark) + " " + names_.usesName + ", {$ENDIF}");
    if (keywordEnd < first.size()) Insert(std::string(keywordEnd, ' ') + first.substr(keywordEnd));
    for (std::size_t i = 1; i < held.size(); ++i) Write(held[i]);
    Write(line.raw);
  } else {
    for (const std::string& h : held) Write(h);
    Write(line.raw.substr(0, semi) + "{$IFNDEF PROFILE};{$ELSE}{}," + names_.usesName +
          ";{$ENDIF}" + line.raw.substr(semi + 1));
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
      Write(line.raw);
      return 1;
    }
    Write(line.raw);
    if (line.upper.find("REQUIRES") != npos) {
      Insert("{$IFDEF PROFILE} MevlorPack, {$ENDIF}");
      return 1;
    }
  }
  return 0;
}

bool FileInstrumenter::WrapRunCall(const Line& line) {
  auto holds = [&](const Keyword& call) {
    return line.letters.MayHold(call.letters) && line.upper.find(call.text) != npos;
  };
  if (!holds("APPLICATION.RUN") && !holds("GUITESTRUNNER.RUN")) {
    return false;
  }
  Insert("{$IFDEF PROFILE} BEGIN " + names_.onlinePrefix + ".ProfOnlineOperation; {$ENDIF}");
  Write(line.raw);
  Insert("{$IFDEF PROFILE} " + names_.onlinePrefix + ".ProfCloseOnlineOperation; END; {$ENDIF}");
  run_.consoleFlag = false;
  return true;
}

bool FileInstrumenter::SubstituteCalls(Line& line) {
  struct Substitution {
    Keyword name;
    BoundaryRule rule;
    std::string_view replacement;  // empty: the name as written, qualified
  };
  static constexpr Substitution kTable[] = {
      {"APPLICATION.PROCESSMESSAGES", BoundaryRule::C, "ProcessMessages"},
      {"APPLICATION.HANDLEMESSAGE", BoundaryRule::C, "HandleMessage"},
      {"APPLICATION.MESSAGEBOX", BoundaryRule::F, "AMessageBox"},
      {"MESSAGEDLGPOSHELP", BoundaryRule::F, ""},
      {"MESSAGEDLGPOS", BoundaryRule::F, ""},
      {"MESSAGEDLG", BoundaryRule::F, ""},
  };
  for (const Substitution& s : kTable) {
    const std::size_t d = FindKeyword(line.upper, line.letters, s.name, SearchStyle::Word);
    if (d == npos) continue;
    if (!BoundaryOk(line.upper, d, s.name.text.size(), s.rule)) return false;
    const std::size_t n = s.name.text.size();
    const std::string& raw = line.raw;
    const std::size_t q = OpenCommentAfter(raw, d + n);
    const std::string replacement =
        names_.probePrefix + "." +
        (s.replacement.empty() ? raw.substr(d, n) : std::string(s.replacement));
    Insert(std::string(kProfileMark) + raw.substr(0, d) + replacement + raw.substr(d + n, q - d - n) +
           "{$ENDIF}" + raw.substr(q));
    line.raw = std::string(kNotProfileMark) + raw.substr(0, q) + "{$ENDIF}" + raw.substr(q);
    return true;
  }
  return false;
}

}  // namespace kv
