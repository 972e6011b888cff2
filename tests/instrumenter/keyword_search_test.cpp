/*
 * Tests the keyword search. BoundaryOk judges the characters around a keyword at a given position
 * by a BoundaryRule. FindKeyword searches a text either plainly or as a whole word, can apply a
 * rule, and can bound how many occurrences it tries. A LetterMask built once from a text lets a
 * search give up early when the text lacks a keyword's letters. The random test checks that a
 * masked search always returns the same result as an unmasked one.
 */
#include "instrumenter/keyword_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kv {
namespace {

// Expected result of any search that finds nothing.
constexpr auto npos = std::string_view::npos;

// One row of the boundary table: a text, the keyword in it, the rule to apply and whether
// BoundaryOk must accept that occurrence.
struct BoundaryCase {
  const char* text;
  const char* keyword;
  BoundaryRule rule;
  bool ok;
};

TEST(KeywordSearch, BoundaryRulesAcceptAndRefuseTheirNeighbours) {
  const BoundaryCase cases[] = {
      {"USES SYSUTILS;", "USES", BoundaryRule::A, true},
      {"USES{X}", "USES", BoundaryRule::A, true},
      {"USES;", "USES", BoundaryRule::A, false},
      {"XUSES A", "USES", BoundaryRule::A, false},
      {"  IMPLEMENTATION", "IMPLEMENTATION", BoundaryRule::A, true},
      {"INITIALIZATION;", "INITIALIZATION", BoundaryRule::B, true},
      {"FINALIZATION{", "FINALIZATION", BoundaryRule::B, true},
      {"FINALIZATION(", "FINALIZATION", BoundaryRule::B, false},
      {"THEN BEGIN", "BEGIN", BoundaryRule::C, true},
      {"ELSE;BEGIN;", "BEGIN", BoundaryRule::C, true},
      {"X:BEGIN{", "BEGIN", BoundaryRule::C, true},
      {"X)TRY", "TRY", BoundaryRule::C, true},
      {"(BEGIN", "BEGIN", BoundaryRule::C, false},
      {"BEGIN.", "BEGIN", BoundaryRule::C, false},
      {"T = CLASS(TOBJECT)", "CLASS", BoundaryRule::D, true},
      {"T=CLASS", "CLASS", BoundaryRule::D, true},
      {"T = CLASS;", "CLASS", BoundaryRule::D, false},
      {"T = CLASS ;", "CLASS", BoundaryRule::D, false},
      {"  CLASS FUNCTION F: INTEGER;", "CLASS", BoundaryRule::D, false},
      {"  CLASS PROCEDURE P;", "CLASS", BoundaryRule::D, false},
      {"  CLASS OPERATOR ADD(A, B: T): T;", "CLASS", BoundaryRule::D, false},
      {"T = CLASS OF TOBJECT;", "CLASS", BoundaryRule::D, true},
      // Class members met while a class body is stepped over.
      {"  CLASS DESTRUCTOR DESTROY;", "CLASS", BoundaryRule::D, false},
      {"  CLASS VAR", "CLASS", BoundaryRule::D, false},
      {"  CLASS VAR COUNT: INTEGER;", "CLASS", BoundaryRule::D, false},
      {"  CLASS PROPERTY COUNT: INTEGER READ FCOUNT;", "CLASS", BoundaryRule::D, false},
      {"  CLASS THREADVAR X: INTEGER;", "CLASS", BoundaryRule::D, false},
      {"T = CLASS SEALED", "CLASS", BoundaryRule::D, true},
      {"T = CLASS.X", "CLASS", BoundaryRule::D, false},
      {"R = RECORD", "RECORD", BoundaryRule::E, true},
      {"R = PACKED RECORD", "RECORD", BoundaryRule::E, true},
      {"I = INTERFACE(IUNKNOWN)", "INTERFACE", BoundaryRule::E, true},
      {"I = INTERFACE;", "INTERFACE", BoundaryRule::E, false},
      {"IF MESSAGEDLG('', X) = 1", "MESSAGEDLG", BoundaryRule::F, true},
      {"X:=MESSAGEDLG(", "MESSAGEDLG", BoundaryRule::F, true},
      {"}MESSAGEDLG ", "MESSAGEDLG", BoundaryRule::F, true},
      {".MESSAGEDLG(", "MESSAGEDLG", BoundaryRule::F, false},
      {"MESSAGEDLGPOS(", "MESSAGEDLG", BoundaryRule::F, false},
      {"CASE X OF", "CASE", BoundaryRule::G, true},
      {"CASE(X) OF", "CASE", BoundaryRule::G, true},
      {";CASE{", "CASE", BoundaryRule::G, true},
      {"(CASE X", "CASE", BoundaryRule::G, false},
      {"END;", "END", BoundaryRule::H, true},
      {"END.", "END", BoundaryRule::H, true},
      {"X]END]", "END", BoundaryRule::H, true},
      {"A)END,", "END", BoundaryRule::H, true},
      {"ENDING", "END", BoundaryRule::H, false},
      {"X.END", "END", BoundaryRule::H, false},
      {"END(", "END", BoundaryRule::H, false},
      {"XPROCEDURE P;", "PROCEDURE", BoundaryRule::I, true},
      {"PROCEDURE(", "PROCEDURE", BoundaryRule::I, false},
      {"FUNCTION", "FUNCTION", BoundaryRule::I, true},
  };
  // Each row is checked at the first place plain find puts the keyword, so each text is written so
  // that this first occurrence is the one under test; in "XUSES A", for example, USES is checked
  // at 1, right after the X.
  for (const BoundaryCase& c : cases) {
    std::string_view text = c.text;
    // The search is case-sensitive here, which is why every text and keyword in the table is upper
    // case.
    std::size_t pos = text.find(c.keyword);
    ASSERT_NE(pos, npos) << c.text;
    // The keyword's length is passed, so the rule sees the characters just before pos and just
    // after pos plus the length.
    EXPECT_EQ(BoundaryOk(text, pos, std::string_view(c.keyword).size(), c.rule), c.ok)
        << "'" << c.text << "' keyword " << c.keyword;
  }
}

TEST(KeywordSearch, WordStyleSkipsIdentifierPartsButNotDigits) {
  // Plain accepts the BEGIN inside MYBEGIN at 2; Word refuses it because a letter stands before it
  // and goes on to the free-standing one at 8.
  EXPECT_EQ(FindKeyword("MYBEGIN BEGIN", "BEGIN", SearchStyle::Plain), 2u);
  EXPECT_EQ(FindKeyword("MYBEGIN BEGIN", "BEGIN", SearchStyle::Word), 8u);
  // An underscore counts as part of an identifier, so BEGIN_X holds no word BEGIN.
  EXPECT_EQ(FindKeyword("BEGIN_X", "BEGIN", SearchStyle::Word), npos);
  // Digits on either side do not refuse the word: "1BEGIN2" gives 1.
  EXPECT_EQ(FindKeyword("1BEGIN2", "BEGIN", SearchStyle::Word), 1u);
  EXPECT_EQ(FindKeyword("", "BEGIN", SearchStyle::Word), npos);
  // An empty keyword finds nothing, rather than matching at 0.
  EXPECT_EQ(FindKeyword("BEGIN", "", SearchStyle::Plain), npos);
}

TEST(KeywordSearch, TriesBoundHowManyOccurrencesAreChecked) {
  // The first END fails rule H ("(" after it), the second passes.
  std::string_view text = "END(X) END;";
  // With one try only the END at 0 is checked; it fails, and the search gives up before reaching
  // the END at 7.
  EXPECT_EQ(FindKeyword(text, "END", SearchStyle::Plain, BoundaryRule::H, 1), npos);
  EXPECT_EQ(FindKeyword(text, "END", SearchStyle::Plain, BoundaryRule::H, 2), 7u);
  EXPECT_EQ(FindKeyword(text, "END", SearchStyle::Plain, BoundaryRule::H, 2, 1), 7u);
}

// The mask may only rule out what is not there: with it a search finds
// exactly what it finds without it.
TEST(KeywordSearch, ALetterMaskNeverHidesAKeyword) {
  // A fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
  std::mt19937 random(11);
  // Letters of the keywords in both cases, blanks, brackets, braces, an underscore, a tab and two
  // bytes above 127, so keyword-like runs turn up often.
  const std::string_view bytes = "ENDBGIRCOendbgirco ;(){_\t\x80\xff";
  static constexpr Keyword keywords[] = {"END", "BEGIN", "RECORD", "OBJECT", "APPLICATION.RUN", "E"};
  for (int round = 0; round < 3000; ++round) {
    // Each text is 0 to 39 bytes long, filled from the byte set on the next line.
    std::string text(random() % 40, ' ');
    for (char& c : text) c = bytes[random() % bytes.size()];
    // One mask per text, reused for every keyword, as a caller would use it.
    const LetterMask mask(text);
    for (const Keyword& keyword : keywords) {
      ASSERT_EQ(FindKeyword(text, mask, keyword, SearchStyle::Word),
                FindKeyword(text, keyword.text, SearchStyle::Word))
          << text << " / " << keyword.text;
      // The bounded, rule-checked plain search must also agree, so the mask may never skip an
      // occurrence the tries would have reached.
      ASSERT_EQ(FindKeyword(text, mask, keyword, SearchStyle::Plain, BoundaryRule::H, 3),
                FindKeyword(text, keyword.text, SearchStyle::Plain, BoundaryRule::H, 3))
          << text << " / " << keyword.text;
    }
  }
  // Letters match in either case; a mask never built rules nothing out.
  constexpr Keyword record = "RECORD";
  EXPECT_TRUE(LetterMask("x := record").MayHold(record.letters));
  // "recor" has no D, so the mask rules RECORD out.
  EXPECT_FALSE(LetterMask("x := recor").MayHold(record.letters));
  // A letter set drawn only from punctuation asks for nothing, so even the mask of an empty text
  // may hold it.
  EXPECT_TRUE(LetterMask("").MayHold(LetterMask::LettersOf(".;")));
  EXPECT_FALSE(LetterMask("").MayHold(LetterMask::LettersOf("E")));
  // A default-built mask has seen no text and so rules out nothing.
  EXPECT_TRUE(LetterMask().MayHold(LetterMask::LettersOf("ANYTHING")));
  // Runs of blanks are stepped over; the letters between and after them count.
  for (std::size_t blanks = 0; blanks < 20; ++blanks) {
    // Indents of 0 to 19 blanks, then 8 blanks between "rec" and "ord"; the mask must still see
    // all six letters.
    const std::string indented = std::string(blanks, ' ') + "rec" + std::string(8, ' ') + "ord";
    EXPECT_TRUE(LetterMask(indented).MayHold(record.letters)) << blanks;
  }
}

}  // namespace
}  // namespace kv
