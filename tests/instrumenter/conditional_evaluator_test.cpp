/*
 * Tests of ConditionalEvaluator, which tracks the defined symbols and switch states of a source
 * file and answers its conditional-compilation directives, and of SwitchesOfDirective, which reads
 * switch directives. StartFile seeds one symbol set from a define string and the project's switch
 * states, and clears the directive stack. IfDefined, IfNotDefined, If and IfOption push a level,
 * Else and ElseIf move within it, and EndIf pops it. Depth and Inactive report the result after
 * each call. Switch directives replace "R+" or "R-" style entries in that same set, which
 * Contains, IfOption and OptimisationFlag read. The stack holds kMaxDepth levels and the set
 * kMaxSymbols entries, and the tests cover what happens beyond both.
 */
#include "instrumenter/conditional_evaluator.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "instrumenter/switch_directive.h"
#include "project/free_pascal_symbols.h"

namespace kv {
namespace {

// Starts from the reset states and overwrites the listed letters by index letter - 'A'. For
// example, {'R', kSwitchOn} sets index 17.
SwitchStates StatesWith(std::initializer_list<std::pair<char, std::uint8_t>> states) {
  SwitchStates result = ResetSwitchStates();
  for (auto [letter, state] : states) result[letter - 'A'] = state;
  return result;
}

struct ExpressionCase {
  const char* expression;
  bool expected;
};

// Defined: A, X, DEBUG. Not defined: B, C, NOPE.
TEST(ConditionalEvaluator, EvaluatesExpressionsTermByTerm) {
  // Evaluated left to right without precedence. "DEFINED(A) OR DEFINED(B) AND DEFINED(C)" is true
  // OR false, giving true, then AND false, giving false; with AND binding tighter it would be
  // true. "DEFINED(B) DEFINED(A)" is true because the second term, having no operator, replaces
  // the first.
  const ExpressionCase cases[] = {
      {"DEFINED(A) AND NOT DEFINED(B)", true},
      {"DEFINED(B) AND NOT DEFINED(A)", false},
      {"DEFINED(A) AND NOT DEFINED(X)", false},
      {"NOT DEFINED(A)", false},
      {"NOT DEFINED(B)", true},
      {"NOT(DEFINED(B))", true},
      {"DEFINED(A) AND(DEFINED(B))", false},
      // Unreadable terms are true and swallow the rest.
      {"CompilerVersion >= 20", true},
      {"Declared(Foo)", true},
      {"RTLVersion >= 23 AND DEFINED(X)", true},
      {"RTLVersion >= 23 AND DEFINED(NOPE)", true},
      {"DEFINED(B) OR RTLVersion >= 23", true},
      {"DEFINED(A) AND CompilerVersion < 20", true},
      // An operator needs a blank or "(" after it; otherwise it is a word.
      {"NOTDEFINED(A)", true},
      {"DEFINED(B) ORX", true},
      {"DEFINED(B) OR", true},
      // OR NOT chains.
      {"DEFINED(B) OR NOT DEFINED(C)", true},
      {"DEFINED(B) OR NOT DEFINED(A)", false},
      {"DEFINED(B) OR NOT DEFINED(A) OR NOT DEFINED(X)", false},
      {"DEFINED(B) OR NOT DEFINED(A) OR NOT DEFINED(C)", true},
      {"DEFINED(A) AND NOT DEFINED(B) AND NOT DEFINED(C)", true},
      // No precedence: (A OR B) AND C, left to right.
      {"DEFINED(A) OR DEFINED(B) AND DEFINED(C)", false},
      {"DEFINED(B) AND DEFINED(C) OR DEFINED(A)", true},
      // A term without an operator replaces the result.
      {"DEFINED(A) DEFINED(B)", false},
      {"DEFINED(B) DEFINED(A)", true},
      // Parentheses, nested.
      {"((DEFINED(A)))", true},
      {"DEFINED(A) AND (DEFINED(B) OR DEFINED(X))", true},
      {"DEFINED(A) AND (DEFINED(B) OR (DEFINED(C) OR DEFINED(NOPE)))", false},
      {"(DEFINED(A) AND (NOT DEFINED(X)))", false},
      {"(DEFINED(B) OR DEFINED(A)) AND NOT (DEFINED(C))", true},
      {"NOT (DEFINED(B) OR DEFINED(C)) AND DEFINED(DEBUG)", true},
      {"(CompilerVersion > 20) AND DEFINED(B)", false},
      // A parenthesis never closed: the group is false and nothing follows.
      {"(DEFINED(A)", false},
      {"(DEFINED(A) OR DEFINED(X)", false},
      {"NOT (DEFINED(B)", true},
      {"DEFINED(A) AND (DEFINED(A) OR (DEFINED(X))", false},
      {"DEFINED(A) OR (DEFINED(B)", true},
      // DEFINED without a closing parenthesis.
      {"DEFINED(A", false},
      {"NOT DEFINED(A", true},
      {"DEFINED (A)", true},
      {"DEFINED( A ) AND DEFINED (X)", true},
      // SIZEOF: true with a ")" anywhere after it, and the rest is swallowed.
      {"SIZEOF(INTEGER) = 4", true},
      {"SIZEOF(INTEGER", false},
      {"NOT SIZEOF(INTEGER", true},
      {"SIZEOF(INTEGER) = 4 AND DEFINED(B)", true},
      {"DEFINED(A) AND SIZEOF(POINTER", false},
      // Empty groups and texts.
      {"()", false},
      {"( )", false},
      {"NOT ()", true},
      {"DEFINED(A) AND ()", false},
      {"", false},
      {"   ", false},
      // Case and blanks.
      {"defined(a) and not defined(b)", true},
      {"Defined(Debug) Or Defined(Nope)", true},
      {"  DEFINED(B)   OR    NOT   DEFINED(C)  ", true},
      {"DEFINED(B)\tOR\tNOT\tDEFINED(C)", true},
      {"DEFINED(A)\t\tAND \t NOT\t( DEFINED(B) )", true},
      {"DEFINED(B) OR NOT\t(DEFINED(C))", true},
  };
  ConditionalEvaluator evaluator;
  // Symbols in the define string may be separated by blanks, so "A X DEBUG" defines three.
  evaluator.StartFile("A X DEBUG", UnknownSwitchStates());
  for (const ExpressionCase& c : cases)
    EXPECT_EQ(evaluator.Evaluate(c.expression), c.expected) << c.expression;
}

TEST(ConditionalEvaluator, DeepParenthesesNeitherRecurseNorScanAgain) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("A", UnknownSwitchStates());
  const std::size_t depth = 200000;
  // 200000 levels of parentheses would exhaust the call stack of a recursive descent, and
  // rescanning per group would be quadratic. This case expects neither to happen.
  std::string nested = std::string(depth, '(') + "DEFINED(A)" + std::string(depth, ')');
  EXPECT_TRUE(evaluator.Evaluate(nested));
  EXPECT_FALSE(evaluator.Evaluate("NOT " + nested));
  // The opening groups are never closed, so the result is false even though DEFINED(A) itself is
  // true.
  EXPECT_FALSE(evaluator.Evaluate(std::string(depth, '(') + "DEFINED(A)"));
  // The first group is never closed: false, and the rest is not read.
  std::string chain;
  for (int i = 0; i < 50000; ++i) chain += "NOT (";
  // The first "NOT (" opens a group that never closes: that group is false, the NOT before it
  // makes it true, and the 49999 groups after it are never read.
  EXPECT_TRUE(evaluator.Evaluate(chain));
}

struct SwitchCase {
  const char* text;
  std::vector<std::string> expected;
};

TEST(SwitchDirective, ConvertsShortChainedAndLongForms) {
  // A chain stops at its first unreadable element. "O-,X,W+" yields only O-, and "O-,W" yields
  // only O- because W has no sign. Long forms map to letters, while directives that are not
  // switches, such as "R *.RES" or "MODE DELPHI", yield nothing.
  const SwitchCase cases[] = {
      {"R+", {"R+"}},
      {"R-", {"R-"}},
      {"O-,W+", {"O-", "W+"}},
      {"A+,B-,C+", {"A+", "B-", "C+"}},
      {"O-, W+", {"O-", "W+"}},
      {"O-,W", {"O-"}},  // four characters: nothing after the first switch
      {"O-,", {"O-"}},
      {"O-,X,W+", {"O-"}},
      {"O-,RANGECHECKS ON", {"O-", "R+"}},
      {"r+", {"R+"}},
      {"RANGECHECKS ON", {"R+"}},
      {"RANGECHECKS OFF", {"R-"}},
      {"RANGECHECKS  ON ", {"R+"}},
      {"OPTIMIZATION\tOFF", {"O-"}},
      {"rangechecks on", {"R+"}},
      {"ALIGN 8", {"A-"}},
      {"STACKFRAMES ON", {"W+"}},
      {"RANGECHECKS", {}},
      {"R *.RES", {}},
      {"APPTYPE CONSOLE", {}},
      {"MODE DELPHI", {}},
      {"", {}},
      {"+", {}},
  };
  for (const SwitchCase& c : cases) EXPECT_EQ(SwitchesOfDirective(c.text), c.expected) << c.text;
  // OppositeSwitch flips only the sign, keeping the letter.
  EXPECT_EQ(OppositeSwitch("R+"), "R-");
  EXPECT_EQ(OppositeSwitch("O-"), "O+");
}

TEST(SwitchDirective, LongChainsNeedNoRecursion) {
  std::string chain = "R+";
  for (int i = 0; i < 200000; ++i) chain += i % 2 ? ",R+" : ",R-";
  // 200000 appended switches plus the first R+ give 200001 entries, read without recursion.
  EXPECT_EQ(SwitchesOfDirective(chain).size(), 200001u);
}

class EvaluatorStack : public ::testing::Test {
 protected:
  // gtest runs SetUp before every test, so each test starts at depth 0 with DEBUG and PROFILE
  // defined and the reset switch states.
  void SetUp() override { evaluator.StartFile("DEBUG;PROFILE", ResetSwitchStates()); }

  // Expected (depth, inactive) after each step.
  void Expect(int depth, bool inactive) {
    EXPECT_EQ(evaluator.Depth(), depth);
    EXPECT_EQ(evaluator.Inactive(), inactive);
  }

  ConditionalEvaluator evaluator;
};

// IfNotDefined and an undefined symbol in IfDefined are the mirror cases of a defined DEBUG: their
// first branch is inactive and their ELSE active.
TEST_F(EvaluatorStack, IfdefElseEndifFollowProjectSymbol) {
  evaluator.IfDefined("DEBUG");
  Expect(1, false);
  evaluator.Else();
  Expect(1, true);
  evaluator.EndIf();
  Expect(0, false);

  evaluator.IfNotDefined("DEBUG");
  Expect(1, true);
  evaluator.Else();
  Expect(1, false);
  evaluator.EndIf();

  evaluator.IfDefined("RELEASE");
  Expect(1, true);
  evaluator.Else();
  Expect(1, false);
  evaluator.EndIf();
  Expect(0, false);
}

TEST_F(EvaluatorStack, SymbolsAreMatchedUpperCaseAndTrimmed) {
  // The padded, lower-case " debug " still matches DEBUG. The nested "Profile" is defined, so its
  // IfNotDefined is inactive at depth 2.
  evaluator.IfDefined(" debug ");
  Expect(1, false);
  evaluator.IfNotDefined("Profile");
  Expect(2, true);
}

// Only the first true branch of a chain is active. The later DEFINED(PROFILE) is true but stays
// inactive, and so do the unreadable "CompilerVersion > 1" (normally taken as true) and the ELSE.
TEST_F(EvaluatorStack, OnlyTheFirstTrueBranchOfAChainIsTaken) {
  evaluator.If("DEFINED(NOPE)");
  Expect(1, true);
  evaluator.ElseIf("DEFINED(NOPE2)");
  Expect(1, true);
  evaluator.ElseIf("DEFINED(DEBUG)");
  Expect(1, false);
  evaluator.ElseIf("DEFINED(PROFILE)");
  Expect(1, true);
  evaluator.ElseIf("CompilerVersion > 1");
  Expect(1, true);
  evaluator.Else();
  Expect(1, true);
  evaluator.EndIf();
  Expect(0, false);

  // A true IFDEF also closes the chain: neither the true ElseIf nor the Else after it becomes
  // active.
  evaluator.IfDefined("DEBUG");
  evaluator.ElseIf("DEFINED(PROFILE)");
  Expect(1, true);
  evaluator.Else();
  Expect(1, true);
  evaluator.EndIf();

  // When no branch was true, the ELSE is the active one.
  evaluator.If("DEFINED(NOPE)");
  evaluator.ElseIf("DEFINED(NOPE2)");
  evaluator.Else();
  Expect(1, false);
  evaluator.EndIf();
  Expect(0, false);
}

TEST_F(EvaluatorStack, LevelsInsideAnInactiveRegionStayInactive) {
  // The outer level is inactive, so the inner levels stay inactive whatever their own conditions,
  // including the ELSE of a true IFDEF and an unreadable IF.
  evaluator.IfDefined("NOPE");
  evaluator.IfDefined("DEBUG");
  Expect(2, true);
  evaluator.Else();
  Expect(2, true);
  evaluator.If("CompilerVersion > 20");
  Expect(3, true);
  evaluator.EndIf();
  evaluator.EndIf();
  Expect(1, true);
  evaluator.Else();
  Expect(1, false);
  // The inner condition was evaluated on its own: its ELSE is the inactive branch.
  evaluator.IfDefined("DEBUG");
  Expect(2, false);
  evaluator.Else();
  Expect(2, true);
  evaluator.EndIf();
  Expect(1, false);
  evaluator.EndIf();
  Expect(0, false);
}

TEST_F(EvaluatorStack, UnmatchedElseElseIfEndIfAreIgnored) {
  // At depth 0 there is no level to act on: Else, ElseIf and EndIf change neither depth nor
  // activity.
  evaluator.Else();
  Expect(0, false);
  evaluator.ElseIf("DEFINED(NOPE)");
  Expect(0, false);
  evaluator.EndIf();
  evaluator.EndIf();
  Expect(0, false);
  evaluator.IfDefined("NOPE");
  Expect(1, true);
  evaluator.EndIf();
  Expect(0, false);
}

TEST_F(EvaluatorStack, DefineAndUndefineChangeLaterConditions) {
  // Define upper-cases its symbol, so "feature" is found as FEATURE.
  evaluator.Define("feature");
  evaluator.IfDefined("FEATURE");
  Expect(1, false);
  evaluator.EndIf();
  evaluator.Undefine("DEBUG");
  evaluator.If("DEFINED(FEATURE) AND NOT DEFINED(DEBUG)");
  Expect(1, false);
  evaluator.EndIf();
  // Undefining an absent symbol, defining a present one again and defining a blank each leave the
  // set as it is.
  evaluator.Undefine("NEVER");
  evaluator.Define("FEATURE");
  evaluator.Define("  ");
  // Subtracting 4 from the reset size counts the switch entries. The + 2 are PROFILE and FEATURE,
  // since DEBUG was undefined.
  EXPECT_EQ(evaluator.Symbols().size(), ResetSwitchStates().size() - 4 + 2);
  EXPECT_FALSE(evaluator.Contains(""));
}

TEST(ConditionalEvaluator, IfOptFollowsProjectAndSwitchDirectives) {
  ConditionalEvaluator evaluator;
  // The project turns range checks on, so "R+" is in the set and "R-" is not.
  evaluator.StartFile("", StatesWith({{'R', kSwitchOn}}));
  evaluator.IfOption("R+");
  EXPECT_FALSE(evaluator.Inactive());
  evaluator.EndIf();
  evaluator.IfOption("R-");
  EXPECT_TRUE(evaluator.Inactive());
  evaluator.EndIf();

  struct Step {
    const char* directive;
    bool rangeChecksOn;
  };
  // Each step depends on the state left by the step before. "R *.RES" and a bare "RANGECHECKS"
  // leave R as it was, while chains such as "O-,R-" and "Q+,R+" also set R.
  const Step steps[] = {
      {"R-", false},           {"R+", true},           {"RANGECHECKS OFF", false},
      {"RANGECHECKS ON", true}, {"R *.RES", true},      {"RANGECHECKS", true},
      {"O-,R-", false},        {"RANGECHECKS OFF", false}, {"Q+,R+", true},
  };
  for (const Step& step : steps) {
    evaluator.SwitchDirective(step.directive);
    // IfOption trims the blanks around its switch and reads it in any case.
    evaluator.IfOption(" r+ ");
    EXPECT_EQ(evaluator.Inactive(), !step.rangeChecksOn) << step.directive;
    evaluator.EndIf();
    evaluator.IfOption("R-");
    EXPECT_EQ(evaluator.Inactive(), step.rangeChecksOn) << step.directive;
    evaluator.EndIf();
    // One state per letter at a time.
    EXPECT_NE(evaluator.Contains("R+"), evaluator.Contains("R-")) << step.directive;
  }
}

TEST(ConditionalEvaluator, IfOptWithUnknownOrUnreadableSwitches) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("", UnknownSwitchStates());
  // Nothing known about R: neither state is in the set.
  evaluator.IfOption("R+");
  // With R unknown, neither R+ nor R- is in the set, so the test for R+ is false and its ELSE is
  // active.
  EXPECT_TRUE(evaluator.Inactive());
  evaluator.Else();
  EXPECT_FALSE(evaluator.Inactive());
  evaluator.EndIf();
  evaluator.IfOption("R");
  // A switch without a sign cannot be tested, and the level is taken as active.
  EXPECT_FALSE(evaluator.Inactive());
  evaluator.EndIf();
  // Only the first switch of a chain is tested.
  evaluator.SwitchDirective("W+");
  // Only W+ is checked; the unreadable X- after it has no effect.
  evaluator.IfOption("W+,X-");
  EXPECT_FALSE(evaluator.Inactive());
  evaluator.EndIf();
}

TEST(ConditionalEvaluator, SwitchChainsSetEveryLetter) {
  ConditionalEvaluator evaluator;
  // The flag is read from the O state given to StartFile, here on.
  evaluator.StartFile("", StatesWith({{'O', kSwitchOn}, {'W', kSwitchOff}}));
  EXPECT_TRUE(evaluator.OptimisationFlag());
  // One directive sets both letters: each letter's opposite entry is removed as the new one is
  // added.
  evaluator.SwitchDirective("O-,W+");
  EXPECT_TRUE(evaluator.Contains("O-"));
  EXPECT_FALSE(evaluator.Contains("O+"));
  EXPECT_TRUE(evaluator.Contains("W+"));
  EXPECT_FALSE(evaluator.Contains("W-"));
  EXPECT_FALSE(evaluator.OptimisationFlag());
  evaluator.SwitchDirective("O+,W-");
  EXPECT_TRUE(evaluator.Contains("O+"));
  EXPECT_FALSE(evaluator.Contains("O-"));
  EXPECT_TRUE(evaluator.Contains("W-"));
  EXPECT_FALSE(evaluator.Contains("W+"));
  EXPECT_TRUE(evaluator.OptimisationFlag());
}

TEST(ConditionalEvaluator, OptimisationFlagFollowsTheLastChangeToO) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("", StatesWith({{'O', kSwitchOn}}));
  EXPECT_TRUE(evaluator.OptimisationFlag());
  // The long form moves the flag just as "O-" and "O+" do.
  evaluator.SwitchDirective("OPTIMIZATION OFF");
  EXPECT_FALSE(evaluator.OptimisationFlag());
  evaluator.SwitchDirective("OPTIMIZATION ON");
  EXPECT_TRUE(evaluator.OptimisationFlag());
  // The instrumenter turns O+ into O- when it inserts "{$O-}".
  evaluator.Remove("O+");
  evaluator.Add("O-");
  EXPECT_FALSE(evaluator.OptimisationFlag());

  // It survives a file start that does not know the project's O switch...
  evaluator.SetOptimisationFlag(true);
  // With O unknown, StartFile keeps the flag that SetOptimisationFlag left.
  evaluator.StartFile("", UnknownSwitchStates());
  EXPECT_TRUE(evaluator.OptimisationFlag());
  // ...and is set again by one that does.
  evaluator.StartFile("", StatesWith({{'O', kSwitchOff}}));
  EXPECT_FALSE(evaluator.OptimisationFlag());
}

TEST(ConditionalEvaluator, StartFileSeedsDefinesThenSwitchesAndResets) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("x", UnknownSwitchStates());
  evaluator.IfDefined("NOPE");
  evaluator.Define("LOCAL");
  // 60 levels go past kMaxDepth, which sets the overflow flag that StartFile must clear.
  for (int i = 0; i < 60; ++i) evaluator.IfDefined("X");
  ASSERT_TRUE(evaluator.DepthOverflowed());

  // Symbols are split at blanks, ';', ',' and tabs, upper-cased, and have empty pieces and the
  // repeated debug dropped. Switch entries follow in letter order; O+ comes from the given state.
  evaluator.StartFile(" debug;Profile, FOO\tBAR;;debug ", StatesWith({{'O', kSwitchOn}}));
  EXPECT_EQ(evaluator.Depth(), 0);
  EXPECT_FALSE(evaluator.Inactive());
  EXPECT_FALSE(evaluator.DepthOverflowed());
  // LOCAL was defined inside the previous file and does not survive the file start.
  EXPECT_FALSE(evaluator.Contains("LOCAL"));
  const std::vector<std::string> expected = {
      "DEBUG", "PROFILE", "FOO", "BAR", "A-", "B-", "C-", "D-", "G-", "H-", "I-", "J-", "L-",
      "M-",    "O+",      "P-",  "Q-",  "R-", "S-", "T-", "U-", "V-", "W-", "X-", "Y-"};
  EXPECT_EQ(evaluator.Symbols(), expected);
}

TEST(ConditionalEvaluator, NestingBeyondTheStackIsCountedAndTakenAsTrue) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("DEBUG", UnknownSwitchStates());
  const int limit = ConditionalEvaluator::kMaxDepth;
  for (int i = 0; i < limit; ++i) evaluator.IfDefined("DEBUG");
  EXPECT_FALSE(evaluator.DepthOverflowed());
  // Beyond the stack a false condition is taken as true, and ELSE does nothing.
  evaluator.IfDefined("NOPE");
  EXPECT_TRUE(evaluator.DepthOverflowed());
  EXPECT_EQ(evaluator.Depth(), limit + 1);
  EXPECT_FALSE(evaluator.Inactive());
  evaluator.Else();
  evaluator.ElseIf("DEFINED(NOPE)");
  EXPECT_FALSE(evaluator.Inactive());
  for (int i = 0; i < 9; ++i) evaluator.IfNotDefined("DEBUG");
  // 60 is limit + 1 + 9, so kMaxDepth is 50.
  EXPECT_EQ(evaluator.Depth(), 60);
  EXPECT_FALSE(evaluator.Inactive());
  // ENDIFs close the counted levels first; the stored ones are intact.
  for (int i = 0; i < 10; ++i) evaluator.EndIf();
  EXPECT_EQ(evaluator.Depth(), limit);
  evaluator.Else();
  EXPECT_TRUE(evaluator.Inactive());
  for (int i = 0; i < limit; ++i) evaluator.EndIf();
  EXPECT_EQ(evaluator.Depth(), 0);
  EXPECT_FALSE(evaluator.Inactive());
  // An EndIf at depth 0 is ignored.
  evaluator.EndIf();
  EXPECT_EQ(evaluator.Depth(), 0);
}

TEST(ConditionalEvaluator, SixtyNestedIfdefsInsideAnInactiveLevel) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("DEBUG", UnknownSwitchStates());
  for (int i = 0; i < 49; ++i) evaluator.IfDefined("DEBUG");
  // Level 50 is the last level stored on the stack, so its false state is kept.
  evaluator.IfDefined("NOPE");  // level 50, inactive
  for (int i = 0; i < 10; ++i) evaluator.IfDefined("DEBUG");
  EXPECT_EQ(evaluator.Depth(), 60);
  EXPECT_TRUE(evaluator.Inactive());
  // The ten levels past the stack stay inactive because they lie inside level 50. Closing them
  // leaves level 50 inactive until its Else.
  for (int i = 0; i < 10; ++i) evaluator.EndIf();
  EXPECT_TRUE(evaluator.Inactive());
  evaluator.Else();
  EXPECT_FALSE(evaluator.Inactive());
  for (int i = 0; i < 50; ++i) evaluator.EndIf();
  EXPECT_EQ(evaluator.Depth(), 0);
  EXPECT_FALSE(evaluator.Inactive());
}

TEST(ConditionalEvaluator, SymbolSetKeepsItsFirst401Entries) {
  ConditionalEvaluator evaluator;
  std::string defines;
  // 500 symbols are offered; the set keeps SYM0 to SYM400 and sets the overflow flag.
  for (int i = 0; i < 500; ++i) defines += "SYM" + std::to_string(i) + ";";
  evaluator.StartFile(defines, ResetSwitchStates());
  ASSERT_EQ(evaluator.Symbols().size(), ConditionalEvaluator::kMaxSymbols);
  EXPECT_TRUE(evaluator.SymbolSetOverflowed());
  EXPECT_EQ(evaluator.Symbols().front(), "SYM0");
  EXPECT_EQ(evaluator.Symbols().back(), "SYM400");
  EXPECT_FALSE(evaluator.Contains("SYM401"));
  // Add returns false when a new symbol does not fit, and true for one already present. Define
  // drops the overflow silently.
  EXPECT_FALSE(evaluator.Add("MORE"));
  EXPECT_TRUE(evaluator.Add("SYM7"));  // already there
  evaluator.Define("MORE");
  EXPECT_FALSE(evaluator.Contains("MORE"));
  EXPECT_EQ(evaluator.Symbols().size(), ConditionalEvaluator::kMaxSymbols);

  // A new file start clears the overflow flag.
  evaluator.StartFile("DEBUG", ResetSwitchStates());
  EXPECT_FALSE(evaluator.SymbolSetOverflowed());
}

TEST(ConditionalEvaluator, SwitchDirectiveWorksInAFullSet) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("", ResetSwitchStates());
  // The set is filled to kMaxSymbols with Add, which returns true while there is room.
  for (int i = 0; evaluator.Symbols().size() < ConditionalEvaluator::kMaxSymbols; ++i)
    ASSERT_TRUE(evaluator.Add("SYM" + std::to_string(i)));
  EXPECT_FALSE(evaluator.Add("X"));
  // Swapping R- for R+ needs no extra room.
  evaluator.SwitchDirective("R+");
  EXPECT_TRUE(evaluator.Contains("R+"));
  EXPECT_FALSE(evaluator.Contains("R-"));
  // A refused O+ leaves the flag as the set says.
  evaluator.Remove("O-");
  evaluator.Add("SYMO");
  EXPECT_FALSE(evaluator.Add("O+"));
  EXPECT_FALSE(evaluator.OptimisationFlag());
}

// Whatever order the cleaner calls in, the depth follows the directives and
// the state stays consistent (the address sanitizer checks the arrays).
TEST(ConditionalEvaluator, RandomCallSequencesKeepTheStackConsistent) {
  ConditionalEvaluator evaluator;
  evaluator.StartFile("A;B", ResetSwitchStates());
  // A fixed seed makes every failing step reproducible.
  std::mt19937 random(12345);
  int expectedDepth = 0;
  for (int step = 0; step < 200000; ++step) {
    // Four of the eight choices push a level and two pop one. Depth therefore tends to grow by
    // about a quarter per step, taking most of the run beyond kMaxDepth.
    switch (random() % 8) {
      case 0: evaluator.IfDefined(random() % 2 ? "A" : "Z"); ++expectedDepth; break;
      case 1: evaluator.IfNotDefined("B"); ++expectedDepth; break;
      case 2: evaluator.If("DEFINED(A) AND NOT DEFINED(C)"); ++expectedDepth; break;
      case 3: evaluator.IfOption(random() % 2 ? "R+" : "R-"); ++expectedDepth; break;
      case 4: evaluator.ElseIf("DEFINED(B)"); break;
      case 5: evaluator.Else(); break;
      case 6:
      case 7:
        evaluator.EndIf();
        // EndIf at depth 0 is ignored, so the expected depth never goes below zero.
        if (expectedDepth > 0) --expectedDepth;
        break;
    }
    ASSERT_EQ(evaluator.Depth(), expectedDepth) << "step " << step;
    // At depth 0 no directive is open, so the evaluator must never be inactive there.
    if (evaluator.Depth() == 0) {
      ASSERT_FALSE(evaluator.Inactive());
    }
  }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A Free Pascal project starts from the symbols of its compiler (3.2.2 for
// x86_64 Linux, mode objfpc), not from Delphi's.
TEST(ConditionalEvaluator, FreePascalSymbolsChooseTheirBranches) {
  ConditionalEvaluator evaluator;
  // The version "3.2.2" gives FPC_FULLVERSION the number 30202, as the comparisons below show.
  // USEGENERICS is a project symbol added to the base symbols.
  evaluator.StartFile("USEGENERICS " + FreePascalBaseSymbols({"3.2.2", "x86_64", "linux"}, "objfpc"),
                      UnknownSwitchStates());
  // A symbol with a known number compared with a number is one term, with or without blanks around
  // the operator. A comparison with a name has no number to compare, so it is unreadable and taken
  // as true.
  const ExpressionCase ifs[] = {
      {"FPC_FULLVERSION >= 30200", true},
      {"FPC_FULLVERSION>=30202", true},
      {"FPC_FULLVERSION > 30202", false},
      {"FPC_FULLVERSION < 30000", false},
      {"FPC_FULLVERSION = 30202", true},
      {"FPC_FULLVERSION <> 30202", false},
      {"FPC_FULLVERSION <= 30101", false},
      {"fpc_fullversion >= 30200", true},
      // The comparison is one term: the expression goes on after it.
      {"FPC_FULLVERSION >= 30200 AND DEFINED(CPU64)", true},
      {"FPC_FULLVERSION >= 30200 AND DEFINED(CPU32)", false},
      {"(FPC_FULLVERSION < 30000) OR DEFINED(LINUX)", true},
      {"FPC_VERSION = 3 AND FPC_RELEASE >= 2 AND FPC_PATCH = 2", true},
      {"NOT (FPC_FULLVERSION >= 30200)", false},
      {"DEFINED(FPC_OBJFPC) AND NOT DEFINED(FPC_DELPHI)", true},
      // Neither a known number nor a number to compare with: unreadable, true.
      {"FPC_FULLVERSION >= SOMECONST", true},
      {"CompilerVersion >= 20 AND DEFINED(CPU32)", true},
      {"DEFINED(FPC_FULLVERSION)", true},
  };
  for (const ExpressionCase& c : ifs) EXPECT_EQ(evaluator.Evaluate(c.expression), c.expected) << c.expression;

  struct SymbolCase {
    const char* symbol;
    bool defined;
  };
  const SymbolCase symbols[] = {
      {"FPC", true},       {"VER3", true},          {"VER3_2", true},         {"VER3_2_2", true},
      {"CPU64", true},     {"CPUX86_64", true},     {"LINUX", true},          {"UNIX", true},
      {"ENDIAN_LITTLE", true}, {"FPC_OBJFPC", true}, {"USEGENERICS", true},
      {"VER3_0", false},   {"VER150", false},       {"MSWINDOWS", false},     {"WIN32", false},
      {"CPU386", false},   {"ENDIAN_BIG", false},   {"FPC_DELPHI", false},    {"CONDITIONALEXPRESSIONS", false},
  };
  for (const SymbolCase& c : symbols) {
    // Each symbol is tested through an IFDEF level: inactive means undefined.
    evaluator.IfDefined(c.symbol);
    EXPECT_EQ(evaluator.Inactive(), !c.defined) << c.symbol;
    evaluator.EndIf();
  }

  // {$IFDEF FPC}...{$ELSE}...{$ENDIF}: the Free Pascal branch is the one read.
  evaluator.IfDefined("FPC");
  EXPECT_FALSE(evaluator.Inactive());
  evaluator.Else();
  EXPECT_TRUE(evaluator.Inactive());
  evaluator.EndIf();
  // The true IF closes the chain, so the ElseIf on the defined FPC stays inactive.
  evaluator.If("FPC_FULLVERSION >= 30200");
  EXPECT_FALSE(evaluator.Inactive());
  evaluator.ElseIf("DEFINED(FPC)");
  EXPECT_TRUE(evaluator.Inactive());
  evaluator.EndIf();
  evaluator.If("FPC_FULLVERSION < 30200");
  EXPECT_TRUE(evaluator.Inactive());
  evaluator.Else();
  EXPECT_FALSE(evaluator.Inactive());
  evaluator.EndIf();

  // A symbol undefined in the file keeps no number: its comparison is unreadable.
  evaluator.Undefine("FPC_FULLVERSION");
  // After Undefine the symbol has no number. The comparison becomes unreadable and is taken as
  // true, even though 30202 < 30000 would be false.
  EXPECT_TRUE(evaluator.Evaluate("FPC_FULLVERSION < 30000"));
}

}  // namespace
}  // namespace kv
