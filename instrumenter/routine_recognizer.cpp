// Finding routine implementations in cleaned lines: headings, declaration
// parts, type declarations to step over, and block keywords.
#include <algorithm>

#include "common/ascii_text.h"
#include "common/qualified_name.h"
#include "common/run_texts.h"
#include "instrumenter/file_instrumenter.h"
#include "instrumenter/keyword_search.h"
#include "instrumenter/line_source.h"
#include "instrumenter/run_log.h"

namespace kv {
namespace {

constexpr std::size_t npos = std::string::npos;
// Enough tries to look at every occurrence on a line.
constexpr int kEveryOccurrence = 1 << 20;

bool HasWord(const std::string& upper, std::string_view word) {
  return FindKeyword(upper, word, SearchStyle::Word) != npos;
}

// A directive word (EXTERNAL, FORWARD, ...) standing as a word of its own.
bool HasDirectiveWord(const std::string& upper, std::string_view word, bool quoteAfter) {
  for (std::size_t p = upper.find(word); p != npos; p = upper.find(word, p + 1)) {
    const bool before = p == 0 || IsBlankChar(upper[p - 1]) || upper[p - 1] == ';';
    const std::size_t end = p + word.size();
    const bool after = end >= upper.size() || IsBlankChar(upper[end]) || upper[end] == ';' ||
                       (quoteAfter && upper[end] == '\'');
    if (before && after) return true;
  }
  return false;
}

bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlankChar);
}

// The qualified name that starts at `from` in a heading: identifiers joined
// by dots, blanks allowed around the dots, and type parameter lists, which
// may hold blanks, commas, constraints and lists of their own. Outside the
// lists blanks are dropped; inside them a run of blanks becomes one blank
// (none next to a bracket). A ";" between constraints becomes ",": ";" ends
// the name in the procedure list.
std::string QualifiedNameAt(std::string_view h, std::size_t from) {
  std::string name;
  int depth = 0;
  std::size_t i = from;
  while (i < h.size() && IsBlankChar(h[i])) ++i;
  while (i < h.size()) {
    const char c = h[i];
    if (IsBlankChar(c)) {
      std::size_t next = i;
      while (next < h.size() && IsBlankChar(h[next])) ++next;
      const char following = next < h.size() ? h[next] : '\0';
      const char previous = name.empty() ? '\0' : name.back();
      if (depth == 0) {
        // "TShape. Draw", "TShape .Draw", "TList <T>": one name still.
        if (previous != '.' && following != '.' && following != '<') break;
      } else if (previous != '<' && following != '>' && following != ',' && following != '\0') {
        name += ' ';
      }
      i = next;
      continue;
    }
    if (depth == 0 && (c == '(' || c == ':' || c == ';' || c == '=')) break;
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    name += c == ';' ? ',' : c;
    ++i;
  }
  return name;
}

}  // namespace

bool FileInstrumenter::DeclaresWithoutBody(const std::string& upper) const {
  if (HasDirectiveWord(upper, "EXTERNAL", true) || HasDirectiveWord(upper, "FORWARD", false)) {
    return true;
  }
  return !sectionFlag_ &&
         (HasDirectiveWord(upper, "ASSEMBLER", false) || HasDirectiveWord(upper, "OVERLOAD", true));
}

int FileInstrumenter::HeadingTest(const Line& line) {
  if (line.cleaned.size() < 8) return 0;
  std::size_t k = npos, keywordLength = 0;
  static constexpr Keyword kHeadings[] = {"FUNCTION", "PROCEDURE", "CONSTRUCTOR", "DESTRUCTOR"};
  for (const Keyword& keyword : kHeadings) {
    k = FindKeyword(line.upper, line.letters, keyword, SearchStyle::Plain, BoundaryRule::I);
    if (k != npos) {
      keywordLength = keyword.text.size();
      break;
    }
  }
  if (k == npos) return 0;
  std::string h = line.cleaned;
  std::string u = line.upper;
  if (u.find_first_of(";:") == npos) {
    // The parameter list goes on in the next line.
    std::string next;
    if (source_.PeekLine(next)) {
      // Apart by a blank: "procedure" alone on its line names no routine "procedureP3".
      h += ' ';
      h += TrimBlanks(next);
      u = ToUpperAscii(h);
    }
  }
  if (u.find_first_of("=:") < k) return 0;  // procedural type or variable
  if (DeclaresWithoutBody(u)) return 1;
  const std::size_t after = k + keywordLength;
  if (after >= u.size() || !IsBlankChar(u[after])) return 0;
  if (k > 0 && !IsBlankChar(u[k - 1]) && u[k - 1] != ':' && u[k - 1] != ';') return 0;
  const std::size_t classPos = FindKeyword(u, "CLASS", SearchStyle::Plain, BoundaryRule::I);
  const bool classMethod = classPos != npos && classPos < k;
  const std::string qualified = QualifiedNameAt(h, after);
  if (qualified.empty() || ToUpperAscii(qualified) == "OF") return 0;

  const int level = openCount_;
  if (level > kMaxRoutineLevel) {
    Abort("*** " + Localised(run_text::kRoutinesTooDeep) + " " + std::to_string(kMaxRoutineLevel + 1) + " " +
          Localised(run_text::kLevelsIn) + " " + source_.Current().fileName + " (" +
          Localised(run_text::kLine) + " " + std::to_string(LineCounter()) +
          "): " + Localised(run_text::kFileLeftUnchanged));
    return 0;
  }
  RoutineLevel& r = stack_[level];
  r.line = LineCounter();
  r.number = 0;
  // Generic code is compiled again wherever it is specialised; its probes
  // must not rely on the unit qualifier (see ProbeNaming).
  r.generic = qualified.find('<') != npos || (level > 0 && stack_[level - 1].generic);
  const std::size_t dot = ClassDotOf(qualified);
  if (!classMethod && dot != npos) {
    r.klass = qualified.substr(0, dot + 1);
    r.name = qualified.substr(dot + 1);
    if (r.name.empty()) {
      const std::string number = std::to_string(run_.listLines + entries_.size() + 1);
      r.name = "??? " + number + " ???";
      log_.AddLine("*** " + Localised(run_text::kSplitDeclaration1));
      log_.AddLine(Localised(run_text::kSplitDeclaration2) + " " + number + " -");
      log_.AddLine(Localised(run_text::kSplitDeclaration3));
      log_.CountWarning(/*loggedAsError=*/true);
    }
    const std::string upperName = ToUpperAscii(r.name);
    if (upperName == "WNDPROC" || upperName == "DEFAULTHANDLER") {
      const std::string indent(9, ' ');
      log_.AddLine(Localised(run_text::kIdleMethod1));
      log_.AddLine(indent + Localised(run_text::kIdleMethod2));
      log_.AddLine(indent + Localised(run_text::kIdleMethod3));
      log_.AddLine(indent + Localised(run_text::kIdleMethod4));
      log_.AddLine(indent + Localised(run_text::kIdleMethod5));
      log_.CountWarning();
    }
  } else {
    r.name = qualified;
    r.klass = level > 0 ? stack_[level - 1].klass : std::string();
  }
  headingKeywordPos_ = k;
  ++openCount_;
  return 2;
}

int FileInstrumenter::HeadingBody(const Line& line) {
  const int before = blockDepth_;
  if (!CountBlocks(line, true)) {
    Write(line);
    return 1;
  }
  if (blockDepth_ <= before || firstBeginPos_ == npos) {
    blockDepth_ = before;
    Write(line);
    if (firstBeginPos_ == npos) return 1;
    // The whole body on the heading line: left as it is.
    DropLevel();
    return 0;
  }
  // The body starts on the heading line: the line is read once more as the
  // body's first line, its heading blanked out, so the entry probe can go
  // right after the keyword and the line stays whole.
  Line body = line;
  std::fill_n(body.cleaned.begin(), firstBeginPos_, ' ');
  std::fill_n(body.upper.begin(), firstBeginPos_, ' ');
  body.letters = LetterMask(body.upper);
  body.include = npos;
  unread_ = std::move(body);
  blockDepth_ = before;
  return 1;
}

int FileInstrumenter::FindNextRoutine(bool program) {
  Line line;
  while (NextLine(line)) {
    if (SkipTypeDeclaration(line) == 1) continue;
    // A section keyword inside a conditional region may be one of several
    // alternatives (an include file shared by units with other symbols):
    // only sections at the level of the routine search are probed.
    // Post mortem always probes the sections.
    if ((options_.initializationFinalization || options_.postMortem) &&
        evaluator_.Depth() == routineSearchDepth_) {
      const bool init = FindKeyword(line.upper, line.letters, "INITIALIZATION", SearchStyle::Plain,
                                    BoundaryRule::B) != npos;
      if (init || FindKeyword(line.upper, line.letters, "FINALIZATION", SearchStyle::Plain,
                              BoundaryRule::B) != npos) {
        const int sectionLine = LineCounter();
        Write(line);
        if (init) InitializationPass(sectionLine);
        else FinalizationPass(sectionLine);
        CopyRest();
        return 0;
      }
    }
    if (program && WrapRunCall(line)) continue;
    const int heading = HeadingTest(line);
    if (aborted_) return 0;
    if (heading == 2) {
      if (evaluator_.OptimisationFlag() && !options_.permitOptimisation) {
        Insert(kOptimisationOffLine);
        evaluator_.SetOptimisationFlag(false);
        ++stack_[openCount_ - 1].line;
      }
      if (HeadingBody(line) == 0) continue;
      return 1;
    }
    Write(line);
  }
  return 0;
}

int FileInstrumenter::ScanDeclarationPart(bool& assembler) {
  Line line;
  for (;;) {
    if (!unread_ && AtEnd()) return 0;
    if (!NextLine(line)) return 0;
    if (SkipTypeDeclaration(line) == 1) continue;
    const int heading = HeadingTest(line);
    if (aborted_) return 0;
    if (heading == 2) {
      if (HeadingBody(line) == 0) continue;
      return 4;
    }
    if (heading == 0 && DeclaresWithoutBody(line.upper)) {
      // An "external" or "forward" on the line after the heading.
      Write(line);
      DropLevel();
      return 5;
    }
    if (AsmBodyTest(line)) {
      if (!options_.assembler) {
        DropLevel();
        return 5;
      }
      assembler = true;
    }
    if (line.cleaned.size() >= 3 && CountBlocks(line, !assembler)) {
      if (blockDepth_ <= 0) {
        // A body that opens and closes on this line.
        blockDepth_ = 0;
        DropLevel();
        Write(line);
        return 5;
      }
      body_ = line;
      return assembler ? 2 : 1;
    }
    Write(line);
  }
}

bool FileInstrumenter::AsmBodyTest(const Line& line) {
  const std::size_t p = FindKeyword(line.upper, line.letters, "ASM", SearchStyle::Word, BoundaryRule::C);
  if (p == npos) return false;
  const std::size_t b =
      FindKeyword(line.upper, line.letters, "BEGIN", SearchStyle::Plain, BoundaryRule::C);
  if (b != npos && b < p) return false;
  asmPos_ = p;
  if (options_.assembler) return true;
  // Without the option the assembler body is copied as it is.
  Write(line);
  if (FindKeyword(line.upper, line.letters, "END", SearchStyle::Word, BoundaryRule::H,
                  kEveryOccurrence) != npos) {
    return true;
  }
  Line next;
  while (NextLine(next)) {
    Write(next);
    if (next.cleaned.size() >= 3 &&
        FindKeyword(next.upper, next.letters, "END", SearchStyle::Word, BoundaryRule::H,
                    kEveryOccurrence) != npos) {
      break;
    }
  }
  return true;
}

bool FileInstrumenter::StartsStructuredType(const Line& line) const {
  return FindKeyword(line.upper, line.letters, "RECORD", SearchStyle::Word, BoundaryRule::E,
                     kEveryOccurrence) != npos ||
         StartsTypeOtherThanRecord(line);
}

bool FileInstrumenter::StartsTypeOtherThanRecord(const Line& line) const {
  const std::string& u = line.upper;
  const std::size_t object =
      FindKeyword(u, line.letters, "OBJECT", SearchStyle::Word, BoundaryRule::E, kEveryOccurrence);
  if (object != npos) {
    // "procedure ... of object" is a method pointer type, not an object type.
    std::string_view before = TrimBlanks(std::string_view(u).substr(0, object));
    if (!before.ends_with("OF") ||
        (before.size() > 2 && FindKeyword(before, "OF", SearchStyle::Word, before.size() - 2) == npos)) {
      return true;
    }
  }
  return FindKeyword(u, line.letters, "INTERFACE", SearchStyle::Word, BoundaryRule::E,
                     kEveryOccurrence) != npos ||
         FindKeyword(u, line.letters, "CLASS", SearchStyle::Plain, BoundaryRule::D,
                     kEveryOccurrence) != npos;
}

int FileInstrumenter::SkipTypeDeclaration(Line& line) {
  const bool isRecord =
      FindKeyword(line.upper, line.letters, "RECORD", SearchStyle::Word, BoundaryRule::E,
                  kEveryOccurrence) != npos;
  if (!isRecord) {
    const std::string& u = line.upper;
    if (!StartsTypeOtherThanRecord(line)) return 0;
    const bool hasSemicolon = u.find(';') != npos;
    if (HasWord(u, "OF") && hasSemicolon) return 0;  // class reference type
    if (u.find('(') != npos && u.find(')') != npos && hasSemicolon) return 0;
    if (FindKeyword(u, "END", SearchStyle::Word, BoundaryRule::H, kEveryOccurrence) != npos) return 0;
    // A class, object or interface over several lines.
    if (!AtEnd()) {
      Write(line);
      if (!NextLine(line)) return 1;
      while (SkipTypeDeclaration(line) == 1) {
        if (!NextLine(line)) return 1;
      }
      if (openCount_ > 0 &&
          FindKeyword(line.upper, line.letters, "BEGIN", SearchStyle::Word, BoundaryRule::C, 2) != npos) {
        return 0;
      }
      const std::size_t semi = line.upper.find(';');
      if (semi != npos && IsBlankText(std::string_view(line.upper).substr(0, semi))) return 0;
    }
  }
  Write(line);
  if (FindKeyword(line.upper, line.letters, "END", SearchStyle::Word, BoundaryRule::H, 2) != npos) {
    return 1;
  }
  while (NextLine(line)) {
    if (StartsStructuredType(line)) {
      if (SkipTypeDeclaration(line) == 1) continue;
    }
    if (openCount_ > 0 &&
        FindKeyword(line.upper, line.letters, "BEGIN", SearchStyle::Word, BoundaryRule::C, 2) != npos) {
      return 0;
    }
    Write(line);
    if (line.cleaned.size() > 2 &&
        FindKeyword(line.upper, line.letters, "END", SearchStyle::Word, BoundaryRule::H, 2) != npos) {
      return 1;
    }
  }
  return 1;
}

bool FileInstrumenter::CountBlocks(const Line& line, bool countBegin) {
  // Keywords the line cannot hold are not looked for (blanking below only
  // takes letters away, so the line's mask stays good for the work copy).
  const LetterMask& letters = line.letters;
  std::string& work = blockWork_;
  bool copied = false;
  int delta = 0;
  bool found = false;
  std::size_t firstBegin = npos, firstAsm = npos, lastEnd = npos;
  blockEvents_.clear();
  // Each occurrence found is blanked and the search repeated; a first
  // occurrence failing its rule gets one more search when enough text follows.
  auto scan = [&](const Keyword& block, BoundaryRule rule, std::size_t retryIfFollowing,
                  int sign, std::size_t* first, std::size_t* last) {
    if (!letters.MayHold(block.letters)) return;
    const std::string_view keyword = block.text;
    if (!copied) {
      work.assign(line.upper);
      copied = true;
    }
    for (;;) {
      std::size_t p = FindKeyword(work, keyword, SearchStyle::Word);
      if (p == npos) return;
      if (!BoundaryOk(work, p, keyword.size(), rule)) {
        const std::size_t following = work.size() - (p + keyword.size());
        if (retryIfFollowing == 0 || following < retryIfFollowing) return;
        p = FindKeyword(work, keyword, SearchStyle::Word, p + keyword.size());
        if (p == npos || !BoundaryOk(work, p, keyword.size(), rule)) return;
      }
      found = true;
      delta += sign;
      blockEvents_.emplace_back(p, sign);
      if (first && (*first == npos || p < *first)) *first = p;
      if (last && (*last == npos || p > *last)) *last = p;
      std::fill_n(work.begin() + static_cast<std::ptrdiff_t>(p), keyword.size(), ' ');
    }
  };
  if (countBegin) scan("BEGIN", BoundaryRule::C, 9, +1, &firstBegin, nullptr);
  scan("CASE", BoundaryRule::G, 0, +1, nullptr, nullptr);
  scan("TRY", BoundaryRule::C, 0, +1, nullptr, nullptr);
  scan("ASM", BoundaryRule::C, 0, +1, &firstAsm, nullptr);
  scan("END", BoundaryRule::H, 5, -1, nullptr, &lastEnd);
  if (firstAsm != npos && (firstBegin == npos || firstAsm < firstBegin)) firstBegin = firstAsm;
  firstBeginPos_ = firstBegin;
  // The end that closes the block open before the line: what follows it on
  // the line (another routine, say) is not part of it.
  finalEndPos_ = lastEnd;
  if (blockDepth_ + delta <= 0 && blockEvents_.size() > 1) {
    std::sort(blockEvents_.begin(), blockEvents_.end());
    int depth = blockDepth_;
    for (const auto& [pos, sign] : blockEvents_) {
      depth += sign;
      if (sign < 0 && depth <= 0) {
        finalEndPos_ = pos;
        break;
      }
    }
  }
  blockDepth_ += delta;
  return found;
}

}  // namespace kv
