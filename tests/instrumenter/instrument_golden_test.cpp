// Instrumenting fixtures: each case instruments tests/instrumenter/data/<case>
// (with its include files) in a scratch directory and compares the rewritten
// file, the procedure-list entries and the log with golden files:
//   <case>.expected.<ext>  the rewritten file, byte for byte
//   <case>.expected.lst    the entries, the scratch directory shown as <DIR>
//   <case>.expected.log    the log (only where a case has one)
// On a mismatch the actual text is written beside the golden file as .actual
// and diff -u shows the difference. KV_UPDATE_GOLDEN=1 rewrites the golden files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "instrumenter/file_instrumenter.h"
#include "stream_test_support.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing_support::MemoryRunLog;
using testing_support::ScratchDirTest;

const fs::path kDataDir = KV_TEST_DATA_DIR;
constexpr std::uint16_t kStamp = 43198;  // $A8BE0000

struct GoldenCase {
  std::string file;                   // in data/
  std::vector<std::string> includes;  // copied beside it
  std::function<void(InstrumentOptions&)> options;
  int expectedResult = kFileDone;
  bool withLog = false;
  // Text of an older procedure list (activation marks), "<DIR>" for the scratch dir.
  std::string previousList;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.file; }

void NoOptions(InstrumentOptions&) {}

const std::vector<GoldenCase>& Cases() {
  static const std::vector<GoldenCase> cases = {
      {"routines.pas", {}, NoOptions},
      {"no_uses.pas", {}, NoOptions},
      {"implementation_uses.pas", {}, NoOptions},
      {"generic_unit.pas", {}, NoOptions},
      {"goto_label.pas", {}, NoOptions},
      {"local_procedures.pas", {}, [](InstrumentOptions& o) { o.localProcedures = true; }},
      {"local_procedures_off.pas", {}, NoOptions},
      {"user_directives.pas", {}, NoOptions, kFileDone, false,
       "+2,user_directives-TWorker.Remembered;<DIR>/user_directives.pas;1\r\n"},
      {"type_declarations.pas", {}, NoOptions},
      // Overloads are numbered per name (case-insensitive, per class); the
      // first earlier entry of a name decides its mark.
      {"overload_numbering.pas", {}, [](InstrumentOptions& o) { o.localProcedures = true; },
       kFileDone, false,
       "5,overload_numbering-TText.Draw;<DIR>/overload_numbering.pas;1\r\n"
       "+6,overload_numbering-TText.Draw;<DIR>/overload_numbering.pas;1\r\n"
       "+7,OVERLOAD_NUMBERING-tshape.draw;<DIR>/overload_numbering.pas;1\r\n"
       "+8,overload_numbering-Draw#2;<DIR>/overload_numbering.pas;1\r\n"
       "+9,other-Draw;<DIR>/other.pas;1\r\n"},
      {"init_final.pas", {}, [](InstrumentOptions& o) { o.initializationFinalization = true; },
       kFileDone, false, "+9,init_final-FINALIZATION;<DIR>/init_final.pas;1\r\n"},
      {"init_begin.pas", {}, [](InstrumentOptions& o) { o.initializationFinalization = true; }},
      {"main_program.dpr", {}, NoOptions},
      {"library_project.dpr", {}, NoOptions},
      // Without a uses clause the interface unit gets a uses line of its own.
      {"library_no_uses.dpr", {}, NoOptions},
      {"program_no_uses.dpr", {}, NoOptions},
      {"package_file.dpk", {}, NoOptions},
      {"uses_multiline.pas", {}, NoOptions},
      {"include_body.pas", {"body_end.inc"}, NoOptions},
      {"interface_include.pas", {"shared_decls.inc"}, NoOptions},
      {"interface_config.pas", {"config_defines.inc"}, NoOptions},
      {"interface_mode.pas", {}, NoOptions},
      {"mode_tp.pas", {}, NoOptions},
      {"uses_conditional_end.pas", {}, NoOptions},
      {"mode_after_interface.pas", {}, NoOptions},
      {"init_conditional.pas", {},
       [](InstrumentOptions& o) { o.initializationFinalization = true; }},
      {"optimisation.pas", {},
       [](InstrumentOptions& o) {
         o.switches[static_cast<std::size_t>('O' - 'A')] = kSwitchOn;
         o.ideVersionCode = 28;
         o.keepFileDates = true;
       }},
      {"class_library_fmx.pas", {}, [](InstrumentOptions& o) { o.classLibrary = ClassLibrary::Fmx; }},
      {"assembler.pas", {}, [](InstrumentOptions& o) { o.assembler = true; }},
      {"split_heading.pas", {}, NoOptions, kFileDone, true},
      // Heading and "interface" on one line, with and without uses clauses.
      {"heading_interface.pas", {}, NoOptions},
      {"heading_interface_uses.pas", {}, NoOptions},
      // The added uses line: not inside a comment, not before a mode switch.
      {"uses_comment.pas", {}, NoOptions},
      {"mode_conditional.pas", {}, NoOptions},
      // A keyword alone on its line, a nested type, a blank after the dot.
      // The old list's marks find methods of nested and generic types.
      {"heading_names.pas", {}, NoOptions, kFileDone, false,
       "+3,heading_names-TBase.TInner.Go;<DIR>/heading_names.pas;1\r\n"},
      // Type parameter lists with blanks, commas and nesting; generic
      // methods; probes that compile wherever the code is specialised.
      {"generic_headings.pas", {}, NoOptions, kFileDone, false,
       "+9,generic_headings-TMap<TKey, TValue>.Put;<DIR>/generic_headings.pas;1\r\n"},
      {"generic_constraints.pas", {}, NoOptions},
      {"profile_end_missing.pas", {}, NoOptions, kFileAborted, true},
      {"nested_too_deep.pas", {}, [](InstrumentOptions& o) { o.localProcedures = true; },
       kFileAborted, true},
      {"not_a_unit.pas", {}, NoOptions, kFileLeftAsItWas},
      // Post mortem: no self, no stamp, no substitutions, asm bodies listed
      // without probes, Application.Run wrapped only in a program's main block.
      {"post_mortem.pas", {},
       [](InstrumentOptions& o) {
         o.postMortem = true;
         o.assembler = true;
         o.localProcedures = true;
       }},
      // Unit sections are probed without "Initialization and Finalization".
      {"post_mortem_sections.pas", {},
       [](InstrumentOptions& o) {
         o.postMortem = true;
         o.traceLines = true;
       }},
      {"post_mortem_trace.dpr", {},
       [](InstrumentOptions& o) {
         o.postMortem = true;
         o.traceLines = true;
       }},
      // The trace option alone does not make a profiling run trace.
      {"post_mortem_trace_ignored.pas", {}, [](InstrumentOptions& o) { o.traceLines = true; }},
      // Lines the probes go into stay whole: statements, comments running on
      // and directives after begin, labels and statements before the final
      // end, begin on the heading line.
      {"split_shapes.dpr", {}, NoOptions},
      // The user's own PROFILE lines stay; one that looks like ours is logged.
      {"user_profile_lines.pas", {}, NoOptions, kFileDone, true},
      // Substitutions and run wraps that keep the code in both builds.
      {"substitutions.dpr", {}, NoOptions, kFileDone, true},
      {"package_one_line.dpk", {}, NoOptions},
      // Sources instrumented by an earlier version: its insertions are
      // replaced (the lines it split stay split).
      {"older_instrumented.pas", {},
       [](InstrumentOptions& o) {
         o.initializationFinalization = true;
         o.keepFileDates = true;
         o.switches[static_cast<std::size_t>('O' - 'A')] = kSwitchOn;
         o.ideVersionCode = 28;
       }},
      {"older_program.dpr", {}, NoOptions},
  };
  return cases;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size())) {
    text.replace(p, from.size(), to);
  }
  return text;
}

// Compares with the golden file; on a mismatch writes .actual and shows diff -u.
void ExpectGolden(const fs::path& golden, const std::string& actual) {
  // Only the value 1 rewrites: a stray KV_UPDATE_GOLDEN=0 must not make every test pass.
  if (const char* update = std::getenv("KV_UPDATE_GOLDEN"); update != nullptr && std::string_view(update) == "1") {
    ASSERT_EQ(WriteWholeFile(golden.string(), actual), 0);
    return;
  }
  std::string expected;
  ASSERT_EQ(ReadWholeFile(golden.string(), expected), 0) << "missing golden file " << golden;
  const fs::path actualPath = golden.string() + ".actual";
  if (expected == actual) {
    fs::remove(actualPath);
    return;
  }
  ASSERT_EQ(WriteWholeFile(actualPath.string(), actual), 0);
  const std::string diff = "diff -u '" + golden.string() + "' '" + actualPath.string() + "'";
  [[maybe_unused]] int shown = std::system(diff.c_str());
  ADD_FAILURE() << golden.filename() << " differs (see diff above, actual in " << actualPath << ")";
}

fs::path GoldenPath(const GoldenCase& c, const std::string& what) {
  const fs::path file = c.file;
  return kDataDir / (file.stem().string() + ".expected" + what);
}

class InstrumentGolden : public ScratchDirTest, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  struct Outcome {
    int result = 0;
    std::string text;
    std::string list;
    std::string log;
  };

  // Instruments `source` (bytes) as the case's file in the scratch directory.
  // Include files come from data/, or from `includeTexts` when given.
  Outcome Instrument(const GoldenCase& c, const std::string& source,
                     const std::vector<std::string>* includeTexts = nullptr) {
    for (std::size_t i = 0; i < c.includes.size(); ++i) {
      std::string bytes;
      if (includeTexts) bytes = (*includeTexts)[i];
      else EXPECT_EQ(ReadWholeFile((kDataDir / c.includes[i]).string(), bytes), 0);
      Put(c.includes[i], bytes);
    }
    const std::string path = Put(c.file, source);
    InstrumentOptions options;
    c.options(options);
    InstrumentRun run;
    run.stamp = kStamp;
    // A post-mortem run numbers from 0: it has no message-loop entry.
    if (options.postMortem) run.routineCounter = 0;
    if (!c.previousList.empty()) {
      TUTF8Stream previous("", 2);
      previous.Write(Replace(c.previousList, "<DIR>", dir_.string()));
      previous.Reset();
      std::string line;
      while (!previous.Eof()) {
        previous.ReadLn(line);
        if (auto entry = ParseProcedureListLine(line)) run.previous.Add(PreviousEntryFrom(*entry));
      }
    }
    TUTF8Stream list("", 2);
    run.list = &list;
    MemoryRunLog log;
    Outcome outcome;
    outcome.result = InstrumentFile(path, FileKindOf(path) == FileKind::Program, options, run, log);
    outcome.text = Contents(path);
    for (const std::string& inc : c.includes) {
      outcome.text += "==== " + inc + "\n" + Contents(PathOf(inc));
    }
    outcome.list = Replace(list.Content(), dir_.string(), "<DIR>");
    for (const std::string& line : log.lines) outcome.log += line + "\n";
    outcome.log = Replace(outcome.log, dir_.string(), "<DIR>");
    return outcome;
  }
};

TEST_P(InstrumentGolden, MatchesExpectedFiles) {
  const GoldenCase& c = GetParam();
  std::string source;
  ASSERT_EQ(ReadWholeFile((kDataDir / c.file).string(), source), 0);
  const Outcome outcome = Instrument(c, source);
  EXPECT_EQ(outcome.result, c.expectedResult);
  if (c.expectedResult != kFileDone) {
    // Left as it was: byte for byte, include files too, and no backup left.
    EXPECT_EQ(Contents(PathOf(c.file)), source);
    EXPECT_FALSE(fs::exists(PathOf(c.file) + "_SAV"));
  } else {
    ExpectGolden(GoldenPath(c, fs::path(c.file).extension().string()), outcome.text);
  }
  ExpectGolden(GoldenPath(c, ".lst"), outcome.list);
  if (c.withLog) ExpectGolden(GoldenPath(c, ".log"), outcome.log);
}

// Instrumenting an instrumented file replaces the old insertions: the text
// and the entries are the same as from the clean file.
class InstrumentTwice : public InstrumentGolden {};

TEST_P(InstrumentTwice, GivesTheSameText) {
  const GoldenCase& c = GetParam();
  std::string source;
  ASSERT_EQ(ReadWholeFile((kDataDir / c.file).string(), source), 0);
  const Outcome first = Instrument(c, source);
  std::string instrumented = Contents(PathOf(c.file));
  std::vector<std::string> includes;
  for (const std::string& inc : c.includes) includes.push_back(Contents(PathOf(inc)));
  const Outcome second = Instrument(c, instrumented, &includes);
  std::string firstText = first.text, secondText = second.text;
  // With the date option the TIME line counts the instrumentations.
  if (const std::size_t t = firstText.find("{TIME="); t != std::string::npos) {
    const int n = std::atoi(firstText.c_str() + t + 6);
    const std::string next = "{TIME=" + std::to_string(n + 1) + "}";
    EXPECT_NE(secondText.find(next), std::string::npos);
    secondText = Replace(secondText, next, "{TIME=" + std::to_string(n) + "}");
  }
  EXPECT_EQ(secondText, firstText);
  EXPECT_EQ(second.list, first.list);
}

std::string CaseName(const ::testing::TestParamInfo<GoldenCase>& info) {
  std::string name = info.param.file;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

std::vector<GoldenCase> InstrumentedCases() {
  std::vector<GoldenCase> done;
  for (const GoldenCase& c : Cases()) {
    if (c.expectedResult == kFileDone) done.push_back(c);
  }
  return done;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InstrumentGolden, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Fixtures, InstrumentTwice, ::testing::ValuesIn(InstrumentedCases()),
                         CaseName);

}  // namespace
}  // namespace kv
