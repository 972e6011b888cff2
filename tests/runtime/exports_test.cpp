/*
 * Checks that each of the two built runtime libraries exports exactly the listed dynamic symbols,
 * by running nm on it and comparing sets of names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace kv {
namespace {

std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::set<std::string> names;
  // The library path is quoted for the shell; each output line of nm ends with the symbol name.
  FILE* pipe = ::popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
  // When nm cannot be started the empty set comes back and the comparison in the test fails.
  if (pipe == nullptr) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // On a line without a space rfind gives npos, and npos + 1 wraps to 0, so the whole line is
    // taken.
    names.insert(text.substr(text.rfind(' ') + 1));
  }
  ::pclose(pipe);
  return names;
}

TEST(Exports, OnlyTheDocumentedFunctionsAreVisible) {
  const std::set<std::string> runtime = {
      "ContinueCounting",       "GetMHZ",
      "PomoEnter",              "PomoExceStr",
      "PomoExceRaised",
      "PomoExit",               "ProfActivate",
      "ProfAppendResults",      "ProfCloseCalcQPCTime",
      "ProfDeActivate",         "ProfEnter",
      "ProfExit",               "ProfGetEntryTime",
      "ProfGetSingleRuntime",   "ProfGetStopAct",
      "ProfGlobalInit1",        "ProfGlobalInit2",
      "ProfIsInitialised",      "ProfIstAktiv",
      "ProfMustBeUnInitialised", "ProfOpenCalcQPCTime",
      "ProfRDTSC",              "ProfResetSingleRuntime",
      "ProfResultatLoeschen",   "ProfSetCommentA",
      "ProfSetStartKorrEnter",  "ProfSetStartKorrExit",
      "ProfSetStopContinueTime", "ProfSetStopKorrEnter",
      "ProfSetStopKorrExit",    "ProfSetThreadKorr",
      "ProfStop",               "ProfUnInitTimer",
      "StopCounting",
  };
  // Comparing whole sets fails both on a missing export and on any extra symbol made visible.
  EXPECT_EQ(DefinedDynamicSymbols(KV_QUELMAR_PATH), runtime);
  EXPECT_EQ(DefinedDynamicSymbols(KV_DORVANIC_PATH), std::set<std::string>{"CalcQPCTime802"});
}

}  // namespace
}  // namespace kv
