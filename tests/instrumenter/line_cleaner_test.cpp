/*
 * Tests LineCleaner, which turns each source line into a line of the same length with comments,
 * the contents of literals and inactive conditional text blanked. It also reports where an include
 * directive's file name starts and notes whether TThread appears in code. CleanFull works with a
 * ConditionalEvaluator that holds the defines and switch states and decides which regions are
 * active; CleanPlain takes no evaluator and neither follows nor blanks conditionals. Comment,
 * literal and region state carries from line to line, so StartFile must be called on the cleaner
 * and the evaluator before each file. Tables check exact output, while random and multi-megabyte
 * lines check that the length never changes.
 */
#include "instrumenter/line_cleaner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "instrumenter/conditional_evaluator.h"

namespace kv {
namespace {

using namespace std::string_literals;

// Include position reported by a line that has no include to follow.
constexpr std::size_t npos = std::string::npos;

// A run of n blanks, the form every blanked span takes in the expected tables; B(14), for example,
// is a fully blanked "{$IFDEF DEBUG}".
std::string B(std::size_t n) { return std::string(n, ' '); }

using Lines = std::vector<std::string>;

// Per-line cleaned text and include position for one file, plus whether TThread was seen anywhere
// in its code.
struct FileResult {
  Lines cleaned;
  std::vector<std::size_t> includes;
  bool threads = false;
};

// Cleans the lines as one file, with the project defining `defines` and no
// switch state known.
FileResult CleanFile(const Lines& lines, std::string_view defines) {
  // The evaluator must be started before the cleaner consults it; the switch states start unknown,
  // so only directives in the file itself can steer $IFOPT.
  ConditionalEvaluator evaluator;
  evaluator.StartFile(defines, UnknownSwitchStates());
  LineCleaner cleaner;
  cleaner.StartFile();
  FileResult result;
  // One buffer is reused for every line; its content is copied into the result after each call.
  std::string cleaned;
  for (const std::string& line : lines) {
    // CleanFull returns the position where an include's file name starts, or npos.
    result.includes.push_back(cleaner.CleanFull(line, evaluator, cleaned));
    result.cleaned.push_back(cleaned);
  }
  // Read after the last line, since TThread may turn up on any line.
  result.threads = cleaner.ThreadsUsed();
  return result;
}

// One full-cleaner case: its name, the file's lines, the project defines (separated by ";"), the
// expected lines, the include position of the last line and the expected TThread flag.
struct FullCase {
  const char* what;
  Lines lines;
  const char* defines;
  Lines cleaned;
  std::size_t include;  // reported by the last line; the others report none
  bool threads;
};

TEST(LineCleaner, FullCleanerTable) {
  // Every expected line is as long as its input; for example, "x := 1; // see {note" is 20
  // characters, keeps "x := 1;" and blanks the other 13. An include position is where the name
  // begins: 4 after "{$I ", and 12 for "  {$INCLUDE " (two blanks plus ten characters).
  const FullCase cases[] = {
      {"tabs become blanks on the fast path", {"\tx\t:= 1;"}, "", {" x := 1;"}, npos, false},
      {"// blanks the rest; a brace after it opens nothing",
       {"x := 1; // see {note",
        "y := 2;"}, "",
       {"x := 1;" + B(13),
        "y := 2;"}, npos, false},
      {"brace comment across lines; (* inside it has no effect",
       {"a := 1; { start",
        "still (* inside",
        "end } b := 2;"}, "",
       {"a := 1;        ",
        "               ",
        "      b := 2;"}, npos, false},
      {"paren comment across lines; } inside it has no effect",
       {"a (* one } two",
        "three *) b"}, "",
       {"a             ",
        "         b"}, npos, false},
      {"(*) opens a paren comment and does not close it",
       {"x (*) y",
        "z *) w"}, "",
       {"x      ",
        "     w"}, npos, false},
      {"a literal holding a brace keeps its quotes and opens no comment",
       {"s := '{not a comment}'; t := 1;"}, "",
       {"s := '               '; t := 1;"}, npos, false},
      {"a doubled quote stays, the rest of the literal is blanked",
       {"s := 'It''s'; { c }"}, "",
       {"s := '  '' ';      "}, npos, false},
      {"// and (* inside a literal are text",
       {"s := 'http://x (*'; y := 2;"}, "",
       {"s := '           '; y := 2;"}, npos, false},
      {"an unterminated literal ends with its line",
       {"s := 'abc",
        "x := 1;"}, "",
       {"s := '   ",
        "x := 1;"}, npos, false},
      {"DEBUG defined: the $IFDEF branch is code, the $ELSE branch blank",
       {"{$IFDEF DEBUG}", "  Log('x');", "{$ELSE}", "  Quiet;", "{$ENDIF}", "done;"}, "debug",
       {B(14),            "  Log(' ');", B(7),      B(8),       B(8),       "done;"}, npos, false},
      {"DEBUG not defined: the $ELSE branch is code",
       {"{$IFDEF DEBUG}", "  Log('x');", "{$ELSE}", "  Quiet;", "{$ENDIF}", "done;"}, "",
       {B(14),            B(11),         B(7),      "  Quiet;", B(8),       "done;"}, npos, false},
      {"inactive text: // hides a directive, a brace opens nothing, quotes are not tracked",
       {"{$IFDEF DEBUG}",
        "x := 'a; // {$ENDIF}",
        "y { never closed",
        "{$ENDIF} z := 1;"}, "",
       {B(14),
        B(20),
        B(16),
        "         z := 1;"}, npos, false},
      {"directives inside an inactive region are still counted",
       {"{$IFDEF DEBUG}", "{$IFDEF X}", "a;", "{$ELSE}", "b;", "{$ENDIF}", "c;", "{$ENDIF}", "d;"}, "",
       {B(14),            B(10),        B(2), B(7),      B(2), B(8),       B(2), B(8),       "d;"}, npos, false},
      {"$IFNDEF of a defined symbol",
       {"{$IFNDEF DEBUG}a;{$ENDIF}b;"}, "DEBUG",
       {B(25) + "b;"}, npos, false},
      {"$IFNDEF of an undefined symbol",
       {"{$IFNDEF DEBUG}a;{$ENDIF}b;"}, "",
       {B(15) + "a;" + B(8) + "b;"}, npos, false},
      {"$DEFINE and $UNDEF while active, in any case",
       {"{$define Foo}", "{$IFDEF FOO}a;{$ENDIF}", "{$UNDEF foo}", "{$IFDEF FOO}b;{$ENDIF}"}, "",
       {B(13),           B(12) + "a;" + B(8),      B(12),          B(22)}, npos, false},
      {"$DEFINE inside an inactive region has no effect",
       {"{$IFDEF NOPE}{$DEFINE X}{$ENDIF}", "{$IFDEF X}a;{$ENDIF}b;"}, "",
       {B(32),                              B(20) + "b;"}, npos, false},
      {"$IF with A defined takes the first branch",
       {"{$IF DEFINED(A) AND NOT DEFINED(B)}", "a;", "{$ELSEIF DEFINED(C)}", "c;", "{$ELSE}", "e;", "{$ENDIF}"}, "A",
       {B(35),                                 "a;", B(20),                  B(2), B(7),      B(2), B(8)}, npos, false},
      {"$ELSEIF with C defined",
       {"{$IF DEFINED(A) AND NOT DEFINED(B)}", "a;", "{$ELSEIF DEFINED(C)}", "c;", "{$ELSE}", "e;", "{$ENDIF}"}, "C",
       {B(35),                                 B(2), B(20),                  "c;", B(7),      B(2), B(8)}, npos, false},
      {"$ELSE when nothing is defined",
       {"{$IF DEFINED(A) AND NOT DEFINED(B)}", "a;", "{$ELSEIF DEFINED(C)}", "c;", "{$ELSE}", "e;", "{$ENDIF}"}, "",
       {B(35),                                 B(2), B(20),                  B(2), B(7),      "e;", B(8)}, npos, false},
      {"an unreadable $IF is taken; $IFEND closes it",
       {"{$IF CompilerVersion >= 20}a;{$IFEND}b;"}, "",
       {B(27) + "a;" + B(8) + "b;"}, npos, false},
      {"switch directives are blanked and steer $IFOPT; a resource mask changes nothing",
       {"{$R+}", "{$IFOPT R+}a;{$ENDIF}", "{$R-}{$R *.res}", "{$IFOPT R+}b;{$ENDIF}",
        "{$RANGECHECKS ON}", "{$IFOPT R+}c;{$ENDIF}", "{$O-,W+}", "{$IFOPT W+}w;{$ENDIF}"}, "",
       {B(5), B(11) + "a;" + B(8), B(15), B(21),
        B(17), B(11) + "c;" + B(8), B(8), B(11) + "w;" + B(8)}, npos, false},
      {"{$I+} is the I/O check switch, not an include",
       {"{$I-}{$I+}", "{$IFOPT I+}x;{$ENDIF}"}, "",
       {B(10),        B(11) + "x;" + B(8)}, npos, false},
      {"$IFOPT without a switch: only the brace is blanked",
       {"{$IFOPT }x;"}, "",
       {" $IFOPT }x;"}, npos, false},
      {"a directive that fits nothing stays",
       {"{$ X} y; {$WARN X"}, "",
       {"{$ X} y; {$WARN X"}, npos, false},
      {"include directive on a line of its own",
       {"{$I foo.inc}"}, "",
       {B(12)}, 4, false},
      {"long include form, quoted name, comment after it",
       {"  {$INCLUDE 'my file.inc'} // shared"}, "",
       {B(36)}, 12, false},
      {"paren include", {"(*$I foo.inc*)"}, "", {B(14)}, 5, false},
      {"long paren include in lower case", {"(*$include foo.inc*)"}, "", {B(20)}, 11, false},
      {"include inside a declaration is left alone",
       {"const V = {$I ver.inc};"}, "",
       {"const V = " + B(12) + ";"}, npos, false},
      {"include after a statement is left alone", {"x; {$I a.inc}"}, "", {"x; " + B(10)}, npos, false},
      {"include in an inactive region is not followed",
       {"{$IFDEF NOPE}", "{$I debug.inc}"}, "",
       {B(13),           B(14)}, npos, false},
      {"an $IF continued on the next line counts as taken and blanks its continuation",
       {"{$IF DEFINED(A) or", "    DEFINED(B)}", "a;", "{$ELSE}", "b;", "{$ENDIF}", "c;"}, "",
       {B(18),                B(15),             "a;", B(7),      B(2), B(8),       "c;"}, npos, false},
      {"a paren $IFDEF continued on the next line",
       {"(*$IFDEF", " A*) a;", "(*$ENDIF*) c;"}, "",
       {B(8),       B(5) + "a;", B(11) + "c;"}, npos, false},
      {"an $ELSEIF continued after a taken branch does not swallow the $ENDIF",
       {"{$IFDEF A}", "a;", "{$ELSEIF B or", "  C}", "b;", "{$ENDIF}", "c;"}, "A",
       {B(10),        "a;", B(13),           B(4),   B(2), B(8),       "c;"}, npos, false},
      {"a continued opener inside an inactive region keeps the stack balanced",
       {"{$IFDEF NOPE}", "{$IF A or", " B}", "x;", "{$ENDIF}", "y;", "{$ENDIF}", "z;"}, "",
       {B(13),           B(9),        B(3),  B(2), B(8),       B(2), B(8),       "z;"}, npos, false},
      {"an $ELSE continued on the next line",
       {"{$IFDEF NOPE}", "a;", "{$ELSE", "}", "b;", "{$ENDIF}"}, "",
       {B(13),           B(2), B(6),     B(1), "b;", B(8)}, npos, false},
      {"an $ENDIF without its closing brace ends the region and leaves the rest",
       {"{$IFDEF NOPE}", "x;", "{$ENDIF", "}", "y;"}, "",
       {B(13),           B(2), "{$ENDIF", "}", "y;"}, npos, false},
      {"a $DEFINE continued on the next line is a comment up to its brace",
       {"{$DEFINE FOO", "  still } x;", "{$IFDEF FOO}y;{$ENDIF}"}, "",
       {B(12),          B(10) + "x;",   B(22)}, npos, false},
      {"TThreadList in code", {"L: TThreadList;"}, "", {"L: TThreadList;"}, npos, true},
      {"tthreadlist in lower case", {"var l: tthreadlist;"}, "", {"var l: tthreadlist;"}, npos, true},
      {"TThread at the end of a line", {"p: TTHREAD"}, "", {"p: TTHREAD"}, npos, true},
      {"other double t's are not TThread", {"Settings := Attach; TThrea"}, "",
       {"Settings := Attach; TThrea"}, npos, false},
      {"TThread on a scanned line", {"x := 'a'; T: TThread;"}, "", {"x := ' '; T: TThread;"}, npos, true},
      {"TThread only in a // comment", {"x := 1; // TThread"}, "", {"x := 1;" + B(11)}, npos, false},
      {"TThread only in a literal", {"s := 'TThread';"}, "", {"s := '       ';"}, npos, false},
      {"TThread only in a brace comment", {"{ TThread }"}, "", {B(11)}, npos, false},
      {"TThread only in inactive text",
       {"{$IFDEF NOPE}", "t: TThread;", "{$ENDIF}"}, "",
       {B(13),           B(11),         B(8)}, npos, false},
  };
  for (const FullCase& c : cases) {
    // Puts the case's name on every failure reported inside this iteration.
    SCOPED_TRACE(c.what);
    const FileResult r = CleanFile(c.lines, c.defines);
    EXPECT_EQ(r.cleaned, c.cleaned);
    // Only the last line of a case may report an include; every earlier line must give npos.
    for (std::size_t i = 0; i + 1 < r.includes.size(); ++i) EXPECT_EQ(r.includes[i], npos) << i;
    EXPECT_EQ(r.includes.back(), c.include);
    EXPECT_EQ(r.threads, c.threads);
  }
}

// One plain-cleaner case; only the last line's include position is checked.
struct PlainCase {
  const char* what;
  Lines lines;
  Lines cleaned;
  std::size_t include;  // reported by the last line
};

TEST(LineCleaner, PlainCleanerTable) {
  const PlainCase cases[] = {
      {"conditionals are neither followed nor blanked",
       {"{$IFDEF NOPE}", "X;"},
       {"{$IFDEF NOPE}", "X;"}, npos},
      {"a brace comment after a visible switch",
       {"{$R+} { C }"},
       {"{$R+}      "}, npos},
      {"a paren directive is a comment",
       {"(*$IFDEF X*) Y;"},
       {B(13) + "Y;"}, npos},
      {"comments of both kinds, one inside the other",
       {"A (* { *) B { (* } C", "D"},
       {"A " + B(7) + " B " + B(6) + " C", "D"}, npos},
      {"a brace comment across lines",
       {"{$IFDEF A}", "{ COMMENT", "} X;"},
       {"{$IFDEF A}", B(9),        "  X;"}, npos},
      {"literals and //",
       {"S := 'IT''S'; // X"},
       {"S := '  '' ';" + B(5)}, npos},
      {"short include", {"{$I FOO.INC}"}, {B(12)}, 4},
      {"paren include", {"(*$I FOO.INC*)"}, {B(14)}, 5},
      {"long include", {"{$INCLUDE FOO.INC}"}, {B(18)}, 10},
      {"long paren include", {"(*$INCLUDE FOO.INC*)"}, {B(20)}, 11},
      {"include in a statement is left alone", {"X := {$I FOO.INC};"}, {"X := " + B(12) + ";"}, npos},
  };
  // Each case gets a fresh cleaner, so no comment state leaks from one case to the next.
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.what);
    LineCleaner cleaner;
    cleaner.StartFile();
    std::string cleaned;
    // Overwritten on each line, so after the loop it holds the last line's result.
    std::size_t include = npos;
    Lines out;
    for (const std::string& line : c.lines) {
      include = cleaner.CleanPlain(line, cleaned);
      out.push_back(cleaned);
    }
    EXPECT_EQ(out, c.cleaned);
    EXPECT_EQ(include, c.include);
  }
}

TEST(LineCleaner, IncludeNameTable) {
  // A line, the position where the cleaner reported the include name to start, and the name
  // IncludeName should give.
  struct Case {
    const char* line;
    std::size_t pos;
    const char* name;
  };
  const Case cases[] = {
      {"{$I foo.inc}", 4, "foo.inc"},
      {"{$INCLUDE 'my file.inc'}", 10, "my file.inc"},
      {"{$I 'a.inc' }", 4, "a.inc"},
      {"{$I 'x.inc}", 4, ""},  // a single quote
      {"(*$I foo.inc*)", 5, "foo.inc"},
      {"{$I   foo.inc   }", 4, "foo.inc"},
      {"{$I foo.inc", 4, ""},  // no closing bracket
      {"{$I sub\\\\dir\\\\a.inc}", 4, "sub\\dir\\a.inc"},
      {"{$I \\\\server\\\\x.inc}", 4, "\\\\server\\\\x.inc"},  // network path unchanged
      {"{$I x.inc} // it's", 4, "x.inc"},  // a quote in a comment after the directive
      {"(*$I x.inc*) { note }", 5, "x.inc"},
      {"{$I x.inc}", 40, ""},
  };
  // Doubled backslashes in a name fold to one, but a name starting with two backslashes comes back
  // unchanged. A lone quote, a missing closing bracket or a position beyond the line (40 here)
  // gives an empty name.
  for (const Case& c : cases) EXPECT_EQ(IncludeName(c.line, c.pos), c.name) << c.line;
}

TEST(LineCleaner, StartFileForgetsTheStateOfTheFileBefore) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("", UnknownSwitchStates());
  LineCleaner cleaner;
  cleaner.StartFile();
  std::string cleaned;
  // A file that ends inside an inactive region, an open literal and a comment.
  for (std::string_view line : {"{$IFDEF NOPE}", "x := 1;", "{$ENDIF}", "s := 'open", "{ never closed"})
    cleaner.CleanFull(line, evaluator, cleaned);
  EXPECT_TRUE(cleaner.InBraceComment());
  evaluator.StartFile("", UnknownSwitchStates());
  // StartFile must drop the open comment, or the next file would begin blanked.
  cleaner.StartFile();
  EXPECT_FALSE(cleaner.InBraceComment());
  // Only the new "{ c }" is blanked; "x := 1;" survives, so neither the old comment nor the old
  // literal carried over.
  cleaner.CleanFull("x := 1; { c }", evaluator, cleaned);
  EXPECT_EQ(cleaned, "x := 1;      ");

  // This file ends inside an inactive region, with a paren opener in the skipped text.
  for (std::string_view line : {"{$IFDEF NOPE}", "(* open"}) cleaner.CleanFull(line, evaluator, cleaned);
  EXPECT_FALSE(cleaner.InParenComment());  // comments are not tracked in inactive text
  evaluator.StartFile("", UnknownSwitchStates());
  cleaner.StartFile();
  // The region left open by the file before must not blank "y := 2;" after the reset.
  cleaner.CleanFull("{ a } y := 2;", evaluator, cleaned);
  EXPECT_EQ(cleaned, "      y := 2;");
}

TEST(LineCleaner, DeepNestingAndManyDefinesKeepTheStackBalanced) {
  Lines lines;
  std::string defines;
  // Sixty nested $IFDEFs, each on a symbol of its own, so the region stack is sixty deep.
  for (int i = 1; i <= 60; ++i) {
    lines.push_back("{$IFDEF A" + std::to_string(i) + "}");
    defines += "A" + std::to_string(i) + ";";
  }
  lines.push_back("x;");
  for (int i = 1; i <= 60; ++i) lines.push_back("{$ENDIF}");
  lines.push_back("y;");

  // Index 60 is "x;", right after the sixty openers; with nothing defined it is blanked to two
  // blanks, and "y;" after the sixty $ENDIFs is code again.
  FileResult none = CleanFile(lines, "");
  EXPECT_EQ(none.cleaned[60], "  ");
  EXPECT_EQ(none.cleaned.back(), "y;");
  FileResult all = CleanFile(lines, defines);
  EXPECT_EQ(all.cleaned[60], "x;");
  EXPECT_EQ(all.cleaned.back(), "y;");

  Lines many;
  // 500 symbols defined in the file itself, then the first one tested; the 11 blanks stand for
  // "{$IFDEF S1}".
  for (int i = 1; i <= 500; ++i) many.push_back("{$DEFINE S" + std::to_string(i) + "}");
  many.push_back("{$IFDEF S1}a;{$ENDIF}");
  FileResult defined = CleanFile(many, "");
  EXPECT_EQ(defined.cleaned.back(), B(11) + "a;" + B(8));
}

// The first look at a line goes over it in chunks: an opener, a tab or a
// "TT" must be seen wherever it stands, also split over two chunks.
TEST(LineCleaner, OpenersAreSeenAtEveryPositionOfALongLine) {
  // A comment or literal opener, or a tab, together with what it and the text after it should
  // clean to.
  struct Opener {
    std::string text;
    std::string cleaned;  // of the opener and the rest after it
  };
  // Near the line's end, and with text enough after it for a whole chunk more.
  for (const std::string& rest : {" c;"s, " c;" + B(30)}) {
    // "//" and unclosed "(*" or "{" blank everything after them; a quote keeps itself and blanks
    // the rest; a tab turns into one blank and leaves the rest alone.
    const Opener openers[] = {{"//", B(2 + rest.size())},
                              {"(*", B(2 + rest.size())},
                              {"{", B(1 + rest.size())},
                              {"'", "'" + B(rest.size())},
                              {"\t", " " + rest}};
    // Positions 0 to 49, so each opener lands at every offset within a chunk and across a chunk
    // boundary.
    for (std::size_t at = 0; at < 50; ++at) {
      const std::string code(at, 'x');
      for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.text + " at " + std::to_string(at) + " of " +
                     std::to_string(at + opener.text.size() + rest.size()));
        EXPECT_EQ(CleanFile({code + opener.text + rest}, "").cleaned[0], code + opener.cleaned);
      }
      SCOPED_TRACE(at);
      // In skipped text only a directive counts, wherever it stands.
      EXPECT_EQ(CleanFile({"{$IFDEF NOPE}", code + "{$ENDIF}" + rest}, "").cleaned[1],
                B(at + 8) + rest);
      // Scanning goes on after an opener closed on the line.
      EXPECT_EQ(CleanFile({"{c}" + code + "(*" + rest}, "").cleaned[0], B(3 + at + 2 + rest.size()).replace(3, at, code));
      // TThread is found at any offset and in any case; a blank between T and Thread, or a stray
      // "Tx", does not count.
      EXPECT_TRUE(CleanFile({code + "TThread.Create;" + rest}, "").threads);
      EXPECT_TRUE(CleanFile({code + "tthread; { c }" + rest}, "").threads);
      EXPECT_FALSE(CleanFile({code + "T Thread.Create; Tx" + rest}, "").threads);
    }
  }
}

// Cleans `line` with both cleaners in a file already inside a brace comment,
// an active and an inactive region, and checks that nothing changes its length.
void ExpectSameLength(const std::string& line) {
  // Each line is cleaned after one opening line: nothing, an open brace comment, an active region
  // (A is defined) and an inactive one (B is not).
  ConditionalEvaluator evaluator;
  evaluator.StartFile("A", UnknownSwitchStates());
  std::string cleaned;
  for (std::string_view opening : {"", "{", "{$IFDEF A}", "{$IFDEF B}"}) {
    LineCleaner full;
    full.StartFile();
    full.CleanFull(opening, evaluator, cleaned);
    const std::size_t include = full.CleanFull(line, evaluator, cleaned);
    ASSERT_EQ(cleaned.size(), line.size());
    // The reported position must lie within the line, and IncludeName is run on it only to
    // exercise it on arbitrary bytes; its result is not checked.
    if (include != npos) {
      EXPECT_LE(include, line.size());
      IncludeName(line, include);
    }
    LineCleaner plain;
    plain.StartFile();
    // The plain cleaner gets the same openings, though it treats the two regions as plain text.
    plain.CleanPlain(opening, cleaned);
    plain.CleanPlain(line, cleaned);
    ASSERT_EQ(cleaned.size(), line.size());
  }
}

TEST(LineCleaner, BinaryAndNulBytesKeepTheLength) {
  std::mt19937 random(42);
  // The s suffix keeps the NUL byte inside the string, so NULs reach the cleaner.
  const std::string specials = "{}()*$'/ \t\0IFDEFNDLSUCT+-;="s;
  for (int i = 0; i < 3000; ++i) {
    // Lines of 0 to 119 bytes, each byte either fully random or drawn from the characters that
    // steer the cleaner.
    std::string line(random() % 120, '\0');
    for (char& c : line)
      c = random() % 2 ? static_cast<char>(random() % 256) : specials[random() % specials.size()];
    ExpectSameLength(line);
  }
  // The length is given explicitly because the text holds NUL bytes that would otherwise end the
  // string.
  ExpectSameLength(std::string("{$IFDEF A\0B}x{$I a\0.inc}", 25));
}

TEST(LineCleaner, LinesOfSeveralMegabytes) {
  // 4 << 20, about four million bytes per line.
  const std::size_t size = 4 << 20;
  // Each unit is repeated until the line is long enough; several end unclosed, so most of the line
  // lies inside one open construct.
  for (std::string_view unit : {"{$IFDEF A}x := 'y'; { c } (* d *) // e\t", "{$X", "(*$X", "'", "{$IF ",
                                "{$I "}) {
    std::string line;
    while (line.size() < size) line += unit;
    ExpectSameLength(line);
  }
  // Unclosed switch directives are stepped over and stay as they are.
  std::string unclosed;
  while (unclosed.size() < size) unclosed += "{$X";
  ConditionalEvaluator evaluator;
  evaluator.StartFile("", UnknownSwitchStates());
  LineCleaner cleaner;
  cleaner.StartFile();
  std::string cleaned;
  // An unclosed "{$X" is not a directive the cleaner acts on, so the whole line of them must come
  // back unchanged.
  cleaner.CleanFull(unclosed, evaluator, cleaned);
  EXPECT_EQ(cleaned, unclosed);
}

}  // namespace
}  // namespace kv
