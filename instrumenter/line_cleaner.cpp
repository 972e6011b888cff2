#include "instrumenter/line_cleaner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/ascii_text.h"
#include "instrumenter/conditional_evaluator.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KV_LINE_CLEANER_SSE2 1
#else
#define KV_LINE_CLEANER_SSE2 0
#endif

namespace kv {
namespace {

constexpr std::size_t npos = std::string::npos;

// What a byte means to the first look at a line. The low bits mark a byte that
// starts a pair of interest and the same bits four places up a byte that ends
// one, so a pair shows as (previous << 4) & current, without a branch per byte.
enum : std::uint8_t {
  kParenFirst = 0x01,  // "(" of "(*"
  kSlashFirst = 0x02,  // "/" of "//"
  kTFirst = 0x04,      // T t: "TT" starts TTHREAD
  kBraceOrQuote = 0x08,
  kStarSecond = 0x10,
  kSlashSecond = 0x20,
  kTSecond = 0x40,
  kTab = 0x80,
};
// Bytes the character scan stops at: a comment, literal or directive may start.
constexpr std::uint8_t kMayOpen = kParenFirst | kSlashFirst | kBraceOrQuote;

constexpr std::array<std::uint8_t, 256> MakeByteClasses() {
  std::array<std::uint8_t, 256> table{};
  table[static_cast<unsigned char>('(')] = kParenFirst;
  table[static_cast<unsigned char>('*')] = kStarSecond;
  table[static_cast<unsigned char>('/')] = kSlashFirst | kSlashSecond;
  table[static_cast<unsigned char>('T')] = kTFirst | kTSecond;
  table[static_cast<unsigned char>('t')] = kTFirst | kTSecond;
  table[static_cast<unsigned char>('{')] = kBraceOrQuote;
  table[static_cast<unsigned char>('\'')] = kBraceOrQuote;
  table[static_cast<unsigned char>('\t')] = kTab;
  return table;
}
constexpr std::array<std::uint8_t, 256> kByteClass = MakeByteClasses();

std::uint8_t ClassOf(char c) { return kByteClass[static_cast<unsigned char>(c)]; }

bool IsT(char c) { return (c | 0x20) == 't'; }

// "TTHREAD" in any case at `i`.
bool TThreadAt(std::string_view w, std::size_t i) {
  static constexpr std::string_view kName = "TTHREAD";
  if (w.size() - i < kName.size()) return false;
  for (std::size_t k = 0; k < kName.size(); ++k)
    if (ToUpperAscii(w[i + k]) != kName[k]) return false;
  return true;
}

bool MentionsTThread(std::string_view w) {
  // "TT" is rare, so one predictable test per byte comes first.
  for (std::size_t i = 0; i + 1 < w.size(); ++i)
    if ((IsT(w[i]) & IsT(w[i + 1])) && TThreadAt(w, i)) return true;
  return false;
}

// What one pass over a line's bytes tells.
struct LineLook {
  // A comment, literal or directive may start: the line needs the character scan.
  bool needsScan = false;
  // Two T's in a row (any case): only then can the line mention TTHREAD.
  bool mayMentionThread = false;
  bool tabs = false;
};

#if KV_LINE_CLEANER_SSE2
// The look sixteen bytes at a time. Each chunk is also loaded one byte
// earlier, so a pair is two masks side by side, whatever chunk it falls in.
// The last chunk overlaps the one before (what is found twice counts once); a
// line shorter than a chunk goes through a zero-padded one (a zero byte
// matches nothing).
LineLook Look(std::string_view bytes) {
  const __m128i paren = _mm_set1_epi8('('), star = _mm_set1_epi8('*'), slash = _mm_set1_epi8('/'),
                lowerT = _mm_set1_epi8('t'), caseBit = _mm_set1_epi8(0x20),
                brace = _mm_set1_epi8('{'), quote = _mm_set1_epi8('\''), tab = _mm_set1_epi8('\t');
  __m128i scan = _mm_setzero_si128(), tabs = _mm_setzero_si128(), tPairs = _mm_setzero_si128();
  auto chunk = [&](__m128i v, __m128i before) {
    const __m128i isSlash = _mm_cmpeq_epi8(v, slash);
    const __m128i opens = _mm_or_si128(_mm_cmpeq_epi8(v, brace), _mm_cmpeq_epi8(v, quote));
    const __m128i comments =
        _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(before, paren), _mm_cmpeq_epi8(v, star)),
                     _mm_and_si128(_mm_cmpeq_epi8(before, slash), isSlash));
    scan = _mm_or_si128(scan, _mm_or_si128(opens, comments));
    tabs = _mm_or_si128(tabs, _mm_cmpeq_epi8(v, tab));
    tPairs = _mm_or_si128(tPairs, _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(before, caseBit), lowerT),
                                                _mm_cmpeq_epi8(_mm_or_si128(v, caseBit), lowerT)));
  };
  auto load = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  const char* d = bytes.data();
  const std::size_t n = bytes.size();
  if (n >= 16) {
    const __m128i first = load(d);
    chunk(first, _mm_slli_si128(first, 1));
    std::size_t i = 16;
    for (; i + 16 <= n; i += 16) chunk(load(d + i), load(d + i - 1));
    if (i < n) chunk(load(d + n - 16), load(d + n - 17));
  } else if (n > 0) {
    char padded[17] = {};
    std::memcpy(padded + 1, d, n);
    chunk(load(padded + 1), load(padded));
  }
  LineLook look;
  look.needsScan = _mm_movemask_epi8(scan) != 0;
  look.mayMentionThread = _mm_movemask_epi8(tPairs) != 0;
  look.tabs = _mm_movemask_epi8(tabs) != 0;
  return look;
}
#else
// The classes seen in `bytes` and the pairs among them (see the enum).
LineLook Look(std::string_view bytes) {
  unsigned seen = 0, pairs = 0, previous = 0;
  for (char c : bytes) {
    const unsigned cls = ClassOf(c);
    seen |= cls;
    pairs |= (previous << 4) & cls;
    previous = cls;
  }
  LineLook look;
  look.needsScan = (seen & kBraceOrQuote) || (pairs & (kStarSecond | kSlashSecond));
  look.mayMentionThread = (pairs & kTSecond) != 0;
  look.tabs = (seen & kTab) != 0;
  return look;
}
#endif

// Copies `line` into `cleaned` with tabs as blanks, and looks at its bytes in
// the same go.
LineLook CopyAndLook(std::string_view line, std::string& cleaned) {
  cleaned.assign(line.data(), line.size());
  const LineLook look = Look(line);
  if (look.tabs) std::replace(cleaned.begin(), cleaned.end(), '\t', ' ');
  return look;
}

// An include directive counts only on a line without "=" or ";": inside a
// declaration or statement it is left alone.
std::size_t ApplyIncludeRule(std::string_view line, std::size_t include) {
  if (include != npos && line.find_first_of("=;") != npos) return npos;
  return include;
}

// Stands for a condition whose text runs on to a later line: the evaluator
// takes any expression it cannot read as true.
constexpr std::string_view kUnreadableCondition = "?";

}  // namespace

// The working copy of one line during the scan. Reads past the end see a blank,
// as if the line had one more. The search for a closing bracket remembers its
// answer, so a long line of unclosed directives is still scanned in linear time.
class LineCleaner::LineScan {
 public:
  explicit LineScan(std::string& cleaned) : w_(cleaned.data()), n_(cleaned.size()) {}

  std::size_t Size() const { return n_; }
  char At(std::size_t i) const { return i < n_ ? w_[i] : ' '; }
  bool Pair(std::size_t i, char a, char b) const { return At(i) == a && At(i + 1) == b; }
  bool DirectiveAt(std::size_t i) const {
    return Pair(i, '{', '$') || (Pair(i, '(', '*') && At(i + 2) == '$');
  }
  // `upperWord` in any case at `i`, wholly inside the line.
  bool WordAt(std::size_t i, std::string_view upperWord) const {
    if (i > n_ || n_ - i < upperWord.size()) return false;
    for (std::size_t k = 0; k < upperWord.size(); ++k)
      if (ToUpperAscii(w_[i + k]) != upperWord[k]) return false;
    return true;
  }
  std::string_view Text(std::size_t from, std::size_t to) const {
    return std::string_view(w_ + from, to - from);
  }

  void Blank(std::size_t from, std::size_t to) {
    if (to > from) std::memset(w_ + from, ' ', to - from);
  }

  // The first byte at or after `from` that may open a comment, literal or
  // directive, or Size().
  std::size_t NextMayOpen(std::size_t from) const {
    std::size_t i = from;
#if KV_LINE_CLEANER_SSE2
    const __m128i paren = _mm_set1_epi8('('), slash = _mm_set1_epi8('/'),
                  brace = _mm_set1_epi8('{'), quote = _mm_set1_epi8('\'');
    auto openers = [&](std::size_t at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w_ + at));
      return static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, paren), _mm_cmpeq_epi8(v, slash)),
                       _mm_or_si128(_mm_cmpeq_epi8(v, brace), _mm_cmpeq_epi8(v, quote)))));
    };
    for (; i + 16 <= n_; i += 16) {
      if (const unsigned m = openers(i)) return i + static_cast<std::size_t>(std::countr_zero(m));
    }
    if (i < n_ && n_ >= 16) {
      // The last sixteen bytes, without those before `i`.
      const unsigned m = openers(n_ - 16) >> (i - (n_ - 16));
      return m ? i + static_cast<std::size_t>(std::countr_zero(m)) : n_;
    }
#endif
    while (i < n_ && !(ClassOf(w_[i]) & kMayOpen)) ++i;
    return i;
  }

  std::size_t Find(std::size_t from, char c) const {
    if (from >= n_) return npos;
    const void* hit = std::memchr(w_ + from, c, n_ - from);
    return hit ? static_cast<const char*>(hit) - w_ : npos;
  }
  // Position of the "*)" at or after `from`.
  std::size_t FindStarParen(std::size_t from) const {
    for (std::size_t i = Find(from, '*'); i != npos; i = Find(i + 1, '*'))
      if (At(i + 1) == ')') return i;
    return npos;
  }

  std::size_t NextBraceClose(std::size_t from) {
    if (!(braceFrom_ <= from && (braceAt_ == npos || braceAt_ >= from))) {
      braceFrom_ = from;
      braceAt_ = Find(from, '}');
    }
    return braceAt_;
  }
  std::size_t NextParenClose(std::size_t from) {
    if (!(parenFrom_ <= from && (parenAt_ == npos || parenAt_ >= from))) {
      parenFrom_ = from;
      parenAt_ = FindStarParen(from);
    }
    return parenAt_;
  }

 private:
  char* w_;
  std::size_t n_;
  std::size_t braceFrom_ = npos, braceAt_ = npos;
  std::size_t parenFrom_ = npos, parenAt_ = npos;
};

void LineCleaner::StartFile() {
  inBrace_ = false;
  inParen_ = false;
  // A file that ended inside an inactive region must not blank the next file.
  inactive_ = false;
}

std::size_t LineCleaner::CleanFull(std::string_view line, ConditionalEvaluator& evaluator,
                                   std::string& cleaned) {
  const LineLook look = CopyAndLook(line, cleaned);
  std::size_t include = npos;
  if (look.needsScan || inBrace_ || inParen_ || evaluator.Depth() != 0) {
    include = ApplyIncludeRule(line, Scan(cleaned, &evaluator));
  }
  // Blanking never makes a "TT" pair, so a line without one is not searched.
  if (!threadsUsed_ && look.mayMentionThread && MentionsTThread(cleaned)) threadsUsed_ = true;
  return include;
}

std::size_t LineCleaner::CleanPlain(std::string_view line, std::string& cleaned) {
  const LineLook look = CopyAndLook(line, cleaned);
  if (!look.needsScan && !inBrace_ && !inParen_) return npos;
  return ApplyIncludeRule(line, Scan(cleaned, nullptr));
}

void LineCleaner::FollowEvaluator(const ConditionalEvaluator& evaluator, bool afterEndIf) {
  if (evaluator.Depth() > 0)
    inactive_ = evaluator.Inactive();
  else if (afterEndIf)
    inactive_ = false;
}

std::string_view LineCleaner::DirectiveText(const LineScan& scan, std::size_t from,
                                            std::size_t to) {
  directiveText_.assign(from < to ? scan.Text(from, to) : std::string_view{});
  for (char& c : directiveText_) c = ToUpperAscii(c);
  return TrimBlanks(directiveText_);
}

std::size_t LineCleaner::Scan(std::string& cleaned, ConditionalEvaluator* evaluator) {
  LineScan scan(cleaned);
  const std::size_t n = scan.Size();
  if (evaluator) FollowEvaluator(*evaluator, false);
  std::size_t include = npos;
  bool inString = false;  // a literal cannot span lines
  std::size_t p = 0;
  while (p < n) {
    if (evaluator && inactive_) {
      // Only directives survive in text the compiler skips.
      std::size_t q = p;
      while (q < n) {
        q = scan.NextMayOpen(q);
        if (q >= n || scan.DirectiveAt(q) || scan.Pair(q, '/', '/')) break;
        ++q;
      }
      if (q >= n || scan.Pair(q, '/', '/')) {
        scan.Blank(p, n);
        p = n;
      } else {
        scan.Blank(p, q);
        p = FullDirective(scan, q, *evaluator, include);
      }
    } else if (inParen_) {
      const std::size_t close = scan.FindStarParen(p);
      const std::size_t end = close == npos ? n : close + 2;
      scan.Blank(p, end);
      inParen_ = close == npos;
      p = end;
    } else if (inBrace_) {
      const std::size_t close = scan.Find(p, '}');
      const std::size_t end = close == npos ? n : close + 1;
      scan.Blank(p, end);
      inBrace_ = close == npos;
      p = end;
    } else if (inString) {
      // The closing quote stays; a doubled quote closes and reopens at once.
      const std::size_t close = scan.Find(p, '\'');
      scan.Blank(p, close == npos ? n : close);
      inString = false;
      p = close == npos ? n : close + 1;
    } else {
      p = scan.NextMayOpen(p);
      if (p >= n) break;
      const char c = scan.At(p);
      const char next = scan.At(p + 1);
      if (c == '/') {
        if (next == '/') {
          scan.Blank(p, n);
          p = n;
        } else {
          ++p;
        }
      } else if (c == '\'') {
        inString = true;
        ++p;
      } else if (scan.DirectiveAt(p)) {
        p = evaluator ? FullDirective(scan, p, *evaluator, include)
                      : PlainDirective(scan, p, include);
      } else if (c == '(' && next == '*') {
        scan.Blank(p, p + 2);
        inParen_ = true;
        p += 2;
      } else if (c == '{') {
        scan.Blank(p, p + 1);
        inBrace_ = true;
        ++p;
      } else {
        ++p;
      }
    }
  }
  return include;
}

std::size_t LineCleaner::FullDirective(LineScan& scan, std::size_t p,
                                       ConditionalEvaluator& evaluator, std::size_t& include) {
  const std::size_t n = scan.Size();
  const bool brace = scan.At(p) == '{';
  const std::size_t body = p + (brace ? 2 : 3);
  const std::size_t close = brace ? scan.NextBraceClose(body) : scan.NextParenClose(body);
  const bool closed = close != npos;
  const std::size_t inner = closed ? close : n;
  const std::size_t end = closed ? close + (brace ? 1 : 2) : n;
  auto is = [&](std::string_view word) { return scan.WordAt(body, word); };
  auto text = [&](std::size_t skip) { return DirectiveText(scan, body + skip, inner); };
  // Blanks the directive; one whose closing bracket is on a later line turns
  // into a comment of its own kind, so its continuation is blanked too.
  auto finish = [&]() {
    scan.Blank(p, end);
    if (!closed && !inactive_) (brace ? inBrace_ : inParen_) = true;
    return end;
  };
  // An opener continued on the next line: its condition cannot be read, and
  // counting it keeps the condition stack balanced for the $ENDIF to come.
  auto unreadable = [&](bool elseIf) {
    if (elseIf)
      evaluator.ElseIf(kUnreadableCondition);
    else
      evaluator.If(kUnreadableCondition);
    FollowEvaluator(evaluator, false);
    return finish();
  };

  if (closed && (is("IFNDEF ") || is("IFDEF "))) {
    if (is("IFNDEF "))
      evaluator.IfNotDefined(text(7));
    else
      evaluator.IfDefined(text(6));
    FollowEvaluator(evaluator, false);
    return finish();
  }
  if (is("I ") || is("INCLUDE ")) {
    if (!inactive_) include = body + (is("I ") ? 2 : 8);
    return finish();
  }
  if (is("ENDIF") || is("IFEND")) {
    evaluator.EndIf();
    FollowEvaluator(evaluator, true);
    return closed ? finish() : n;  // unclosed: the rest stays as it is
  }
  if (is("IFOPT")) {
    if (!closed) return unreadable(false);
    const std::string_view switchText = text(5);
    if (switchText.empty()) {
      scan.Blank(p, p + 1);
      return p + 1;
    }
    evaluator.IfOption(switchText);
    FollowEvaluator(evaluator, false);
    return finish();
  }
  if (is("ELSEIF")) {
    if (!closed) return unreadable(true);
    const std::string_view expression = text(6);
    if (!expression.empty()) {
      evaluator.ElseIf(expression);
      FollowEvaluator(evaluator, false);
      return finish();
    }
  }
  if (is("IF")) {
    if (!closed) return unreadable(false);
    const std::string_view expression = text(2);
    if (!expression.empty()) {
      evaluator.If(expression);
      FollowEvaluator(evaluator, false);
      return finish();
    }
  }
  if (is("ELSE")) {
    evaluator.Else();
    FollowEvaluator(evaluator, false);
    return finish();
  }
  if (!inactive_ && (is("DEFINE") || is("UNDEF"))) {
    const bool define = is("DEFINE");
    if (closed) {
      const std::string_view symbol = text(define ? 6 : 5);
      if (!symbol.empty()) {
        if (define)
          evaluator.Define(symbol);
        else
          evaluator.Undefine(symbol);
      }
    }
    return finish();
  }
  if (closed && !IsBlankChar(scan.At(body))) {
    if (!inactive_) {
      const std::string_view switchText = text(0);
      if (!switchText.empty()) evaluator.SwitchDirective(switchText);
    }
    return finish();
  }
  // Fits nothing: the bracket stays and the scan resumes after the dollar sign.
  return body;
}

std::size_t LineCleaner::PlainDirective(LineScan& scan, std::size_t p, std::size_t& include) {
  const std::size_t n = scan.Size();
  const bool brace = scan.At(p) == '{';
  const std::size_t open = brace ? 2 : 3;
  const bool shortForm = scan.WordAt(p + open, "I ");
  if (shortForm || scan.WordAt(p + open, "INCLUDE ")) {
    include = p + open + (shortForm ? 2 : 8);
    const std::size_t close =
        brace ? scan.NextBraceClose(p + open) : scan.NextParenClose(p + open);
    const std::size_t end = close == npos ? n : close + (brace ? 1 : 2);
    scan.Blank(p, end);
    if (close == npos) (brace ? inBrace_ : inParen_) = true;
    return end;
  }
  if (brace) return p + 2;  // other "{$" directives stay visible
  // Any other "(*", directive or not, opens a comment.
  scan.Blank(p, p + 2);
  inParen_ = true;
  return p + 2;
}

std::string IncludeName(std::string_view line, std::size_t pos) {
  if (pos >= line.size()) return {};
  const std::string_view rest = line.substr(pos);
  // The directive ends at whichever closing bracket comes first; quotes or
  // brackets in a comment after it must not reach into the name.
  const std::size_t close = std::min(rest.find('}'), rest.find("*)"));
  if (close == npos) return {};
  std::string name(rest.substr(0, close));
  const std::size_t open = name.find('\'');
  if (open != npos) {
    const std::size_t shut = name.find('\'', open + 1);
    if (shut == npos) return {};
    name.resize(shut);
    name[open] = ' ';
  }
  name = std::string(TrimBlanks(name));
  // A network path keeps its leading double backslash and everything after it.
  if (name.starts_with("\\\\")) return name;
  std::string reduced;
  reduced.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    reduced += name[i];
    if (name[i] == '\\' && i + 1 < name.size() && name[i + 1] == '\\') ++i;
  }
  return reduced;
}

}  // namespace kv
