// Cleaning gives back what instrumenting took: every fixture source is
// instrumented (once, or twice without cleaning in between) and cleaned; the
// text comes back except for line breaks and indentation that instrumenting
// moved, and for the lines a user marked "{$IFDEF PROFILE}" himself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/utf8_stream.h"
#include "common/whole_file.h"
#include "instrumenter/file_cleaning.h"
#include "instrumenter/file_instrumenter.h"
#include "stream_test_support.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing_support::MemoryRunLog;
using testing_support::ScratchDirTest;

const fs::path kDataDir = KV_TEST_DATA_DIR;

// Without blanks and line ends: what a moved line break cannot change.
std::string Essence(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
  }
  return out;
}

class CleanRoundTrip : public ScratchDirTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    for (const auto& entry : fs::directory_iterator(kDataDir)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".expected") != std::string::npos || !entry.is_regular_file()) continue;
      fs::copy_file(entry.path(), dir_ / name);
    }
  }
  int Instrument(const std::string& path, bool postMortem) {
    InstrumentOptions options;
    options.localProcedures = true;
    options.initializationFinalization = true;
    options.keepFileDates = true;
    options.postMortem = postMortem;
    options.traceLines = postMortem;
    InstrumentRun run;
    run.stamp = 7;
    if (postMortem) run.routineCounter = 0;
    TUTF8Stream list("", 2);
    run.list = &list;
    MemoryRunLog log;
    return InstrumentFile(path, FileKindOf(path) == FileKind::Program, options, run, log);
  }
  // Every file of the scratch directory with its essence.
  std::map<std::string, std::string> Essences() {
    std::map<std::string, std::string> all;
    for (const std::string& name : Listing()) all[name] = Essence(Contents(PathOf(name)));
    return all;
  }
};

// Profiling probes, then post-mortem probes with trace lines over them: each
// cleaning gives the text back.
TEST_P(CleanRoundTrip, CleaningGivesTheTextBack) {
  const std::string path = PathOf(GetParam());
  const auto before = Essences();
  for (bool postMortem : {false, true}) {
    SCOPED_TRACE(postMortem ? "post mortem" : "profiling");
    for (int times = 1; times <= 2; ++times) {
      ASSERT_EQ(Instrument(path, postMortem), kFileDone) << "not instrumented";
    }
    EXPECT_NE(Contents(path).find("{$IFDEF PROFILE}"), std::string::npos);
    InstrumentOptions options;
    MemoryRunLog log;
    ASSERT_EQ(CleanFile(path, options, log), kFileDone);
    auto after = Essences();
    for (const auto& [name, essence] : before) {
      // A user's own "{$IFDEF PROFILE}" block goes as an insertion would.
      if (essence.find("{$IFDEFPROFILE}") != std::string::npos) continue;
      EXPECT_EQ(after[name], essence) << name;
    }
  }
}

// Fixtures that instrumenting refuses on purpose: they stay as they are.
const std::vector<std::string> kRefused = {"nested_too_deep.pas", "not_a_unit.pas",
                                           "profile_end_missing.pas"};

TEST_F(CleanRoundTrip, RefusedFixturesStayAsTheyAre) {
  for (const std::string& name : kRefused) {
    const std::string path = PathOf(name);
    const std::string before = Contents(path);
    EXPECT_NE(Instrument(path, false), kFileDone) << name;
    EXPECT_EQ(Contents(path), before) << name;
  }
}

std::vector<std::string> Sources() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kDataDir)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (name.find(".expected") != std::string::npos) continue;
    if (std::find(kRefused.begin(), kRefused.end(), name) != kRefused.end()) continue;
    if (ext == ".pas" || ext == ".dpr" || ext == ".dpk") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CleanRoundTrip, ::testing::ValuesIn(Sources()), Name);

}  // namespace
}  // namespace kv
